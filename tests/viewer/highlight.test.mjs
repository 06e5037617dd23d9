// The highlight and the full text of vertices and records.
// Run: node tests/viewer/highlight.test.mjs (exits 77, skipped, without Chromium
// or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { read, PARALLEL, SQUARE, centreOf, origin, gestureOver } from './drawing.mjs';

const env = await prerequisitesOrSkip();
const withPage = usePages(env, { width: 1280, height: 900 });

describe('highlight and full text', { concurrency: PARALLEL }, () => {
  // The marks on the drawn records (paths and labels), by record number,
  // whether the drawing dims the rest, how many copies of records lie above
  // the veil, the ids of the vertices copied there (those the marked records
  // meet, which stay bright), and whether any copy could be taken for a
  // record or a vertex.
  const classes = (page) => page.evaluate(() => ({
    marks: [...document.querySelectorAll('#drawing [data-record]')]
      .map((e) => `${e.dataset.record}:${e.tagName}:${e.classList.contains('incident') ? 'incident' : ''}`).sort(),
    dimming: document.getElementById('drawing').classList.contains('dimming'),
    copies: document.querySelectorAll('#highlight > *').length,
    ends: [...document.querySelectorAll('#highlight-ends .vertex-id')].map((t) => t.textContent).sort(),
    hooksAbove: document.querySelectorAll('#above [data-record], #above [data-vertex], #above [data-edge]').length,
  }));
  const marks = (records, incident, ends = []) => ({
    marks: records.flatMap((i) => ['path', 'text'].map((t) => `${i}:${t}:${incident.includes(i) ? 'incident' : ''}`)).sort(),
    dimming: incident.length > 0,
    copies: 2 * incident.length,
    ends,
    hooksAbove: 0,
  });

  test('hovering or focusing a vertex marks its records and dims the rest; leaving clears it', () =>
    withPage(SQUARE, async (page) => {
      const o = await origin(page);
      // Typed order: 0-3 is record 1, 0-1 is 2, 1-2 is 3, 2-3 is 4.
      const v = centreOf(await read(page), '0');
      await page.mouse.move(o.x + v.x, o.y + v.y);
      assert.deepEqual(await classes(page), marks(['1', '2', '3', '4'], ['1', '2'], ['0', '1', '3']));
      await page.mouse.move(o.x + 2, o.y + 2);
      assert.deepEqual(await classes(page), marks(['1', '2', '3', '4'], []));
      await page.focus('[data-vertex="2"]');
      assert.deepEqual(await classes(page), marks(['1', '2', '3', '4'], ['3', '4'], ['1', '2', '3']));
    }));

  test('a step that takes the hovered record away takes its highlight too; one that keeps it keeps it', () =>
    withPage(SQUARE, async (page) => {
      const o = await origin(page);
      const at = (await read(page)).edges.find((x) => x.record === '4').labelAt;
      await page.mouse.move(o.x + at.x, o.y + at.y);
      assert.deepEqual(await classes(page), marks(['1', '2', '3', '4'], ['4'], ['2', '3']));
      await page.keyboard.press('ArrowLeft');   // back to step 3: record 4 is gone
      assert.deepEqual(await classes(page), marks(['1', '2', '3'], []));
      const v = centreOf(await read(page), '0');
      await page.mouse.move(o.x + v.x, o.y + v.y);
      await page.keyboard.press('ArrowRight');   // record 4 comes back, vertex 0's records stay marked
      assert.deepEqual(await classes(page), marks(['1', '2', '3', '4'], ['1', '2'], ['0', '1', '3']));
    }));

  // The copies are drawn in an <svg> of their own over the drawing, so that
  // a highlight never has the drawing painted again: they must lie exactly
  // where what they copy is drawn, however it is zoomed or panned, and the
  // drawing itself holds nothing of the highlight.
  test('the copies lie over what they copy, zoomed and panned, in a layer apart from the drawing', () =>
    withPage('?d&w&graph=4,2,3,10,1,2,7,0,1,5,0,3,2', async (page) => {
      const o = await origin(page);
      // (Centres: a label's copy is bold, so a little wider.)
      const apart = (a, b) => Math.hypot(a.x + a.width / 2 - b.x - b.width / 2, a.y + a.height / 2 - b.y - b.height / 2);
      const offsets = () => page.evaluate(() => {
        const rect = (e) => e.getBoundingClientRect().toJSON();
        const copies = [...document.querySelectorAll('#highlight > *')];
        const originals = [...document.querySelectorAll('#drawing #edges [data-record].incident, #drawing #labels [data-record].incident')];
        return { copies: copies.map(rect), originals: originals.map(rect), circles: [...document.querySelectorAll('#highlight-ends circle')].map(rect),
                 inDrawing: document.querySelectorAll('#drawing #dim, #drawing #highlight, #drawing #highlight-ends').length };
      });
      const transform = () => page.getAttribute('#viewport', 'transform');
      for (const move of [null, 'zoom', 'pan']) {
        const was = await transform();
        if (move === 'zoom') {   // (around vertex 1, which stays in view)
          const v = centreOf(await read(page), '1');
          await page.mouse.move(o.x + v.x, o.y + v.y); await page.mouse.wheel(0, -300);
        }
        if (move === 'pan') {
          await page.mouse.move(o.x + 5, o.y + 5); await page.mouse.down();
          await page.mouse.move(o.x + 65, o.y + 45, { steps: 4 }); await page.mouse.up();
        }
        // (The gesture over: #viewport has the new transform, and the drawing none of its own.)
        if (move) await page.waitForFunction((was) => document.getElementById('viewport').getAttribute('transform') !== was &&
          !document.getElementById('drawing').style.transform, was);
        await gestureOver(page);
        const v = centreOf(await read(page), '1');
        await page.mouse.move(o.x + v.x, o.y + v.y);
        const s = await offsets();
        assert.equal(s.inDrawing, 0, 'nothing of the highlight inside the drawing');
        assert.deepEqual([s.copies.length, s.circles.length], [4, 3], `${move}: a copy of each marked path and label, and of the three vertices they meet`);
        assert.equal(s.originals.length, 4);
        const vertex = await page.locator('#drawing [data-vertex="1"]').evaluate((e) => e.getBoundingClientRect().toJSON());
        assert.ok(s.circles.some((c) => apart(c, vertex) < 0.5), `${move}: vertex 1's copy over it`);
        for (const r of s.originals) assert.ok(s.copies.some((c) => apart(c, r) < 0.5), `${move}: a copy over ${JSON.stringify(r)}`);
        await page.mouse.move(o.x + 2, o.y + 2);
      }
    }));

  test('hovering a record shows its full text, and marks it', () =>
    withPage('?d&w&graph=5,3,4,1e+06,0,1,2', async (page) => {
      const o = await origin(page);
      const e = (await read(page)).edges.find((x) => x.key === '3,4,1e+06');
      await page.mouse.move(o.x + e.labelAt.x, o.y + e.labelAt.y);
      assert.equal(await page.locator('#tip').textContent(), '3 \u2192 4, weight 1e+06');
      assert.ok(await page.locator('#tip').isVisible());
      assert.deepEqual(await classes(page), marks(['1', '2'], ['2'], ['3', '4']));
    }));
});
