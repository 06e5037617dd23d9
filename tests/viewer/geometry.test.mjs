// The drawing's geometry: every record starts and ends at the rims of its
// vertices, none runs through another vertex, nothing leaves the canvas,
// Fit fills the drawing; and a big listing is made as it is scrolled.
// Run: node tests/viewer/geometry.test.mjs (exits 77, skipped, without Chromium
// or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { read, settled, PARALLEL, dist, assertGeometry } from './drawing.mjs';

const env = await prerequisitesOrSkip();
const withPage = usePages(env, { width: 1280, height: 900 });

describe('layout', { concurrency: PARALLEL }, () => {
  const line = (n, f) => Array.from({ length: n }, (_, i) => f(i)).join(',');
  const graphs = {
    star: '?u&w&graph=7,' + line(6, (i) => `0,${i + 1},1`),
    'K5 and a triangle': '?u&w&graph=8,0,1,1,0,2,1,0,3,1,0,4,1,1,2,1,1,3,1,1,4,1,2,3,1,2,4,1,3,4,1,5,6,1,6,7,1,7,5,1',
    'scrambled path': '?u&w&graph=10,0,5,1,5,3,1,3,8,1,8,1,1,1,9,1,9,2,1,2,7,1,7,4,1,4,6,1',
    'tree with lone vertices': '?d&w&graph=12,0,4,1,4,2,1,2,7,1,4,5,1,5,1,1,0,8,1,8,3,1,3,6,1',
    'grid 4x4': '?u&w&graph=16,' + [...Array(16).keys()].flatMap((v) => [
      ...(v % 4 < 3 ? [`${v},${v + 1},${v}`] : []), ...(v < 12 ? [`${v},${v + 4},${v}`] : [])]).join(','),
    'one vertex with loops': '?d&w&graph=1,0,0,1,0,0,2,0,0,3',
  };
  for (const [name, q] of Object.entries(graphs)) {
    test(name, () => withPage(q, async (page) => assertGeometry(await read(page), name)));
  }

  // Fit fills the drawing, wide on a desktop or tall on a phone, but for its
  // margin: the graph is laid out to the drawing's shape and framed by what is drawn.
  const filling = ['star', 'K5 and a triangle', 'scrambled path', 'grid 4x4'];
  for (const viewport of [null, { width: 390, height: 844 }]) {
    test(`at Fit the graph fills the drawing${viewport ? ' on a phone' : ''}`, () => Promise.all(filling.map((name) => withPage(graphs[name], async (page) => {
      const s = await read(page);
      const xs = [...s.vertices.flatMap((v) => [v.x - v.r, v.x + v.r]), ...s.edges.flatMap((e) => e.pts.map((p) => p.x))];
      const ys = [...s.vertices.flatMap((v) => [v.y - v.r, v.y + v.r]), ...s.edges.flatMap((e) => e.pts.map((p) => p.y))];
      const wide = (Math.max(...xs) - Math.min(...xs)) / s.view.w, high = (Math.max(...ys) - Math.min(...ys)) / s.view.h;
      assert.ok(Math.min(wide, high) >= 0.8, `${name}: ${(100 * wide).toFixed(0)} % of the drawing's width, ${(100 * high).toFixed(0)} % of its height`);
    }, viewport && { viewport }))));
  }

  test('the same link gives the same drawing', async () => {
    const q = graphs['tree with lone vertices'];
    const shots = [];
    for (let i = 0; i < 2; i++) await withPage(q, async (page) => shots.push((await read(page, 4)).vertices));
    assert.deepEqual(shots[0], shots[1]);
  });

  test('the largest graph accepted (2000 vertices, 5000 records) is drawn', () => {
    const q = '?u&w&graph=2000,' + line(5000, (i) => `${i % 2000},${(i * 7 + 1) % 2000},${i}`);
    return withPage(q, async (page) => {
      await settled(page);
      const s = await read(page, 1);
      assert.equal(s.message, null);
      assert.equal(s.vertices.length, 2000);
      assert.equal(s.edges.length, 5000);
      const inCanvas = s.vertices.every((v) => v.x - v.r >= 0 && v.y - v.r >= 0 && v.x + v.r <= s.view.w && v.y + v.r <= s.view.h);
      assert.ok(inCanvas, 'every vertex on the canvas');
      const byX = [...s.vertices].sort((a, b) => a.x - b.x);
      for (let i = 0; i < byX.length; i++) {   // no overlaps (sweep over x)
        for (let j = i + 1; j < byX.length && byX[j].x - byX[i].x < 2 * byX[i].r; j++) {
          assert.ok(dist(byX[i], byX[j]) >= 2 * byX[i].r, `vertices ${byX[i].id} and ${byX[j].id} overlap`);
        }
      }
    });
  });
});

// The listings of a big graph are made as they are scrolled (so a step or
// a highlight costs only the lines made): scrolling reaches every line, and
// another step keeps the lines made and the place scrolled to.
test('a listing of thousands of lines is made as it is scrolled, down to its last line', () => {
  const q = '?d&w&graph=3000,' + Array.from({ length: 3000 }, (_, i) => `${i},${(i + 1) % 3000},${i}`).join(',');
  return withPage(q, async (page) => {
    const lines = () => page.evaluate(() => document.querySelectorAll('#all-edges .line').length);
    await page.waitForFunction(() => document.querySelectorAll('#all-edges .line').length > 0);
    const first = await lines();
    assert.ok(first < 3000, `${first} lines made at first`);
    for (let i = 0; i < 40 && await lines() < 3000; i++) {
      await page.evaluate(() => { const l = document.getElementById('all-edges'); l.scrollTop = l.scrollHeight; l.dispatchEvent(new Event('scroll')); });
    }
    assert.equal(await lines(), 3000);
    assert.equal(await page.evaluate(() => document.querySelector('#all-edges .line:last-child').textContent), '(2999,0:2999)\n', 'the oldest record (last in the link) last');
    const scrolled = await page.evaluate(() => document.getElementById('all-edges').scrollTop);
    await page.locator('#step').fill('2999');
    assert.equal(await lines(), 2999);
    assert.ok(Math.abs(await page.evaluate(() => document.getElementById('all-edges').scrollTop) - scrolled) < 30, 'still scrolled down');
  });
});
