// Labels and marks that mean one thing: a stub shows its weight as every
// record does and names its missing vertex at its far end; a highlighted
// record's arrowhead takes the highlight's colour, and heads keep their size
// on screen however far the view zooms in; the pointer on the background
// marks only a vertex near it on screen. Light and dark, at 1400x850 and
// 390x844. Run: node tests/viewer/marks.test.mjs (exits 77, skipped, without
// Chromium or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { read, gestureOver, origin, dist, PARALLEL } from './drawing.mjs';

const env = await prerequisitesOrSkip();

// Stubs leaving each way from a ring of vertices, undirected and directed (both ways).
const STUBS = {
  undirected: '?u&w&graph=6,0,9,11,1,9,12,2,7,13,3,8,14,4,9,15,5,9,16,0,1,1,1,2,2,2,3,3,3,4,4,4,5,5,5,0,6',
  directed: '?d&w&graph=6,9,0,11,1,9,12,7,2,13,3,8,14,9,4,15,5,9,16,0,1,1,1,2,2,2,3,3,3,4,4,4,5,5,5,0,6',
};
const DIRECTED = '?d&w&graph=4,0,1,5,1,2,6,2,3,7,3,0,8';

// The zoom shown, and the arrowheads' size and colours, as the page has them.
const heads = (page) => page.evaluate(() => {
  const k = Number(/scale\(([\d.e+-]+)\)/.exec(document.getElementById('viewport').getAttribute('transform'))?.[1] ?? 1);
  const marker = (id) => document.getElementById(id);
  const fill = (id) => getComputedStyle(marker(id).querySelector('path')).fill;
  const copy = document.querySelector('#highlight .edge');
  const drawn = document.querySelector('#edges .edge');
  return {
    k, onScreen: Number(marker('arrow').getAttribute('markerWidth')) * k,
    units: marker('arrow').getAttribute('markerUnits'),
    arrow: fill('arrow'), lit: fill('arrow-lit'),
    copy: copy && { marker: getComputedStyle(copy).markerEnd.replace(/"/g, ''), stroke: getComputedStyle(copy).stroke },
    line: { stroke: getComputedStyle(drawn).stroke, onScreen: parseFloat(getComputedStyle(drawn).strokeWidth) *
      (getComputedStyle(drawn).vectorEffect === 'non-scaling-stroke' ? 1 : k) },
  };
});

async function zoomIn(page, at, turns) {
  for (let i = 0; i < turns; i++) {
    await page.mouse.move(at.x, at.y);
    await page.mouse.wheel(0, -200);
  }
  await gestureOver(page);
  await page.waitForFunction(() => !document.getElementById('drawing').style.transform);
}

for (const [name, viewport] of [['desktop', { width: 1400, height: 850 }], ['phone', { width: 390, height: 844 }]]) {
  for (const colorScheme of ['light', 'dark']) {
    const withPage = usePages(env, viewport);
    const options = { colorScheme };
    describe(`marks (${name}, ${colorScheme})`, { concurrency: PARALLEL }, () => {
      for (const [kind, query] of Object.entries(STUBS)) {
        test(`each ${kind} stub shows its weight on it, and names its missing vertex against its far end`, () =>
          withPage(query, async (page) => {
            if (viewport.width < 600) {   // (at Fit on a phone the labels are too small to be drawn: zoom in to them)
              const box = await page.locator('#canvas').boundingBox();
              await zoomIn(page, { x: box.x + box.width / 2, y: box.y + box.height / 2 }, 2);
            }
            const s = await read(page);
            const stubs = s.edges.filter((e) => e.end !== null);
            assert.ok(stubs.length >= (viewport.width < 600 ? 2 : 6), `${stubs.length} stubs' notes shown`);
            for (const e of stubs) {
              const [a, b, w] = e.key.split(','), missing = Number(a) >= 6 ? a : b, own = missing === a ? b : a;
              assert.equal(e.end, `${missing}: no such vertex`);
              if (e.label !== null) {
                assert.equal(e.label, w, `${e.key}: its weight alone`);
                const near = Math.min(...e.pts.map((q) => dist(q, e.labelAt)));
                assert.ok(near <= 12, `${e.key}: its weight is ${near} px from it`);
              }
              const v = s.vertices.find((x) => x.id === own);
              const [p, q] = [e.pts[0], e.pts[e.pts.length - 1]], far = dist(p, v) > dist(q, v) ? p : q, b0 = e.endBox;
              const gap = Math.hypot(Math.max(b0.x0 - far.x, 0, far.x - b0.x1), Math.max(b0.y0 - far.y, 0, far.y - b0.y1));
              assert.ok(gap <= 8, `${e.key}: its note is ${gap} px from its far end`);
              assert.ok(dist({ x: (b0.x0 + b0.x1) / 2, y: (b0.y0 + b0.y1) / 2 }, v) > dist(far, v), `${e.key}: its note is beyond its end`);
            }
          }, options));
      }

      test('a highlighted record\'s arrowhead takes the highlight\'s colour; the others keep their records\' colour', () =>
        withPage(DIRECTED, async (page) => {
          const o = await origin(page), e = (await read(page)).edges.find((x) => x.record === '2');
          await page.mouse.move(o.x + e.labelAt.x, o.y + e.labelAt.y);
          await page.waitForSelector('#highlight .edge', { state: 'attached' });
          const h = await heads(page);
          assert.equal(h.copy.marker, 'url(#arrow-lit)');
          assert.equal(h.lit, h.copy.stroke, 'the head is the highlighted line\'s colour');
          assert.equal(h.arrow, h.line.stroke, 'an unmarked head is its line\'s colour');
          assert.notEqual(h.lit, h.arrow);
        }, options));

      test('arrowheads and lines keep their size on screen when zoomed in, and shrink with the drawing zoomed out', () =>
        withPage(DIRECTED, async (page) => {
          const at = await read(page), o = await origin(page), v = at.vertices.find((x) => x.id === '3');
          const fit = await heads(page);
          assert.equal(fit.units, 'userSpaceOnUse');
          assert.ok(Math.abs(fit.onScreen - 11 * Math.min(fit.k, 1)) < 0.05, `at Fit (zoom ${fit.k}): ${fit.onScreen} px`);
          for (const turns of [3, 6]) {
            await zoomIn(page, { x: o.x + v.x + 20, y: o.y + v.y + 20 }, turns);
            const h = await heads(page);
            assert.ok(h.k > 2 * Math.max(fit.k, 1), `zoomed in to ${h.k}`);
            assert.ok(Math.abs(h.onScreen - 11) < 0.05, `zoom ${h.k}: the head is ${h.onScreen} px`);
            assert.ok(Math.abs(h.line.onScreen - 1.6) < 0.01, `zoom ${h.k}: the line is ${h.line.onScreen} px`);
          }
        }, options));

      test('the pointer on the background marks a vertex only when near it on screen', () =>
        withPage(DIRECTED, async (page) => {
          const dimming = () => page.evaluate(() => document.getElementById('drawing').classList.contains('dimming'));
          const lit = () => page.evaluate(() => [...document.querySelectorAll('#highlight-ends .vertex-id')].map((t) => t.textContent).sort());
          const s = await read(page), o = await origin(page);
          const v = s.vertices.find((x) => x.id === '1');
          // Beside vertex 1, away from its records, 8 px past its rim: marked.
          const out = { x: v.x - s.vertices.find((x) => x.id === '3').x, y: 0 };
          const side = Math.sign(out.x) || 1;
          await page.mouse.move(o.x + v.x + side * (v.r + 8), o.y + v.y);
          assert.ok(await dimming(), 'near vertex 1');
          assert.ok((await lit()).includes('1'));
          // In the empty middle of the square, far from every vertex: nothing.
          const mid = { x: s.vertices.reduce((t, x) => t + x.x, 0) / 4, y: s.vertices.reduce((t, x) => t + x.y, 0) / 4 };
          assert.ok(s.vertices.every((x) => dist(x, mid) - x.r > 20), 'the middle is empty');
          await page.mouse.move(o.x + mid.x, o.y + mid.y);
          assert.ok(!(await dimming()), 'nothing near the middle');
        }, options));
    });
  }
}

describe('a vertex off screen is never marked', () => {
  const withPage = usePages(env, { width: 1400, height: 850 });
  test('with vertex 1 panned just past the drawing\'s edge, the pointer near it at that edge marks nothing', () =>
    withPage(DIRECTED, async (page) => {
      const s = await read(page), o = await origin(page), v = s.vertices.find((x) => x.id === '1');
      // Pan so that vertex 1's rim is 6 px past the right edge: 8 px from the pointer at that edge.
      const by = s.view.w + v.r + 6 - v.x;
      await page.mouse.move(o.x + 40, o.y + 40);
      await page.mouse.down();
      await page.mouse.move(o.x + 40 + by / 2, o.y + 40, { steps: 4 });
      await page.mouse.move(o.x + 40 + by, o.y + 40, { steps: 4 });
      await page.mouse.up();
      await gestureOver(page);
      await page.waitForFunction(() => !document.getElementById('drawing').style.transform);
      const now = (await read(page)).vertices.find((x) => x.id === '1');
      assert.ok(Math.abs(now.x - now.r - s.view.w - 6) < 2, `vertex 1 at ${now.x}, just off a ${s.view.w} wide drawing`);
      await page.mouse.move(o.x + s.view.w - 2, o.y + now.y);
      assert.ok(!(await page.evaluate(() => document.getElementById('drawing').classList.contains('dimming'))));
    }));
});
