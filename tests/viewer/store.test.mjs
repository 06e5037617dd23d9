// Browser tests of the viewer's store panel: the listings, each record's
// fate, the step control, the memory view and the input download, as the
// page shows them, checked against the page's model (which tests/model
// checks against the program). Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/store.test.mjs
// Exits 77 (skipped) when EWG_PROGRAM is unset or Chromium or
// playwright-core is missing.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { prerequisites, usePages, SKIP } from './browser.mjs';
import { PROGRAM, transcriptRuns, sessionRuns, text, listings } from '../model/native.mjs';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { fateText } from '../../viewer/src/model/records.js';
import { programInput } from '../../viewer/src/model/program-input.js';

if (!PROGRAM) {
  console.log('SKIP: EWG_PROGRAM is not set; point it at the edge-weighted-graph program to compare the page with');
  process.exit(SKIP);
}
const env = await prerequisites();
if (env.skip) {
  console.log(`SKIP: ${env.skip}`);
  process.exit(SKIP);
}
const withPage = usePages(env, { width: 1200, height: 900 });

// The listings and every record's fate, as the page shows them.
const readStore = (page) => page.evaluate(() => ({
  adjacency: document.getElementById('adjacency').textContent,
  allEdges: document.getElementById('all-edges').textContent,
  fates: [...document.querySelectorAll('#all-edges [data-record]')].reverse().map((e) => e.title),
  drawn: Object.fromEntries([...document.querySelectorAll('#drawing [data-record][data-state]')].map((e) => [e.dataset.record, e.dataset.state])),
}));

// What the page should show for graph at step: the model's store.
function assertShowsModel(shown, graph, step, where) {
  const store = replay(graph, step);
  assert.deepEqual({ adjacency: shown.adjacency, allEdges: shown.allEdges }, listings(store), where);
  assert.deepEqual(shown.fates, store.fates.map(fateText), `${where}: fates`);
  for (const [i, state] of Object.entries(shown.drawn)) {
    assert.ok(Number(i) <= step, `${where}: record ${i} drawn`);
    assert.equal(state, store.fates[i - 1].state, `${where}: drawn state of ${i}`);
  }
}

async function setStep(page, k) {
  await page.evaluate((k) => {
    const slider = document.getElementById('step');
    slider.value = k;
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  }, k);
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
      const shown = await page.evaluate((queries) => queries.map((q) => {
        const box = document.getElementById('link');
        box.value = q;
        box.dispatchEvent(new Event('input', { bubbles: true }));
        return {
          adjacency: document.getElementById('adjacency').textContent,
          allEdges: document.getElementById('all-edges').textContent,
          fates: [...document.querySelectorAll('#all-edges [data-record]')].reverse().map((e) => e.title),
          drawn: Object.fromEntries([...document.querySelectorAll('#drawing [data-record][data-state]')].map((e) => [e.dataset.record, e.dataset.state])),
        };
      }), queries);
      queries.forEach((q, n) => { const graph = parseQuery(q); assertShowsModel(shown[n], graph, graph.records.length, q); });
    });
  });
});

describe('memory view', () => {
  const count = (page) => page.evaluate(() => {
    const n = (sel) => document.querySelectorAll(`#memory ${sel}`).length;
    return { heads: n('[data-head]'), boxes: n('[data-box]'), seconds: n('[data-box][data-second]'),
             nextAll: n('[data-next-all]'), nextAdj: n('[data-next-adj]'), headPointers: n('[data-head-pointer]') };
  });
  const cases = [
    ['one undirected edge', '?u&w&graph=3,0,1,5', { heads: 3, boxes: 2, seconds: 1, nextAll: 0, nextAdj: 0, headPointers: 3 }],
    ['a path of two', '?u&w&graph=3,1,2,7,0,1,5', { heads: 3, boxes: 4, seconds: 2, nextAll: 1, nextAdj: 1, headPointers: 4 }],
    ['a self-loop: its second record is freed', '?u&w&graph=3,1,1,2', { heads: 3, boxes: 1, seconds: 0, nextAll: 0, nextAdj: 0, headPointers: 2 }],
    ['a refused record stays on the all-edges chain', '?u&w&graph=3,1,0,9,0,1,5', { heads: 3, boxes: 3, seconds: 1, nextAll: 1, nextAdj: 0, headPointers: 3 }],
    ['directed, one refused', '?d&w&graph=3,0,2,1,0,1,5,0,1,9', { heads: 3, boxes: 3, seconds: 0, nextAll: 2, nextAdj: 1, headPointers: 2 }],
    ['no vertices', '?u&w&graph=0,0,1,5', { heads: 0, boxes: 1, seconds: 0, nextAll: 0, nextAdj: 0, headPointers: 1 }],
    ['no records', '?d&w&graph=3,', { heads: 3, boxes: 0, seconds: 0, nextAll: 0, nextAdj: 0, headPointers: 0 }],
    ['30 vertices and 60 records', '?d&w&graph=30,' + Array.from({ length: 60 }, (_, i) => `${i % 30},${(i + 1 + (i >= 30)) % 30},${i}`).join(','),
      { heads: 30, boxes: 60, seconds: 0, nextAll: 59, nextAdj: 30, headPointers: 31 }],
  ];
  for (const [name, query, expected] of cases) {
    test(name, () => withPage(query, async (page) => assert.deepEqual(await count(page), expected)));
  }

  test('stepping back removes the newer records and their links', () =>
    withPage('?u&w&graph=3,1,2,7,0,1,5', async (page) => {
      await setStep(page, 1);
      assert.deepEqual(await count(page), { heads: 3, boxes: 2, seconds: 1, nextAll: 0, nextAdj: 0, headPointers: 3 });
    }));

  test('too large a graph gets a sentence instead of the view and its key, and the listings still show', async () => {
    for (const query of ['?u&w&graph=31,0,1,5', '?u&w&graph=5,' + Array(61).fill('0,1,5').join(',')]) {
      await withPage(query, async (page) => {
        assert.equal(await page.locator('#memory svg').count(), 0);
        assert.match(await page.textContent('#memory'), /too large|up to 30 vertices and 60 records/);
        assert.equal(await page.locator('#memory-key').isVisible(), false, 'no key to boxes that are not drawn');
        assert.match((await readStore(page)).adjacency, /^0->\(0,1:5\)/);
      });
    }
  });

  test('hovering a listing entry or a box highlights the same record everywhere', () =>
    withPage('?u&w&graph=3,1,2,7,0,1,5', async (page) => {
      const lit = () => page.evaluate(() => [...document.querySelectorAll('.incident')].map((e) =>
        `${e.closest('#memory') ? 'memory' : e.closest('#drawing') ? 'drawing' : e.closest('#adjacency') ? 'adjacency' : 'other'}:${e.dataset.record}`).sort());
      await page.hover('#all-edges [data-record="2"]');
      const fromListing = await lit();
      assert.ok(fromListing.every((s) => s.endsWith(':2')), fromListing.join(' '));
      for (const where of ['memory', 'drawing', 'adjacency']) assert.ok(fromListing.includes(`${where}:2`), `${where} lit`);
      const heads = await page.evaluate(() => [...document.querySelectorAll('#memory .head.incident')].map((h) => h.dataset.head ?? 'all'));
      assert.deepEqual(heads.sort(), ['2', 'all'], 'the heads that point at #2 (its second record heads vertex 2)');
      await page.hover('#memory [data-box][data-record="1"]:not([data-second])');
      const fromBox = await lit();
      assert.ok(fromBox.every((s) => s.endsWith(':1')) && fromBox.includes('adjacency:1') && fromBox.includes('drawing:1'), fromBox.join(' '));
    }));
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
