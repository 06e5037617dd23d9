// The algorithms panel in Chromium: a run's hooks (data-visit, data-dist,
// data-parent on the vertices, data-tree on the records) are the model's
// state at the step shown, on graphs the native program printed, at a few
// sizes; the step control and its keys; the build's step running the
// algorithm again; Play and Space; Dijkstra refusing a negative weight and
// offering Bellman-Ford, which names a negative cycle; Prim and Kruskal off
// in a directed graph, saying why. The model's runs are checked against
// textbook versions in tests/model/algorithms.test.mjs. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/algorithms.test.mjs
// Exits 77 (skipped) when EWG_PROGRAM is unset or Chromium or playwright-core is missing.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages, setStep } from './browser.mjs';
import { PARALLEL } from './drawing.mjs';
import { run as runProgram, blocks, sessions, sessionInput } from '../model/native.mjs';
import { bigSessionLines } from '../model/sessions.mjs';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { storyText } from '../../viewer/src/model/story.js';
import { ALGORITHMS, runAlgorithm, stepStory, progress } from '../../viewer/src/model/algorithms/index.js';
import { stateAt } from '../../viewer/src/model/algorithms/trace.js';
import { vertexMarks, recordMarks } from '../../viewer/src/model/algorithms/marks.js';

const env = await prerequisitesOrSkip('to print the graphs the runs are on');
const withPage = usePages(env, { width: 1400, height: 850 });

// The last link the program prints for a session.
const printed = (input) => blocks(runProgram(input)).at(-1).query;

// Runs name from source on the page, and shows step k of it (k null: leaves it at the start).
async function runOnPage(page, name, source = 0, k = null) {
  await page.selectOption('#algorithm', name);
  if (ALGORITHMS[name].source) await page.fill('#algorithm-source', String(source));
  await page.click('#algorithm-run');
  await page.waitForSelector(`#algorithms[data-algorithm="${name}"]`, { state: 'attached' });
  if (k !== null) await showRunStep(page, k);
}
const showRunStep = (page, k) => page.evaluate((k) => {
  const slider = document.getElementById('algorithm-step');
  slider.value = k === 'last' ? slider.max : k;
  slider.dispatchEvent(new Event('input', { bubbles: true }));
}, k);

// The hooks as the page has them: each vertex's marks, the drawn records in the tree, the story.
const hooks = (page) => page.evaluate(() => ({
  vertices: [...document.querySelectorAll('#vertices [data-vertex]')].map((c) =>
    ['data-visit', 'data-dist', 'data-parent', 'data-frontier', 'data-current'].map((name) => [name, c.getAttribute(name)])),
  tree: [...document.querySelectorAll('#edges [data-edge][data-record][data-tree]')].map((p) => Number(p.dataset.record)).sort((a, b) => a - b),
  story: document.getElementById('algorithm-story').textContent,
  result: document.getElementById('algorithm-result').textContent,
  step: Number(document.getElementById('algorithm-step').value),
  max: Number(document.getElementById('algorithm-step').max),
}));

// What the page should show at step k of name's run from source on the store after step records of query.
function expected(query, name, source, k, step = null) {
  const graph = parseQuery(query), store = replay(graph, step ?? graph.records.length);
  const r = runAlgorithm(name, store, source), at = k === 'last' ? r.steps.length - 1 : k, state = stateAt(r, at);
  return {
    vertices: vertexMarks(r, state, at),
    tree: [...recordMarks(r, state, at).tree].sort((a, b) => a - b),
    story: storyText(stepStory(r, at)),
    result: progress(r, state, at),
    step: at, max: r.steps.length - 1,
  };
}

describe('a run on the page is the model\'s run', { concurrency: PARALLEL }, () => {
  // Graphs the program printed: generated sessions of each kind, and bigger undirected ones.
  const small = sessions(80, 2718).filter((s) => s.triples.length >= 8 && /^[5-8]\n/.test(s.input)).slice(0, 4).map((s) => printed(s.input));
  const sizes = [...small, printed(bigSessionLines(40, 90, 5).join('')), printed(bigSessionLines(300, 700, 6).join(''))];

  for (const name of Object.keys(ALGORITHMS)) {
    test(`${name}: the hooks at the start, in the middle and at the end, at ${sizes.length} sizes`, async () => {
      for (const query of sizes) {
        const graph = parseQuery(query);
        if (ALGORITHMS[name].spanning && graph.directed) continue;
        const source = graph.count > 2 ? 2 : 0;
        await withPage(query, async (page) => {
          const refused = runAlgorithm(name, replay(graph), source).error;
          if (refused) {   // Dijkstra, on a negative weight: the note says why, and no run is shown
            await page.selectOption('#algorithm', name);
            await page.fill('#algorithm-source', String(source));
            await page.click('#algorithm-run');
            await page.waitForSelector('#algorithm-note:not([hidden]) #algorithm-offer');
            assert.equal(await page.textContent('#algorithm-note'), `${storyText(stepStory(runAlgorithm(name, replay(graph), source), 0))} ` +
                         'Run Bellman-Ford (shortest paths) instead');
            assert.ok(await page.isHidden('#algorithm-shown'));
            return;
          }
          await runOnPage(page, name, source);
          const { max } = await hooks(page);
          for (const k of [0, Math.floor(max / 2), 'last']) {
            if (k !== 0) await showRunStep(page, k);
            assert.deepEqual(await hooks(page), expected(query, name, source, k), `${name} from ${source} step ${k} on ${query.slice(0, 120)}`);
          }
        });
      }
    });
  }

  test('moving the build\'s step runs the algorithm again on the graph at that step', () => {
    const query = small.find((q) => !parseQuery(q).directed) || small[0];
    return withPage(query, async (page) => {
      await runOnPage(page, 'bfs', 0, 'last');
      const records = parseQuery(query).records.length;
      for (const step of [Math.floor(records / 2), 1, records]) {
        await setStep(page, step);
        assert.deepEqual(await hooks(page), expected(query, 'bfs', 0, 'last', step), `build step ${step}`);
      }
    });
  });
});

// Waits until Play has stopped at the end (it says Play again; paused, it says Go on).
const ended = (page) => page.waitForFunction(() => {
  const play = document.getElementById('play');
  return play.getAttribute('aria-pressed') === 'false' && play.textContent === 'Play';
}, null, { timeout: 60000 });

describe('stepping and playing a run', { concurrency: PARALLEL }, () => {
  // 0-1:5, 0-3:2, 1-2:7, a refused 1-0:9, a loop on 3, 2-4:1, typed in that order.
  const FIVE = '?u&w&graph=5,2,4,1,3,3,1,1,0,9,1,2,7,0,3,2,0,1,5';

  test('the buttons and the arrow keys step the run, and leave the build\'s step as it is', () => withPage(FIVE, async (page) => {
    await runOnPage(page, 'dfs', 0);
    const at = async () => (await hooks(page)).step;
    await page.click('#algorithm-forward');
    await page.click('#algorithm-forward');
    assert.equal(await at(), 2);
    await page.click('#algorithm-back');
    assert.equal(await at(), 1);
    await page.click('#summary');   // (the page has the keys, not a control)
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    assert.equal(await at(), 3);
    await page.keyboard.press('ArrowLeft');
    assert.equal(await at(), 2);
    assert.equal(await page.inputValue('#step'), '6', 'the build\'s step');
    await page.focus('#algorithm-step');
    await page.keyboard.press('End');
    assert.deepEqual(await hooks(page), expected(FIVE, 'dfs', 0, 'last'));
    assert.equal(await page.getAttribute('#algorithm-forward', 'disabled'), '');
    await page.click('#algorithm-clear');
    assert.equal(await page.locator('[data-visit], [data-tree], .algorithm-label').count(), 0, 'Clear takes every mark away');
  }));

  test('Play steps the run from its start to its end; Space pauses it and goes on', () => withPage(FIVE, async (page) => {
    await runOnPage(page, 'bfs', 0, 5);
    await page.evaluate(() => {
      window.seen = [];
      document.getElementById('algorithm-step').addEventListener('input', (ev) => window.seen.push(Number(ev.target.value)));
    });
    await page.click('#play');
    assert.equal(await page.getAttribute('#play', 'aria-pressed'), 'true');
    await page.waitForFunction(() => window.seen.length >= 3);
    await page.click('#summary');
    await page.keyboard.press(' ');
    assert.equal(await page.getAttribute('#play', 'aria-pressed'), 'false');
    assert.equal(await page.textContent('#play'), 'Go on');
    const paused = (await hooks(page)).step;
    await page.keyboard.press(' ');
    await ended(page);
    const { step, max } = await hooks(page);
    assert.equal(step, max, 'it stops at the end');
    const seen = await page.evaluate(() => window.seen);
    assert.deepEqual(seen, Array.from({ length: max + 1 }, (_, k) => k), 'from the start, one step at a time');
    assert.ok(seen.includes(paused + 1));
  }));

  test('with no run shown, Play steps the build from its first record', () => withPage(FIVE, async (page) => {
    await page.evaluate(() => {
      window.seen = [];
      document.getElementById('step').addEventListener('input', (ev) => window.seen.push(Number(ev.target.value)));
    });
    await page.click('#play');
    await ended(page);
    assert.deepEqual(await page.evaluate(() => window.seen), [0, 1, 2, 3, 4, 5, 6]);
    assert.equal(await page.textContent('#step-label'), 'after record 6 of 6');
  }));

  test('the story, the queue and the marks of a step, in every place that shows the record', () => withPage(FIVE, async (page) => {
    await runOnPage(page, 'bfs', 0, 6);   // (1,2:7) looked at from 1: 2 is new
    const seen = await page.evaluate(() => ({
      story: document.getElementById('algorithm-story').textContent,
      frontier: document.getElementById('algorithm-frontier').textContent,
      considered: [...document.querySelectorAll('[data-considered]')].map((e) => `${e.closest('[id]').id}:${e.dataset.record ?? ''}`).sort(),
      current: [...document.querySelectorAll('[data-current]')].map((e) => e.closest('[id]').id).sort(),
      labels: [...document.querySelectorAll('#algorithm-labels text')].map((t) => t.textContent),
    }));
    assert.equal(seen.story, '(1,2:7): 2 is new: visit it (4th), reached from 1, and put it at the back of the queue.');
    assert.equal(seen.frontier, 'queue: 3, 2');
    assert.deepEqual(seen.considered, ['adjacency:3', 'all-edges:3', 'edges:3', 'matrix:3', 'memory:3']);
    assert.deepEqual([...new Set(seen.current)], ['adjacency', 'matrix', 'memory', 'vertices']);
    assert.deepEqual(seen.labels, ['1st', '2nd', '4th', '3rd']);
  }));

  test('a refused record is on no list: no run follows it, and the run says so once, at its end', () => withPage(FIVE, async (page) => {
    for (const name of Object.keys(ALGORITHMS)) {
      await runOnPage(page, name, 0, 'last');
      assert.equal(await page.locator('[data-record="4"][data-tree], [data-record="4"][data-considered]').count(), 0, name);
      assert.match((await hooks(page)).story, /on no list, so the run never saw \(1,0:9\)/, name);
    }
  }));
});

describe('what a run cannot do', { concurrency: PARALLEL }, () => {
  test('Dijkstra refuses a negative weight, naming its record, and Bellman-Ford, offered, names the negative cycle', () => {
    const query = printed(sessionInput(4, true, [[0, 1, 5], [1, 2, 1], [2, 1, -4], [2, 3, 1]]));
    return withPage(query, async (page) => {
      await page.selectOption('#algorithm', 'dijkstra');
      await page.click('#algorithm-run');
      await page.waitForSelector('#algorithm-note:not([hidden]) #algorithm-offer');
      assert.equal(await page.isHidden('#algorithm-shown'), true, 'no run is shown');
      assert.match(await page.textContent('#algorithm-note'), /weights of 0 or more, and \(2,1:-4\) on 2's list has weight -4/);
      await page.hover('#algorithm-note .story-record');
      assert.ok(await page.locator('#edges [data-record="3"].incident').count(), 'the record named is highlighted');
      await page.click('#algorithm-offer');
      await page.waitForSelector('#algorithms[data-algorithm="bellman-ford"]', { state: 'attached' });
      assert.equal(await page.inputValue('#algorithm'), 'bellman-ford');
      await showRunStep(page, 'last');
      const h = await hooks(page);
      assert.match(h.story, /negative cycle (\(1,2:1\) \(2,1:-4\)|\(2,1:-4\) \(1,2:1\)) \(weight -3\)/);
      assert.match(h.result, /A negative cycle of 2 records/);
      assert.deepEqual(await page.$$eval('#edges [data-cycle]', (ps) => ps.map((p) => p.dataset.record).sort()), ['2', '3']);
    });
  });

  test('in a directed graph Prim and Kruskal are off, and say why', () => withPage('?d&w&graph=3,1,2,4,0,1,5', async (page) => {
    const options = await page.$$eval('#algorithm option', (os) => os.map((o) => [o.value, o.disabled, o.textContent, o.title]));
    for (const [value, disabled, text, title] of options) {
      assert.equal(disabled, ['prim', 'kruskal'].includes(value), value);
      if (disabled) { assert.match(text, /undirected graphs only/); assert.match(title, /this graph is directed/); }
    }
    await page.fill('#link', '?u&w&graph=3,1,2,4,0,1,5');
    await page.waitForSelector('#algorithm option[value="prim"]:not([disabled])', { state: 'attached' });
  }));

  test('a start vertex that is not a vertex is refused with the range', () => withPage('?u&w&graph=3,1,2,4,0,1,5', async (page) => {
    await page.fill('#algorithm-source', '7');
    assert.equal(await page.getAttribute('#algorithm-run', 'disabled'), '');
    assert.equal(await page.textContent('#algorithm-note'), 'The start vertex must be a vertex: 0 to 2.');
  }));
});

describe('the panels on a phone and on a desktop, light and dark', { concurrency: PARALLEL }, () => {
  const FIVE = '?u&w&graph=5,2,4,1,3,3,1,1,0,9,1,2,7,0,3,2,0,1,5';
  const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
  for (const [size, options] of [['390x844', PHONE], ['1400x850', { viewport: { width: 1400, height: 850 } }]]) {
    for (const colorScheme of ['light', 'dark']) {
      test(`${size} ${colorScheme}: nothing sideways; the step control and the story in view with the drawing`, () =>
        withPage(FIVE, async (page) => {
          await runOnPage(page, 'dijkstra', 0, 6);
          const seen = await page.evaluate(() => {
            scrollTo(0, 0);
            const canvas = document.getElementById('canvas').getBoundingClientRect();
            const inView = (id) => {
              const r = document.getElementById(id).getBoundingClientRect(), hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
              return r.top >= 0 && r.bottom <= innerHeight && Boolean(hit?.closest(`#${id}`));
            };
            document.getElementById('canvas').scrollIntoView({ block: 'start' });
            const withDrawing = { step: inView('algorithm-step'), story: inView('algorithm-story') };
            // At the page's end (or the panel's), the last of it is not under the step control.
            const side = document.getElementById('side');
            side.scrollTop = side.scrollHeight;
            scrollTo(0, document.documentElement.scrollHeight);
            const last = document.getElementById('interchange-note').getBoundingClientRect();
            const dock = document.getElementById('algorithm-dock').getBoundingClientRect();
            return { pageWidth: document.documentElement.scrollWidth, windowWidth: innerWidth, canvasHeight: canvas.height, withDrawing,
                     endClear: last.bottom <= dock.top + 1 || dock.bottom <= last.top || getComputedStyle(document.getElementById('algorithm-dock')).position !== 'fixed' };
          });
          assert.ok(seen.pageWidth <= seen.windowWidth, `the page is ${seen.pageWidth} px wide in ${seen.windowWidth}`);
          if (size === '390x844') assert.deepEqual(seen.withDrawing, { step: true, story: true }, 'docked at the foot of the screen');
          assert.ok(seen.endClear, 'the end of the page is not under the docked step control');
        }, { ...options, colorScheme }));
    }
  }
});
