// The printed page: the title, the drawing as framed on screen and scaled
// to the paper, its legend and both listings, in the light colours in
// either scheme; no controls; no listing line or entry split, nor an entry
// printed over the one before it. At 1400x850
// and 390x844. Run: node tests/viewer/print.test.mjs (exits 77, skipped,
// without Chromium or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { STATES } from './drawing.mjs';

const env = await prerequisitesOrSkip();

// What is printed, read with the print style on: which parts show, the
// drawing's frame, the listings' breaks, and the colours.
const printed = (page) => page.evaluate(() => {
  const shows = (id) => { const el = document.getElementById(id); return el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden'; };
  const ids = ['summary', 'canvas', 'legend', 'adjacency', 'all-edges', 'paste', 'tools', 'steps', 'console-region',
               'memory', 'memory-tools', 'export-input'];
  const drawing = document.getElementById('drawing'), box = drawing.getBoundingClientRect();
  const style = (sel) => getComputedStyle(document.querySelector(sel));
  return {
    shown: Object.fromEntries(ids.map((id) => [id, shows(id)])),
    headings: [...document.querySelectorAll('#store h2')].filter((h) => h.getClientRects().length).map((h) => h.textContent),
    viewBox: drawing.getAttribute('viewBox'), width: box.width, height: box.height, page: document.documentElement.clientWidth,
    listing: { maxHeight: style('.listing').maxHeight, overflow: style('.listing').overflowY, wrap: style('.listing').whiteSpace },
    breaks: [style('.listing .line').breakInside, style('.listing .entry').breakInside],
    // Entries drawn over the one before them on their row, or out of their line (each entry's text, from a Range).
    overlaps: [...document.querySelectorAll('.listing .line')].flatMap((line) => {
      const boxes = [...line.querySelectorAll('.entry')].map((e) => { const r = document.createRange(); r.selectNodeContents(e); return r.getBoundingClientRect(); });
      const left = line.getBoundingClientRect().left;
      return boxes.filter((b, k) => b.left < left - 0.5 || (k && Math.abs(b.top - boxes[k - 1].top) < 1 && b.left < boxes[k - 1].right - 0.5))
        .map(() => line.textContent.trim());
    }),
    colours: [style('body').color, style('body').backgroundColor, style('#canvas').backgroundColor],
  };
});
const LIGHT = ['rgb(29, 39, 51)', 'rgb(255, 255, 255)', 'rgb(255, 255, 255)'];   // style.css's light --fg, --bg

for (const [name, viewport] of [['desktop', { width: 1400, height: 850 }], ['phone', { width: 390, height: 844 }]]) {
  const withPage = usePages(env, viewport);
  describe(`printed (${name})`, () => {
    for (const colorScheme of ['light', 'dark']) {
      test(`title, drawing, legend and listings, no controls, entries whole, light colours (${colorScheme})`, () =>
        withPage(STATES, async (page) => {
          const screen = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.clientWidth, c.clientHeight]; });
          await page.emulateMedia({ media: 'print' });
          await page.evaluate(() => dispatchEvent(new Event('beforeprint')));   // (as printing does; emulating the medium does not)
          const p = await printed(page);
          assert.deepEqual(p.shown, { summary: true, canvas: true, legend: true, adjacency: true, 'all-edges': true, paste: false,
                                      tools: false, steps: false, 'console-region': false, memory: false, 'memory-tools': false,
                                      'export-input': false });
          assert.deepEqual(p.headings, ['Adjacency lists', 'All edges, newest first']);
          // Framed as on screen, as wide as the page, as high as that frame is for that width.
          assert.equal(p.viewBox, `0 0 ${screen[0]} ${screen[1]}`);
          assert.ok(p.page - p.width >= 0 && p.page - p.width <= 2, `${p.width} px wide on a ${p.page} px page`);   // (inside its border)
          assert.ok(Math.abs(p.height - p.width * screen[1] / screen[0]) < 2 || p.height < p.width * screen[1] / screen[0],
                    `${p.width}x${p.height} for a ${screen} frame`);
          assert.deepEqual(p.listing, { maxHeight: 'none', overflow: 'visible', wrap: 'pre-wrap' });
          assert.deepEqual(p.breaks, ['avoid', 'avoid']);
          assert.deepEqual(p.overlaps, [], 'listing entries printed over one another');
          assert.deepEqual(p.colours, LIGHT);
          await page.evaluate(() => dispatchEvent(new Event('afterprint')));
          await page.emulateMedia({ media: 'screen' });
          assert.equal(await page.getAttribute('#drawing', 'viewBox'), null, 'back on screen, the drawing is as it was');
        }, { colorScheme }));
    }

    test('printing to PDF frames the drawing for the paper, and the page is as it was after', () =>
      withPage(STATES, async (page) => {
        await page.evaluate(() => {
          window.__framed = null;
          // (Called after the page's own, which was added first.)
          addEventListener('beforeprint', () => { window.__framed = document.getElementById('drawing').getAttribute('viewBox'); });
        });
        const pdf = await page.pdf({ format: 'A4' });
        assert.equal(pdf.subarray(0, 5).toString('latin1'), '%PDF-');
        assert.equal(await page.getAttribute('#drawing', 'viewBox'), null);
        assert.match(await page.evaluate(() => String(window.__framed)), /^0 0 \d+ \d+$/);
      }));
  });
}
