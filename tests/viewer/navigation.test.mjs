// Zoom, pan, dragging vertices and the keyboard in the drawing.
// Run: node tests/viewer/navigation.test.mjs (exits 77, skipped, without Chromium
// or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { read, settled, gestureOver, PARALLEL, dist, assertGeometry, SQUARE, centreOf, origin } from './drawing.mjs';

const env = await prerequisitesOrSkip();
const withPage = usePages(env, { width: 1280, height: 900 });

describe('zoom, pan and drag', { concurrency: PARALLEL }, () => {
  test('the wheel zooms around the pointer, dragging the background pans, and Fit frames every vertex', () =>
    withPage(SQUARE, async (page) => {
      const o = await origin(page);
      let s = await read(page);
      const v = centreOf(s, '0'), r0 = v.r, before = s.transform;
      await page.mouse.move(o.x + v.x, o.y + v.y);
      await page.mouse.wheel(0, -400);
      await gestureOver(page);
      s = await read(page);
      assert.notEqual(s.transform, before, 'the wheel changes #viewport\'s transform');
      assert.ok(centreOf(s, '0').r > r0 * 1.5, 'and zooms in');
      assert.ok(dist(centreOf(s, '0'), v) < 2, 'around the pointer: the vertex under it stays put');

      const empty = { x: o.x + 5, y: o.y + 5 };   // a corner of the drawing, far from every vertex
      const at = s.vertices.map((w) => ({ ...w }));
      await page.mouse.move(empty.x, empty.y);
      await page.mouse.down();
      await page.mouse.move(empty.x + 60, empty.y + 30, { steps: 4 });
      await page.mouse.up();
      s = await read(page);
      for (const w of s.vertices) {
        const was = at.find((x) => x.id === w.id);
        assert.ok(Math.abs(w.x - was.x - 60) < 1 && Math.abs(w.y - was.y - 30) < 1, `vertex ${w.id} pans with the drag`);
      }

      for (let i = 0; i < 4; i++) await page.mouse.wheel(0, -500);
      await gestureOver(page);
      s = await read(page);
      const inside = (w) => w.x - w.r >= 0 && w.y - w.r >= 0 && w.x + w.r <= s.view.w && w.y + w.r <= s.view.h;
      assert.ok(!s.vertices.every(inside), 'zoomed in far enough to lose vertices');
      await page.click('#fit');
      s = await read(page);
      assert.ok(s.vertices.every(inside), 'Fit brings every vertex back into view');
    }));

  test('200 vertices, 400 records: zoomed in, the labels are as large as the page text', () => {
    const q = '?u&w&graph=200,' + Array.from({ length: 400 }, (_, i) => `${i % 200},${(i * 7 + 1) % 200},${i}`).join(',');
    return withPage(q, async (page) => {
      await settled(page);
      const o = await origin(page);
      const s = await read(page, 1);
      await page.mouse.move(o.x + s.view.w / 2, o.y + s.view.h / 2);
      for (let i = 0; i < 6; i++) await page.mouse.wheel(0, -300);
      await gestureOver(page);
      const heights = await page.evaluate(() => [...document.querySelectorAll('#labels text')]
        .map((t) => t.getBoundingClientRect().height).filter((h) => h > 0));
      assert.ok(heights.length > 10, `${heights.length} labels shown`);
      assert.ok(Math.min(...heights) >= 14, `labels ${Math.min(...heights).toFixed(1)} px high`);
    });
  });

  test('Fit fills the drawing with a small graph, and zooming out stops at a quarter of Fit', () =>
    withPage('?u&w&graph=3,0,1,5,1,2,7,2,0,9', async (page) => {
      const o = await origin(page);
      let s = await read(page);
      const xs = s.vertices.flatMap((v) => [v.x - v.r, v.x + v.r]), ys = s.vertices.flatMap((v) => [v.y - v.r, v.y + v.r]);
      const spans = [(Math.max(...xs) - Math.min(...xs)) / s.view.w, (Math.max(...ys) - Math.min(...ys)) / s.view.h];
      console.log(`# fit: a triangle spans ${spans.map((x) => `${(100 * x).toFixed(0)} %`).join(' x ')} of the drawing`);
      assert.ok(Math.max(...spans) > 0.5, `the triangle spans ${spans} of the drawing`);
      const scale = () => page.evaluate(() => document.getElementById('viewport').transform.baseVal.consolidate().matrix.a);
      const fitted = await scale();
      await page.mouse.move(o.x + s.view.w / 2, o.y + s.view.h / 2);
      for (let i = 0; i < 12; i++) await page.mouse.wheel(0, 400);
      await page.waitForFunction((k) => document.getElementById('viewport').transform.baseVal.consolidate().matrix.a < k / 2 &&
        !document.getElementById('drawing').style.transform, fitted);
      const out = await scale();
      assert.ok(Math.abs(out / fitted - 0.25) < 0.01, `zoomed out to ${out / fitted} of Fit`);
    }));

  test('Fit frames a graph with stubs by what is drawn: their labels inside the drawing, and no room wasted', () =>
    withPage('?d&w&graph=3,4,2,0,7,2,2,1,1,2,0,1,5', async (page) => {
      await settled(page);
      const { box, view } = await page.evaluate(() => {
        const rects = ['edges', 'labels', 'vertices'].map((id) => document.getElementById(id).getBoundingClientRect());
        const f = document.getElementById('drawing').getBoundingClientRect();
        return { view: { w: f.width, h: f.height },
                 box: { x0: Math.min(...rects.map((r) => r.left)) - f.left, x1: Math.max(...rects.map((r) => r.right)) - f.left,
                        y0: Math.min(...rects.map((r) => r.top)) - f.top, y1: Math.max(...rects.map((r) => r.bottom)) - f.top } };
      });
      assert.ok(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= view.w && box.y1 <= view.h, `drawn ${JSON.stringify(box)} in ${JSON.stringify(view)}`);
      const spans = [(box.x1 - box.x0) / view.w, (box.y1 - box.y0) / view.h];
      assert.ok(Math.max(...spans) > 0.8, `what is drawn spans ${spans.map((x) => x.toFixed(2))} of the drawing`);
    }));

  // 12 vertices, 17 records, as a student's session might type them.
  const TWELVE = '?d&w&graph=12,' + ['0,1', '1,2', '2,3', '3,0', '0,4', '4,5', '5,6', '6,4', '2,7', '7,8', '8,9', '9,7',
    '3,10', '10,11', '11,3', '1,1', '6,6'].map((p, i) => `${p},${i + 1}`).reverse().join(',');
  test('a dragged vertex stays where it is dropped, the others stay put, and Re-layout settles them anew', () =>
    withPage(TWELVE, async (page) => {
      const o = await origin(page);
      let s = await read(page);
      // 40 px towards the middle of the drawing, so it stays in view.
      const v = centreOf(s, '2'), u = { x: s.view.w / 2 - v.x, y: s.view.h / 2 - v.y }, l = Math.hypot(u.x, u.y);
      const by = { x: 40 * u.x / l, y: 40 * u.y / l };
      const before = s.vertices;
      await page.mouse.move(o.x + v.x, o.y + v.y);
      await page.mouse.down();
      await page.mouse.move(o.x + v.x + by.x, o.y + v.y + by.y, { steps: 8 });
      await page.mouse.up();
      await settled(page);
      s = await read(page);
      const w = centreOf(s, '2');
      assert.ok(dist(w, { x: v.x + by.x, y: v.y + by.y }) < 1.5, `vertex 2 moved by the drag (${w.x - v.x}, ${w.y - v.y})`);
      const moved = before.filter((x) => x.id !== '2').map((x) => dist(x, centreOf(s, x.id))).sort((a, b) => a - b);
      const median = moved[moved.length >> 1];
      console.log(`# drag: after a 40 px drag the other 11 vertices moved by a median of ${median.toFixed(1)} px, at most ${moved.at(-1).toFixed(1)} px`);
      assert.ok(median <= 5, `the others moved by a median of ${median} px`);
      for (const e of s.edges.filter((x) => x.key.split(',').slice(0, 2).includes('2'))) {
        const end = e.key.startsWith('2,') ? e.pts[0] : e.pts[e.pts.length - 1];
        assert.ok(Math.abs(dist(end, w) - w.r) < 3, `${e.key} still ends at vertex 2`);
      }

      await page.click('#relayout');
      await settled(page);
      s = await read(page);
      assert.ok(dist(centreOf(s, '2'), w) > 5, 'Re-layout lets the dragged vertex go');
      assertGeometry(s, 'after Re-layout');
    }));

  test('in a big graph whose first vertices have no records, the dragged vertex itself moves during the drag', () => {
    // d3 numbers the simulated vertices among themselves, so here its index is not the vertex.
    const q = '?d&w&graph=700,' + Array.from({ length: 650 }, (_, i) => `${100 + i % 600},${100 + (i * 7 + 1) % 600},1`).join(',');
    return withPage(q, async (page) => {
      await settled(page);
      const o = await origin(page);
      const v = centreOf(await read(page, 1), '150');
      await page.mouse.move(o.x + v.x, o.y + v.y);
      await page.mouse.down();
      await page.mouse.move(o.x + v.x + 40, o.y + v.y + 30, { steps: 5 });
      // The drawing follows on the next frame.
      await page.waitForFunction(([x, y]) => {
        const r = document.querySelector('[data-vertex="150"]').getBoundingClientRect();
        return Math.hypot((r.left + r.right) / 2 - x, (r.top + r.bottom) / 2 - y) < 1.5;
      }, [o.x + v.x + 40, o.y + v.y + 30]);
      const w = centreOf(await read(page, 1), '150');
      await page.mouse.up();
      assert.ok(Math.abs(w.x - v.x - 40) < 1.5 && Math.abs(w.y - v.y - 30) < 1.5, `vertex 150 follows the pointer (${w.x - v.x}, ${w.y - v.y})`);
    });
  });

  // While a vertex is dragged, it and its records are drawn apart, over the
  // drawing (#lifted), the highlight's layer with them; at the drop each goes
  // back to its place in its layer, the vertex where it was dropped, in focus.
  const layerOrder = (page) => page.evaluate(() => ['edges', 'vertices'].map((id) =>
    [...document.getElementById(id).children].map((el) => el.dataset.record ?? el.dataset.vertex ?? el.textContent).join(' ')));
  for (const [name, q, v] of [
    ['12 vertices', TWELVE, '2'],
    ['700 vertices, 650 records', '?d&w&graph=700,' + Array.from({ length: 650 }, (_, i) => `${100 + i % 600},${100 + (i * 7 + 1) % 600},1`).join(','), '150'],
  ]) {
    test(`${name}: a dragged vertex and its records are drawn apart while it moves and go back to their places at the drop`, () =>
      withPage(q, async (page) => {
        await settled(page);
        const o = await origin(page);
        const s = await read(page, 1), at = centreOf(s, v);
        const mine = s.edges.filter((e) => e.key.split(',').slice(0, 2).includes(v)).map((e) => e.record).sort();
        const before = await layerOrder(page);
        await page.mouse.move(o.x + at.x, o.y + at.y);   // (the vertex is highlighted, as a hover does)
        await page.mouse.down();
        await page.mouse.move(o.x + at.x + 40, o.y + at.y + 30, { steps: 5 });
        await page.waitForFunction(([v, x, y]) => {
          const r = document.querySelector(`[data-vertex="${v}"]`).getBoundingClientRect();
          return Math.hypot((r.left + r.right) / 2 - x, (r.top + r.bottom) / 2 - y) < 1.5;
        }, [v, o.x + at.x + 40, o.y + at.y + 30]);
        const lifted = await page.evaluate((v) => {
          const over = document.getElementById('lifted'), circle = document.querySelector(`[data-vertex="${v}"]`);
          const copy = document.querySelector('#highlight-ends circle');
          return { vertex: over?.contains(circle), records: [...(over?.querySelectorAll('[data-record]') || [])].map((p) => p.dataset.record).sort(),
                   over: Boolean(over && document.getElementById('above').compareDocumentPosition(over) & Node.DOCUMENT_POSITION_FOLLOWING),
                   copyAt: copy && [copy.getAttribute('cx'), copy.getAttribute('cy')].join(), at: [circle.getAttribute('cx'), circle.getAttribute('cy')].join() };
        }, v);
        assert.deepEqual([lifted.vertex, lifted.records, lifted.over], [true, mine, true], 'the vertex and its records are drawn apart, over the highlight\'s veil');
        assert.equal(lifted.copyAt, lifted.at, 'the highlight\'s copy of the vertex follows it');
        await page.mouse.up();
        assert.equal(await page.locator('#lifted [data-vertex], #lifted [data-record]').count(), 0, 'nothing is left apart at the drop');
        assert.deepEqual(await layerOrder(page), before, 'every element is back in its place in its layer');
        assert.equal(await page.evaluate(() => document.activeElement.dataset.vertex), v, 'the vertex keeps the focus');
        const after = await read(page, 8), w = centreOf(after, v);
        assert.ok(Math.abs(w.x - at.x - 40) < 1.5 && Math.abs(w.y - at.y - 30) < 1.5, `vertex ${v} stays where it was dropped (${w.x - at.x}, ${w.y - at.y})`);
        for (const e of after.edges.filter((x) => mine.includes(x.record))) {
          const end = e.key.startsWith(`${v},`) ? e.pts[0] : e.pts[e.pts.length - 1];
          assert.ok(Math.abs(dist(end, w) - w.r) < 3, `${e.key} ends at the vertex where it was dropped`);
        }
      }));
  }

  // A finger's moves go to the element it touched, which is drawn apart once
  // the drag starts: the drag has to follow it there.
  test('a finger drags a vertex as the mouse does, and nothing stays apart once it lifts', () =>
    withPage(TWELVE, async (page, context) => {
      const o = await origin(page);
      const v = centreOf(await read(page, 1), '2');
      const cdp = await context.newCDPSession(page);
      const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: o.x + x, y: o.y + y, id: 1 }] });
      await touch('touchStart', v.x, v.y);
      for (let i = 1; i <= 6; i++) await touch('touchMove', v.x + 6 * i, v.y + 4 * i);
      await touch('touchEnd');
      await page.waitForFunction(() => !document.querySelector('#lifted [data-vertex]'));
      const w = centreOf(await read(page, 1), '2');
      assert.ok(Math.abs(w.x - v.x - 36) < 1.5 && Math.abs(w.y - v.y - 24) < 1.5, `vertex 2 follows the finger (${w.x - v.x}, ${w.y - v.y})`);
    }, { hasTouch: true }));

  test('stepping back and forth draws fewer records but moves no vertex', () =>
    withPage(SQUARE, async (page) => {
      const at = async () => (await read(page, 1)).vertices.map((v) => [v.id, Math.round(v.x), Math.round(v.y)]);
      const records = async () => (await read(page, 1)).edges.map((e) => `${e.record}:${e.key}:${e.label}`);
      const all = await at(), drawn = await records();
      for (const [step, count] of [['1', 1], ['3', 3], ['2', 2], ['4', 4]]) {
        await page.locator('#step').fill(step);
        assert.deepEqual(await records(), drawn.slice(0, count), `records at step ${step}`);
        assert.deepEqual(await at(), all, `vertices at step ${step}`);
      }
    }));

  test('keyboard: arrows go from vertex to vertex that way, each named with its records; Shift and an arrow moves it', () =>
    withPage(SQUARE, async (page) => {
      const active = () => page.evaluate(() => document.activeElement.dataset.vertex ?? document.activeElement.id);
      const s = await read(page);
      const byX = [...s.vertices].sort((a, b) => a.x - b.x);
      await page.focus('#drawing');
      await page.keyboard.press('End');
      assert.equal(await active(), '3');
      await page.keyboard.press('Home');
      assert.equal(await active(), '0');
      await page.focus(`[data-vertex="${byX[0].id}"]`);
      const visited = [byX[0].id], names = new Set();
      for (let i = 0; i < 5; i++) {
        names.add(await page.evaluate(() => document.activeElement.getAttribute('aria-label')));
        await page.keyboard.press('ArrowRight');
        if (await active() === visited.at(-1)) break;
        visited.push(await active());
      }
      const xs = visited.map((id) => centreOf(s, id).x);
      assert.ok(xs.every((x, k) => k === 0 || x > xs[k - 1]), `ArrowRight goes right: ${visited}`);
      assert.equal(visited.at(-1), byX.at(-1).id, 'and stops at the rightmost vertex');
      assert.ok([...names].every((n) => /^vertex \d, 2 records on its list$/.test(n)), [...names].join('; '));
      await page.focus('[data-vertex="2"]');
      const was = centreOf(await read(page), '2');
      await page.keyboard.press('Shift+ArrowRight');
      await page.keyboard.press('Shift+ArrowRight');
      await page.keyboard.press('Shift+ArrowUp');
      await settled(page);
      const now = centreOf(await read(page), '2');
      assert.equal(await active(), '2');
      assert.ok(Math.abs(now.x - was.x - 20) < 1.5 && Math.abs(now.y - was.y + 10) < 1.5, 'Shift and the arrows move the vertex by 10 px');
    }));
});
