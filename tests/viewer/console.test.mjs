// Browser tests of the console panel: the program the page carries, typed
// into as a terminal, its output saved and compared with the native
// program's, the picture following it, links in its output, carrying on
// from a link, the end of input, and a big session. Every page is checked for errors, requests and policy reports. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/console.test.mjs
// Exits 77 (skipped) when EWG_PROGRAM is unset or Chromium or
// playwright-core is missing.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { prerequisitesOrSkip, usePages, viewerUrl } from './browser.mjs';
import { paste } from './typing.mjs';
import { PROGRAM, masked } from '../model/native.mjs';
import { bigSessionLines } from '../model/sessions.mjs';
import { parseQuery } from '../../viewer/src/model/link.js';
import { programInput } from '../../viewer/src/model/program-input.js';

const env = await prerequisitesOrSkip('to compare the console with');
const withPage = usePages(env, { width: 1400, height: 850 });
const TRANSCRIPTS = join(dirname(fileURLToPath(import.meta.url)), '..', 'transcripts');

// Every page of this file gets a context of its own (it downloads), and
// records the policy reports it raises.
const OPTIONS = {
  init: () => {
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.__violations.push(e.violatedDirective));
  },
};
const withConsole = (query, fn) => withPage(query, async (page) => {
  await settled(page);
  await fn(page);
  assert.deepEqual(await page.evaluate(() => window.__violations), [], 'policy reports');
}, OPTIONS);

// ---- driving the console ------------------------------------------------------

const native = (input) => spawnSync(PROGRAM, [], { input, maxBuffer: 1 << 28 }).stdout.toString();
const lines = (text) => text.match(/[^\n]*\n/g) || [];

/** Waits until the program waits for input or has ended, nothing queued. */
const settled = (page) => page.waitForSelector('#console:is([data-state="waiting"], [data-state="ended"])', { timeout: 60000 });

async function typeLine(page, line) {
  await page.fill('#console-input', line);
  await page.press('#console-input', 'Enter');
  await settled(page);
}

/** Clicks a save button and returns the downloaded file's text and name. */
async function save(page, button) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return { text: readFileSync(await file.path(), 'utf8'), name: file.suggestedFilename() };
}

// The records drawn, in typed order, and where each vertex is (layout coordinates).
const drawn = (page) => page.evaluate(() => ({
  keys: [...document.querySelectorAll('#edges [data-record]')]
    .sort((p, q) => p.dataset.record - q.dataset.record).map((p) => p.dataset.edge),
  at: Object.fromEntries([...document.querySelectorAll('#vertices [data-vertex]')]
    .map((c) => [c.dataset.vertex, `${c.getAttribute('cx')},${c.getAttribute('cy')}`])),
}));
const keysOf = (query) => parseQuery(query).records.map((r) => r.key);
const lastLink = (text) => text.match(/^https?:\/\/\S*\?(\S*graph=\S*)$/gm)?.pop().split('?')[1];

// ---- the tests --------------------------------------------------------------

describe('the console runs the program as a terminal would', () => {
  const TYPED = ['undirected-refusals', 'session-retry-duplicate-self-loop', 'directed-reply-after-blank-lines'];

  test('a transcript typed line by line, then pasted, saves what the native program prints', async () => {
    for (const name of TYPED) {
      const input = readFileSync(join(TRANSCRIPTS, `${name}.in`), 'utf8');
      await withConsole('', async (page) => {
        let sent = '';
        for (const line of lines(input)) {
          await typeLine(page, line.slice(0, -1));
          sent += line;
          // The picture follows: the records of the last link printed so far.
          const link = lastLink(native(sent));
          if (link) {
            assert.deepEqual((await drawn(page)).keys, keysOf(link), `${name}, after ${JSON.stringify(line)}`);
          }
        }
        assert.equal(await page.getAttribute('#console', 'data-status'), '0');
        const output = await save(page, '#console-save');
        assert.equal(masked(output.text), masked(native(input)), `${name}, typed`);
        assert.equal((await save(page, '#console-save-input')).text, input, `${name}, its input`);

        await page.click('#console-restart');
        await settled(page);
        await paste(page, input);
        await page.waitForSelector('#console[data-state="ended"][data-status="0"]');
        assert.equal(masked((await save(page, '#console-save')).text), masked(native(input)), `${name}, pasted`);
        assert.equal(await page.inputValue('#console-input'), '');
      });
    }
  });

  test('the input line: a paste leaves its last partial line, Up and Down recall lines, Ctrl-D ends a partial line', () =>
    withConsole('', async (page) => {
      await paste(page, '3\r\nn\n0 1');
      await settled(page);
      assert.equal(await page.inputValue('#console-input'), '0 1');
      await page.press('#console-input', 'ArrowUp');
      assert.equal(await page.inputValue('#console-input'), 'n');
      await page.press('#console-input', 'ArrowUp');
      assert.equal(await page.inputValue('#console-input'), '3');
      await page.press('#console-input', 'ArrowUp');   // nothing older: stays
      assert.equal(await page.inputValue('#console-input'), '3');
      await page.press('#console-input', 'ArrowDown');
      await page.press('#console-input', 'ArrowDown');
      assert.equal(await page.inputValue('#console-input'), '0 1');
      await page.press('#console-input', 'Control+d');
      await page.waitForSelector('#console[data-state="ended"][data-status="0"]');
      assert.ok(await page.isDisabled('#console-input'));
      assert.match(await page.textContent('#console-status'), /exit status 0/);
      const { text, name } = await save(page, '#console-save');
      assert.equal(text, native('3\nn\n0 1'));
      assert.equal(name, 'output.txt');
      assert.match(await page.textContent('#console-output'), /DONE/);

      await page.click('#console-restart');
      await settled(page);
      assert.ok(!(await page.isDisabled('#console-input')));
      // A fresh run: the banner and the first prompt (each line an element),
      // once the output's window has been drawn for it.
      const fresh = 'Edge Weighted Graphs (Solution)  How many nodes do you want in your graph(ex: 2)? ';
      await page.waitForFunction((want) => document.getElementById('console-output').textContent === want, fresh,
                                 { timeout: 5000 }).catch(() => {});
      assert.equal(await page.textContent('#console-output'), fresh);
    }));

  test('Restart while a long paste is fed, or twice at once, leaves one fresh run', () =>
    withConsole('', async (page) => {
      await paste(page, bigSessionLines(300, 400).join(''));
      await page.click('#console-restart');
      await page.evaluate(() => { document.getElementById('console-restart').click(); document.getElementById('console-restart').click(); });
      await settled(page);
      await typeLine(page, '2');
      await typeLine(page, 'y');
      await typeLine(page, '0 1 5');
      // What the native program prints for that input, short of its end.
      assert.equal((await save(page, '#console-save')).text, native('2\ny\n0 1 5\n').replace(/\nDONE\n$/, ''));
      assert.deepEqual((await drawn(page)).keys, ['0,1,5']);
    }));

  test('End input sends the field without a newline, and standard error stays hidden when empty', () =>
    withConsole('', async (page) => {
      await typeLine(page, '2');
      await page.fill('#console-input', 'y');
      await page.click('#console-end');
      await page.waitForSelector('#console[data-state="ended"][data-status="0"]');
      assert.equal((await save(page, '#console-save-input')).text, '2\ny');
      assert.ok(await page.isHidden('#console-errors'));
    }));
});

describe('the picture follows the program', () => {
  test('each edge typed is drawn, and the vertices already placed stay where they were', () =>
    withConsole('', async (page) => {
      await typeLine(page, '6');
      await typeLine(page, 'n');
      const edges = ['0 1 5', '1 2 7', '2 0 3', '3 4 1', '4 0 2', '5 5 9', '2 3 8'];
      const placed = new Set();   // vertices with a record to another vertex
      for (const [k, edge] of edges.entries()) {
        const before = await drawn(page);
        await typeLine(page, edge);
        const now = await drawn(page);
        assert.equal(now.keys.length, k + 1);
        assert.equal(now.keys[k], edge.replaceAll(' ', ','));
        for (const v of placed) assert.equal(now.at[v], before.at[v], `vertex ${v} after ${edge}`);
        const [a, b] = edge.split(' ');
        if (a !== b) placed.add(a).add(b);
      }
      // (The panel is filled after the drawing of a grown graph is painted.)
      await page.waitForFunction(() => document.getElementById('step-label').textContent === 'after record 7 of 7');
      assert.match(await page.textContent('#summary'), /6 vertices, 7 edges/);
    }));

  test('a link clicked in the output shows its graph, and the document stays', () =>
    withConsole('', async (page) => {
      await paste(page, '3\nn\n0 1 5\n1 2 7\n');
      await settled(page);
      // Scrolls the pane up from its end until the first link is in view.
      await page.evaluate(async () => {
        window.__same = true;
        const pane = document.getElementById('console-output');
        while (!pane.querySelector('a[data-query="u&w&graph=3,0,1,5"]') && pane.scrollTop > 0) {
          pane.scrollTop -= 50;
          await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        }
      });
      const first = page.locator('#console-output a[data-query="u&w&graph=3,0,1,5"]');
      const link = await first.evaluate((a) => [a.textContent, a.getAttribute('href'), a.children.length]);
      assert.deepEqual(link, ['https://plotvex.example/index.html?u&w&graph=3,0,1,5', viewerUrl('?u&w&graph=3,0,1,5'), 0]);
      await first.click();
      await page.waitForFunction(() => document.querySelectorAll('#edges [data-record]').length === 1);
      assert.ok(await page.evaluate(() => window.__same), 'the document was replaced');
      assert.equal(new URL(page.url()).search, '?u&w&graph=3,0,1,5');
      assert.equal(await page.getAttribute('#console', 'data-state'), 'waiting');   // the run goes on
      await page.goBack();
      await page.waitForFunction(() => document.querySelectorAll('#edges [data-record]').length === 2);
      assert.ok(await page.evaluate(() => window.__same));
    }));

  // The rows are made anew at every redraw: a press on a link, a redraw (as
  // output coming or a scroll makes), then the release still opens the link.
  test('a link pressed, the rows redrawn, then released: its graph is shown', () =>
    withConsole('', async (page) => {
      await paste(page, '3\nn\n0 1 5\n1 2 7\n');
      await settled(page);
      await page.evaluate(async () => {   // (the first link in view, as above)
        const pane = document.getElementById('console-output');
        while (!pane.querySelector('a[data-query="u&w&graph=3,0,1,5"]') && pane.scrollTop > 0) {
          pane.scrollTop -= 50;
          await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        }
      });
      const link = page.locator('#console-output a[data-query="u&w&graph=3,0,1,5"]');
      const box = await link.boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await page.evaluate(() => new Promise((resolve) => {
        window.__pressed = document.querySelector('#console-output a[data-query="u&w&graph=3,0,1,5"]');
        document.getElementById('console-output').dispatchEvent(new Event('scroll'));
        requestAnimationFrame(() => requestAnimationFrame(resolve));
      }));
      assert.ok(await page.evaluate(() => !window.__pressed.isConnected), 'the rows were made anew');
      await page.mouse.up();
      await page.waitForFunction(() => document.querySelectorAll('#edges [data-record]').length === 1);
      assert.equal(new URL(page.url()).search, '?u&w&graph=3,0,1,5');
    }));
});

describe('carrying on from a link', () => {
  const QUERY = '?u&w&graph=5,2,3,4,1,2,7,0,1,5';

  test('starts a run fed with the graph shown, waiting for the next record, and the vertices stay', () =>
    withConsole(QUERY, async (page) => {
      assert.ok(!(await page.isDisabled('#console-continue')));
      const was = await drawn(page);
      await page.click('#console-continue');
      await settled(page);
      assert.equal(await page.getAttribute('#console', 'data-state'), 'waiting');
      assert.deepEqual((await drawn(page)).at, was.at);
      await typeLine(page, '3 4 6');
      const now = await drawn(page);
      assert.deepEqual(now.keys, [...was.keys, '3,4,6']);
      for (const v of ['0', '1', '2', '3']) assert.equal(now.at[v], was.at[v], `vertex ${v}`);
      const input = programInput(parseQuery(QUERY), undefined, false).text + '3 4 6\n';
      assert.equal((await save(page, '#console-save-input')).text, input);
      assert.equal(lastLink((await save(page, '#console-save')).text), 'u&w&graph=5,3,4,6,2,3,4,1,2,7,0,1,5');
    }));

  test('the picture stays on the graph shown while the run replays it, and follows it from the next record on', () => {
    const triples = Array.from({ length: 1500 }, (_, i) => [(i * 7) % 40, (i * 11 + 3) % 40, i + 1]);   // (a replay of a second or so)
    const query = `?u&w&graph=40,${triples.slice().reverse().flat().join(',')}`;
    return withConsole(query, async (page) => {
      const titles = await page.evaluate(() => {
        const seen = [document.getElementById('summary').textContent];
        new MutationObserver(() => seen.push(document.getElementById('summary').textContent))
          .observe(document.getElementById('summary'), { childList: true, characterData: true, subtree: true });
        window.__titles = seen;
        return seen;
      });
      await page.click('#console-continue');
      await settled(page);
      assert.deepEqual([...new Set(await page.evaluate(() => window.__titles))], titles, 'no earlier step of the graph was drawn');
      await typeLine(page, '3 4 6');
      assert.match(await page.textContent('#summary'), /, 1501 edges/);
    });
  });

  test('is off with no graph shown, or one the program cannot rebuild', async () => {
    for (const [query, reason] of [['', /Show a graph first/], ['?d&w&graph=3,0,1,5,-1,2,2', /negative vertex id/]]) {
      await withConsole(query, async (page) => {
        assert.ok(await page.isDisabled('#console-continue'), query);
        assert.match(await page.getAttribute('#console-continue', 'title'), reason);
      });
    }
  });
});

// How quickly it all goes is bench/viewer's to measure; these check what a
// big session leaves on the page.
describe('a big session', () => {
  test('a 300-vertex, 1000-edge session pasted, then edges typed: each is drawn, and the pane holds only the lines in view', () =>
    withConsole('', async (page) => {
      const session = bigSessionLines(300, 1003);
      await paste(page, session.slice(0, -4).join(''));
      await settled(page);
      for (const line of session.slice(-4, -1)) await typeLine(page, line.trim());
      await page.waitForFunction(() => document.querySelectorAll('#edges [data-record]').length === 1003);
      // The output pane holds only the lines in view, of some 30 MB.
      const shown = await page.evaluate(() => document.querySelectorAll('#console-output .console-line').length);
      assert.ok(shown > 0 && shown < 100, `${shown} lines in the pane`);
      assert.match(await page.textContent('#console-output'), /WEIGHT \(separated by a space, then return\): $/);
      assert.equal((await drawn(page)).keys.length, 1003);
      // Scrolled to its top and back to its end, the window shows the first line, and the last one whole.
      const ends = await page.evaluate(async () => {
        const pane = document.getElementById('console-output');
        const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        pane.scrollTop = 0;
        await frame();
        const first = pane.querySelector('.console-line').textContent;
        pane.scrollTop = pane.scrollHeight;
        await frame();
        const lines = pane.querySelectorAll('.console-line');
        const last = lines[lines.length - 1].getBoundingClientRect(), box = pane.getBoundingClientRect();
        const top = box.top + pane.clientTop;   // inside the border
        return { first, lastInView: last.bottom <= top + pane.clientHeight + 0.5 && last.top >= top };
      });
      assert.deepEqual(ends, { first: 'Edge Weighted Graphs (Solution) ', lastInView: true });
    }));

  // 3,000 lines on 3 vertices, bad tokens among them: a few seconds here,
  // and nearly a minute (a task of 2 s among them) when every one of the
  // thousands of records on one vertex drew a loop bigger than the last.
  // (HANG_MS only catches a run that never ends: the paste took over 30 s
  // on two cores shared with a CPU hog and the other tests. HELD_MS is ten
  // times the page's target for a task.)
  const HANG_MS = 180000, HELD_MS = 2000;
  test('a paste of 3,000 hostile lines ends as the native program does, the page never held for seconds', () =>
    withConsole('', async (page) => {
      const lines = ['3', 'n'];
      for (let i = 0; i < 2997; i++) lines.push(i % 3 === 0 ? `x${i} 1 2` : `${i % 3} ${(i * 7) % 3} ${i}`);
      const input = `${[...lines, '-1 -1 -1'].join('\n')}\n`;
      await page.evaluate(() => {
        window.__longest = 0;
        new PerformanceObserver((list) => { for (const e of list.getEntries()) window.__longest = Math.max(window.__longest, e.duration); })
          .observe({ type: 'longtask' });
      });
      await paste(page, input);
      await page.waitForSelector('#console[data-state="ended"]', { timeout: HANG_MS });
      assert.equal(await page.getAttribute('#console', 'data-status'), '0');
      const link = lastLink(native(input));
      await page.waitForFunction((q) => document.getElementById('link').value === '' || document.getElementById('link').value.endsWith(q), link);
      assert.equal((await drawn(page)).keys.length, keysOf(link).length, 'the last graph printed is drawn');
      assert.ok(await page.evaluate(() => window.__longest) < HELD_MS, 'no task held the page for seconds');
    }));
});
