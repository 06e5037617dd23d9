// Browser tests of the viewer's store panel: the listings, each record's
// fate, the step control and the input download, as the page shows them,
// checked against the page's model (which tests/model checks against the
// program). The memory view has memory.test.mjs. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/store.test.mjs
// Exits 77 (skipped) when EWG_PROGRAM is unset or Chromium or
// playwright-core is missing.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { prerequisitesOrSkip, usePages, setStep } from './browser.mjs';
import { transcriptRuns, sessionRuns, text, listings } from '../model/native.mjs';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { fateText } from '../../viewer/src/model/records.js';
import { programInput } from '../../viewer/src/model/program-input.js';
import { stepStory, storyText } from '../../viewer/src/model/story.js';

const env = await prerequisitesOrSkip('to compare the page with');
const withPage = usePages(env, { width: 1200, height: 900 });

// The listings, every record's fate, the step's story and the records
// marked newest, as the page shows them (run in the page).
const storeInPage = () => ({
  adjacency: document.getElementById('adjacency').textContent,
  allEdges: document.getElementById('all-edges').textContent,
  fates: [...document.querySelectorAll('#all-edges [data-record]')].reverse().map((e) => e.title),
  drawn: Object.fromEntries([...document.querySelectorAll('#drawing [data-record][data-state]')].map((e) => [e.dataset.record, e.dataset.state])),
  story: document.getElementById('step-story').textContent,
  newest: [...new Set([...document.querySelectorAll('#drawing .newest, .listing .newest')].map((e) => e.dataset.record))],
});
const readStore = (page) => page.evaluate(storeInPage);

// What the page should show for graph at step: the model's store.
function assertShowsModel(shown, graph, step, where) {
  const store = replay(graph, step);
  assert.deepEqual({ adjacency: shown.adjacency, allEdges: shown.allEdges }, listings(store), where);
  assert.deepEqual(shown.fates, store.fates.map(fateText), `${where}: fates`);
  assert.equal(shown.story, storyText(stepStory(store)), `${where}: story`);
  assert.deepEqual(shown.newest, step ? [String(step)] : [], `${where}: newest`);
  for (const [i, state] of Object.entries(shown.drawn)) {
    assert.ok(Number(i) <= step, `${where}: record ${i} drawn`);
    assert.equal(state, store.fates[i - 1].state, `${where}: drawn state of ${i}`);
  }
}

describe('the store panel shows the model\'s store', () => {
  const transcripts = transcriptRuns((name, why) => test(`transcript ${name}`, { skip: why }, () => {}));

  test('every transcript\'s last link, at every step', async () => {
    assert.ok(transcripts.length >= 10, 'the transcripts print links');
    for (const t of transcripts) {
      const last = t.blocks[t.blocks.length - 1], graph = parseQuery(last.query);
      await withPage(last.query, async (page) => {
        assert.equal(await page.inputValue('#step'), String(t.blocks.length), `${t.name}: starts at the last step`);
        assertShowsModel(await readStore(page), graph, t.blocks.length, t.name);
        for (let k = 0; k < t.blocks.length; k++) {
          await setStep(page, k);
          assertShowsModel(await readStore(page), graph, k, `${t.name} step ${k}`);
        }
      });
    }
  });

  test('the buttons and the arrow keys move the step', () =>
    withPage('?u&w&graph=5,7,1,4,1,0,9,0,1,5,2,2,3', async (page) => {
      const step = () => page.inputValue('#step');
      await page.click('#step-back');
      assert.equal(await step(), '3');
      assert.equal((await readStore(page)).allEdges, text(['(1,0:9)', '(0,1:5)', '(2,2:3)']));
      await page.focus('body');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowLeft');
      assert.equal(await step(), '1');
      await page.click('#step-forward');
      assert.equal(await step(), '2');
      for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowRight');
      assert.equal(await step(), '4', 'stops at the last record');
      assert.ok(await page.isDisabled('#step-forward'));
      await page.focus('[data-vertex="0"]');
      await page.keyboard.press('ArrowLeft');
      assert.equal(await step(), '4', 'on a vertex the arrow keys go to another vertex');
      await page.fill('#link', '?u&w&graph=5,0,1,5');
      assert.equal(await page.inputValue('#step'), '1', 'a new link shows its last step');
      assert.equal(await page.getAttribute('#step', 'max'), '1');
    }));

  test('a few hundred generated sessions, pasted in turn into one page', async () => {
    const queries = sessionRuns(300, 20261221).map((r) => r.blocks[r.blocks.length - 1].query);
    assert.ok(queries.length > 250);
    await withPage('', async (page) => {
      const pasteAll = (queries, read) => queries.map((q) => {
        const box = document.getElementById('link');
        box.value = q;
        box.dispatchEvent(new Event('input', { bubbles: true }));
        return read();
      });
      const shown = await page.evaluate(`(${pasteAll})(${JSON.stringify(queries)}, ${storeInPage})`);
      queries.forEach((q, n) => { const graph = parseQuery(q); assertShowsModel(shown[n], graph, graph.records.length, q); });
    });
  });

  // A step in a graph of hundreds of lines changes the listings' lines in
  // place: going back and forth by one and by many, the lines shown (made as
  // they are scrolled to) are the model's first lines, and the newest is marked.
  test('a big graph\'s listings at steps back and forth by one and by hundreds', () => {
    const n = 450, m = 1200;
    const q = `?u&w&graph=${n},` + Array.from({ length: m }, (_, i) =>
      i % 97 === 5 ? `${i % n},${n + 3},${i}` : `${(i * 11) % n},${(i * 7 + 3) % (i % 5 ? n : 40)},${i % 13}`).join(',');
    const graph = parseQuery(q);
    return withPage(q, async (page) => {
      await page.waitForFunction(() => document.querySelectorAll('#all-edges .line').length > 0);
      for (const step of [m - 1, m - 2, m - 400, m - 399, m - 1000, m, 3, 0, 150, m - 1]) {
        await setStep(page, step);
        const shown = await page.evaluate(() => ({
          adjacency: [...document.querySelectorAll('#adjacency .line')].map((l) => l.textContent),
          allEdges: [...document.querySelectorAll('#all-edges .line')].map((l) => l.textContent),
          newest: [...document.querySelectorAll('.listing .newest')].map((e) => e.dataset.record),
        }));
        const want = listings(replay(graph, step)), lines = (t) => t.split(/(?<=\n)/).filter(Boolean);
        for (const k of ['adjacency', 'allEdges']) {
          const all = lines(want[k]);
          assert.ok(shown[k].length >= Math.min(300, all.length), `step ${step}: ${shown[k].length} ${k} lines made`);
          assert.deepEqual(shown[k], all.slice(0, shown[k].length), `step ${step}: ${k}`);
        }
        assert.ok(step === 0 ? shown.newest.length === 0 : shown.newest.length >= 1 && shown.newest.every((r) => r === String(step)),
          `step ${step}: newest ${shown.newest}`);
      }
    });
  });

  // However its lines are laid out, a listing shows each on one row, one
  // line height below the one before, and scrolled to its end it shows its
  // longest line whole with the listing's padding after it, as a <pre> does.
  test('a listing\'s lines are a row each, and its longest line ends inside its padding', () => {
    const n = 40, m = 400;   // (pairs all different: every record is on both chains)
    return withPage(`?u&w&graph=${n},` + Array.from({ length: m }, (_, i) => `${i % n},${(i + 1 + Math.floor(i / n)) % n},${i}`).join(','), async (page) => {
      await page.waitForFunction(() => document.querySelectorAll('#all-edges .line').length > 0);
      for (const id of ['adjacency', 'all-edges']) {
        const g = await page.evaluate((id) => {
          const el = document.getElementById(id), style = getComputedStyle(el);
          el.scrollLeft = el.scrollWidth;
          const tops = [...el.querySelectorAll('.line')].map((l) => l.getClientRects()[0].top);
          const ends = [...el.querySelectorAll('.entry')].map((e) => e.getBoundingClientRect().right);
          return { rows: tops.slice(1).map((t, k) => Math.round((t - tops[k]) * 100) / 100), lineHeight: parseFloat(style.lineHeight),
                   wide: el.scrollWidth > el.clientWidth, gap: el.getBoundingClientRect().left + el.clientLeft + el.clientWidth - Math.max(...ends),
                   padding: parseFloat(style.paddingRight) };
        }, id);
        assert.deepEqual([...new Set(g.rows)], [g.lineHeight], `${id}: the lines' rows`);
        if (id === 'adjacency') assert.ok(g.wide, 'the adjacency lists are wider than their box');
        if (g.wide) assert.ok(Math.abs(g.gap - g.padding) < 1, `${id}: ${g.gap} px after the longest line, padding ${g.padding} px`);
      }
    });
  });
});

// Steps taken in a burst, with no frame between them (a slider dragged
// fast, keys held down), as the page's one task: after each burst the
// drawing holds each drawable record up to the step once, in the order
// typed (the order they are painted in), with the store's state, and the
// listings and the newest are the model's at the last step of the burst.
test('bursts of steps: the drawing and the listings are those of the last step of each', () => {
  const n = 60, m = 700;
  const q = `?u&w&graph=${n},` + Array.from({ length: m }, (_, i) =>
    i % 41 === 3 ? `${n + 2},${n + 5},${i}` : i % 29 === 7 ? `${i % n},${n + 1},${i}` : `${(i * 13) % n},${(i * 5 + 2) % n},${i % 7}`).join(',');
  const graph = parseQuery(q);
  const drawable = (step) => graph.records.filter((r) => r.i <= step && (r.a < n || r.b < n)).map((r) => String(r.i));
  const bursts = [[m - 1, m - 2, m - 3, m - 100], [0, 5, m, 1], [350, 349, 351, 200, 600, 10], [m, 0], [0, m], [m - 1, 3, m - 250]];
  return withPage(q, async (page) => {
    for (const burst of bursts) {
      await page.evaluate((steps) => {
        const slider = document.getElementById('step');
        for (const k of steps) { slider.value = k; slider.dispatchEvent(new Event('input', { bubbles: true })); }
      }, burst);
      const step = burst[burst.length - 1], where = `after ${burst.join(', ')}`;
      const shown = await readStore(page);
      const drawn = await page.$$eval('#edges [data-record]', (els) => els.map((e) => e.dataset.record));
      assert.deepEqual(drawn, drawable(step), `${where}: the records drawn, in order`);
      assert.deepEqual(shown.newest, step ? [String(step)] : [], `${where}: newest`);
      // (a long listing is made as it is read: its lines made are the model's first ones)
      const store = replay(graph, step), want = listings(store), lines = (t) => t.split(/(?<=\n)/).filter(Boolean);
      assert.equal(shown.adjacency, want.adjacency, `${where}: adjacency`);
      const made = lines(shown.allEdges), all = lines(want.allEdges);
      assert.ok(made.length >= Math.min(300, all.length), `${where}: ${made.length} all-edges lines made`);
      assert.deepEqual(made, all.slice(0, made.length), `${where}: all edges`);
      for (const [i, state] of Object.entries(shown.drawn)) assert.equal(state, store.fates[i - 1].state, `${where}: state of ${i}`);
    }
  });
});

describe('download as program input', () => {
  async function download(page) {
    const [file] = await Promise.all([page.waitForEvent('download'), page.click('#export-input')]);
    return readFileSync(await file.path(), 'utf8');
  }

  test('the file is the model\'s program input, at the last step and earlier ones', async () => {
    const cases = [{ query: '?u&w&graph=3,0,0,1e+06,1,2,-2.14748e+09,0,1,1.23457e+06,2,1,2.14748e+09' },
                   { query: '?u&w&graph=5,7,1,4,1,0,9,0,1,5,2,2,3', step: 2 }, { query: '?d&w&graph=3,-1,2,2,0,1,5', step: 1 }];
    for (const c of cases) {
      // A context of its own for each download (options).
      await withPage(c.query, async (page) => {
        if (c.step !== undefined) await setStep(page, c.step);
        assert.equal(await download(page), programInput(parseQuery(c.query), c.step).text, c.query);
      }, {});
    }
  });

  test('a graph the program cannot rebuild disables the button and says why', () =>
    withPage('?d&w&graph=3,0,1,5,-1,2,2', async (page) => {
      const { reason } = programInput(parseQuery('?d&w&graph=3,0,1,5,-1,2,2'));
      assert.ok(await page.isDisabled('#export-input'));
      assert.equal(await page.getAttribute('#export-input', 'title'), reason);
      assert.equal(await page.textContent('#export-input-note'), reason);
      assert.ok(await page.isVisible('#export-input-note'));
    }));
});
