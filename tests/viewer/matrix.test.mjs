// The adjacency matrix beside the listings, in Chromium: its cells are the
// weights the native program's own listing shows on each row's list, at
// every step; hovering a cell highlights its record everywhere; a graph of
// hundreds or thousands of vertices makes only the cells in view, and
// scrolling brings the others. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/matrix.test.mjs
// Exits 77 (skipped) when EWG_PROGRAM is unset or Chromium or playwright-core is missing.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages, setStep } from './browser.mjs';
import { PARALLEL, STATES } from './drawing.mjs';
import { run, blocks, sessions, sessionInput } from '../model/native.mjs';
import { bigSessionLines } from '../model/sessions.mjs';
import { listedCells } from '../model/listing.mjs';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { matrixOf, cellText } from '../../viewer/src/model/matrix.js';

const env = await prerequisitesOrSkip('to compare the matrix with its listings');
const withPage = usePages(env, { width: 1400, height: 850 });

// The cells the page has made: "a,b" -> text (empty cells left out), and how many there are.
const cellsShown = (page) => page.evaluate(() => {
  const tds = [...document.querySelectorAll('#matrix td[data-from][data-to]')];
  return { made: tds.length, filled: Object.fromEntries(tds.filter((td) => td.textContent).map((td) => [`${td.dataset.from},${td.dataset.to}`, td.textContent])) };
});
const wanted = (adjacency, count) => Object.fromEntries([...listedCells(adjacency, count).cells].map(([k, w]) => [k, w.join(',')]));

// A session typed into the program: its blocks (one per record) and its last link.
const typed = (input) => { const bs = blocks(run(input)); return { blocks: bs, query: bs.at(-1).query }; };

describe('the adjacency matrix', { concurrency: PARALLEL }, () => {
  // Sessions of both kinds, with refusals, self-loops and ends out of range.
  const some = sessions(60, 515).filter((s) => s.triples.length >= 6 && /^[4-8]\n/.test(s.input)).slice(0, 6).map((s) => typed(s.input));

  test('every cell, at every step, is what the program\'s listing holds', async () => {
    assert.ok(some.length >= 4);
    for (const s of some) {
      const count = Number(s.query.match(/graph=(\d+)/)[1]);
      await withPage(s.query, async (page) => {
        for (let k = s.blocks.length; k >= 0; k -= 2) {
          await setStep(page, k);
          const shown = await cellsShown(page);
          assert.equal(shown.made, count * count, `${s.query} step ${k}: every cell made`);
          assert.deepEqual(shown.filled, k ? wanted(s.blocks[k - 1].adjacency, count) : {}, `${s.query} step ${k}`);
        }
      });
    }
  });

  test('hovering a cell highlights its record in the drawing and the listings; the diagonal holds a self-loop', () =>
    withPage('?u&w&graph=3,2,2,4,1,2,7,0,1,5', async (page) => {
      await page.hover('#matrix td[data-from="2"][data-to="1"]');
      const marked = await page.evaluate(() => [...document.querySelectorAll('.incident')].map((e) => `${e.tagName.toLowerCase()}:${e.dataset.record}`).sort());
      assert.ok(marked.includes('path:2') && marked.includes('td:2') && marked.filter((m) => m === 'span:2').length >= 2, marked.join(' '));
      assert.equal(await page.textContent('#matrix td[data-from="2"][data-to="2"]'), '4');
      assert.notEqual(await page.evaluate(() => getComputedStyle(document.querySelector('#matrix td.incident')).backgroundColor), 'rgba(0, 0, 0, 0)');
    }));

  test('a record whose other end is no vertex has no column, and the note says so', () => withPage(STATES, async (page) => {
    assert.deepEqual((await cellsShown(page)).filled, { '0,1': '5', '1,0': '5', '1,2': '7', '2,1': '7' });
    assert.match(await page.textContent('#matrix-note'), /1 record on the lists leads to no vertex and has no column: \(5,2:3\)/);
  }));

  // 200 vertices typed into the program; 2000 and 6000 records made here, its cells from the
  // model's matrix (which tests/model checks against the program: typing it would print gigabytes).
  const programs = (n, m) => { const s = typed(bigSessionLines(n, m, 3).join('')); return [s.query, wanted(s.blocks.at(-1).adjacency, n)]; };
  const made = (n, m) => {
    const query = `?u&w&graph=${n},` + Array.from({ length: m }, (_, i) => `${(i * 13) % n},${(i * 7 + 1) % n},${i % 97}`).join(',');
    const mx = matrixOf(replay(parseQuery(query)));
    const rows = Array.from({ length: mx.count }, (_, a) => [...mx.row(a)]);
    return [query, Object.fromEntries(rows.flatMap((row, a) => row.map(([b, records]) => [`${a},${b}`, cellText(records)])))];
  };
  for (const [n, m, source] of [[200, 600, programs], [2000, 6000, made]]) {
    test(`${n} vertices: only the cells in view are made, the ids stay pinned, and a scroll brings the far corner`, () => {
      const [query, want] = source(n, m);
      return withPage(query, async (page) => {
        await page.waitForSelector('#matrix td[data-from="0"][data-to="0"]');
        const first = await cellsShown(page);
        assert.ok(first.made > 20 && first.made < 3000, `${first.made} cells made`);
        // A filled cell far down and to the right, scrolled to.
        const [far] = Object.keys(want).filter((k) => k.split(',').every((v) => Number(v) > n * 0.8));
        const [a, b] = far.split(',').map(Number);
        await page.evaluate(([a, b]) => {
          const box = document.getElementById('matrix-box'), td = document.querySelector('#matrix tbody td');
          box.scrollTo(b * td.offsetWidth, a * td.offsetHeight);
        }, [a, b]);
        const cell = await page.waitForSelector(`#matrix td[data-from="${a}"][data-to="${b}"]`);
        assert.equal(await cell.textContent(), want[far]);
        const shown = await cellsShown(page);
        for (const [key, text] of Object.entries(shown.filled)) assert.equal(text, want[key], `cell ${key}`);
        const pinned = await page.evaluate(() => {
          const box = document.getElementById('matrix-box').getBoundingClientRect();
          const col = document.querySelector('#matrix thead th[data-col]').getBoundingClientRect();
          const row = document.querySelector('#matrix tbody th[data-row]').getBoundingClientRect();
          return { top: col.top - box.top, left: row.left - box.left };
        });
        assert.ok(Math.abs(pinned.top - 1) <= 1 && Math.abs(pinned.left - 1) <= 1, `headers pinned: ${JSON.stringify(pinned)}`);
        // Scrolled so, a small graph opened: its whole matrix, from its first row and column.
        await page.fill('#link', '?u&w&graph=3,0,1,5,1,2,7,2,2,9');
        await page.press('#link', 'Enter');
        await page.waitForFunction(() => !document.querySelector('#matrix td[data-from="3"]'));
        assert.deepEqual((await cellsShown(page)).filled, { '0,1': '5', '1,0': '5', '1,2': '7', '2,1': '7', '2,2': '9' });
        assert.equal((await cellsShown(page)).made, 9);
      });
    });
  }

  test('weights in the program\'s number form, and a long one cut with its text whole in the title', () => {
    const s = typed(sessionInput(3, true, [[0, 1, 1234565], [1, 2, -2147483648], [2, 0, 7]]));
    return withPage(s.query, async (page) => {
      assert.deepEqual((await cellsShown(page)).filled, { '0,1': '1.23456e+06', '1,2': '-2.14748e+09', '2,0': '7' });
      await page.fill('#link', '?d&w&graph=2,0,1,123456789012345678901234567890');
      await page.waitForSelector('#matrix td[data-from="0"][data-to="1"][title="(0,1:123456789012345678901234567890)"]');
      assert.equal(await page.textContent('#matrix td[data-from="0"][data-to="1"]'), '1234567890123\u2026');
    });
  });
});
