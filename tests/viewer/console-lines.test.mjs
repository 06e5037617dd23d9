// Browser tests of very long lines in the console's output pane: a line of
// megabytes of spaces, of tabs, of accented or wide characters, or one
// long number, typed as the answer to the program's first question. Each is
// shown, its end can be scrolled into view, and the pane is never left
// empty while scrolling through it. Every page is checked for errors and
// requests. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/console-lines.test.mjs
// Exits 77 (skipped) when EWG_PROGRAM is unset or Chromium or
// playwright-core is missing.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';

const env = await prerequisitesOrSkip('to run in the console');
const withPage = usePages(env, { width: 1400, height: 850 });
const HANG_MS = 10000;    // ten times the second a line of 5 MB may take to be shown
const PROMPT = 'How many nodes do you want in your graph(ex: 2)? ';

/** Waits until the program waits for input or has ended, nothing queued. */
const settled = (page, timeout = 60000) =>
  page.waitForSelector('#console:is([data-state="waiting"], [data-state="ended"])', { timeout });

// ---- what the pane draws ----------------------------------------------------
// Every page gets a context of its own (one that hangs is not handed to the
// next test) and two probes that look only at the text drawn and where,
// not at how the pane is made:
//   visibleText()      the text drawn wholly inside the pane's visible area
//                      (not cut off at its bottom or its right), in order
//   emptiestStretch()  the tallest stretch of that area (short of the end of
//                      the scroll range) with no text drawn in it, in rows
const PROBES = {
  init: () => {
    const pane = () => document.getElementById('console-output');
    const area = () => {
      const box = pane().getBoundingClientRect();
      const top = box.top + pane().clientTop, left = box.left + pane().clientLeft;
      return { top, bottom: top + Math.min(pane().clientHeight, pane().scrollHeight - pane().scrollTop),
               left, right: left + pane().clientWidth };
    };
    // Each text node of the pane with the boxes its text is drawn in.
    const texts = () => {
      const out = [], range = document.createRange();
      const walker = document.createTreeWalker(pane(), NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        range.selectNodeContents(node);
        out.push({ node, rects: [...range.getClientRects()] });
      }
      return out;
    };
    window.visibleText = () => {
      const { top, bottom, left, right } = area();
      const inside = (r) => r.top >= top - 0.5 && r.bottom <= bottom + 0.5 && r.left >= left - 0.5 && r.right <= right + 0.5;
      const range = document.createRange();
      let text = '';
      for (const { node, rects } of texts()) {
        if (rects.length && rects.every(inside)) text += node.data;
        else if (rects.some((r) => r.bottom > top && r.top < bottom)) {
          for (let i = 0; i < node.length; i++) {   // partly in view: character by character
            range.setStart(node, i);
            range.setEnd(node, i + 1);
            if ([...range.getClientRects()].some(inside)) text += node.data[i];
          }
        }
      }
      return text;
    };
    window.emptiestStretch = () => {
      const { top, bottom } = area();
      const rects = texts().flatMap((t) => t.rects).filter((r) => r.bottom > top && r.top < bottom)
        .sort((a, b) => a.top - b.top);
      let reached = top, widest = 0;
      for (const r of rects) {
        widest = Math.max(widest, r.top - reached);
        reached = Math.max(reached, r.bottom);
      }
      return Math.max(widest, bottom - reached) / parseFloat(getComputedStyle(pane()).lineHeight);
    };
  },
};

/** Scrolls the pane to y (Infinity: its end) and waits for the frame after the one that redraws it. */
const scrollTo = (page, y) => page.evaluate((y) => new Promise((resolve) => {
  const pane = document.getElementById('console-output');
  pane.scrollTop = Math.min(y, pane.scrollHeight);
  requestAnimationFrame(() => requestAnimationFrame(resolve));
}), y);

/** Scroll positions from the top to the end of the pane's range, half a view apart, or `most` spread evenly. */
const sweep = (page, most) => page.evaluate((most) => {
  const pane = document.getElementById('console-output');
  const range = pane.scrollHeight - pane.clientHeight, step = pane.clientHeight / 2;
  const count = Math.max(1, Math.min(most, Math.ceil(range / step)));
  return Array.from({ length: count + 1 }, (_, k) => Math.round((k * range) / count));
}, most);

// ---- the lines --------------------------------------------------------------

// Each typed at the first question, after a refused count (-3), so the
// program answers with two short rows and the end of the pane's scroll
// range shows the end of the line.
const digits = (length) => {
  let text = '';
  for (let k = 1; text.length < length; k++) text += k;
  return text.slice(0, length);
};
const LINES = [
  ['5 MB of spaces, then x', `-3${' '.repeat(5 << 20)}x`],
  ['3,000 tabs, then text', `-3${'\t'.repeat(3000)}then text`],
  ['3,000 é', `-3 ${'\u00e9'.repeat(3000)} end`],
  ['3,000 一', `-3 ${'\u4e00'.repeat(3000)} end`],
  ['one long number, 5 MB of digits', `-${digits(5 << 20)}`],
];

describe('a very long line typed into the console', () => {
  for (const [name, line] of LINES) {
    test(`${name}: is shown, its end can be scrolled to, and the pane is never empty on the way`, () =>
      withPage('', async (page) => {
        await settled(page);
        await page.$eval('#console-input', (field, line) => { field.value = line; }, line);
        const tail = line.slice(-12);
        await page.press('#console-input', 'Enter', { timeout: HANG_MS });
        // Shown: the pane follows the output to its end, where the line ends.
        await page.waitForFunction((tail) => window.visibleText().includes(tail), tail, { timeout: HANG_MS, polling: 'raf' });
        await settled(page, HANG_MS);

        for (const y of await sweep(page, 60)) {
          await scrollTo(page, y);
          const empty = await page.evaluate(() => window.emptiestStretch());
          assert.ok(empty < 0.5, `${empty.toFixed(1)} rows of the pane empty, scrolled to ${y} px`);
        }
        // Its start is drawn at the top, after the question,
        await scrollTo(page, 0);
        const start = await page.evaluate(() => window.visibleText());
        assert.ok(start.includes(PROMPT + line.slice(0, 40)), `at the top: ${JSON.stringify(start.slice(0, 300))}`);
        // and its end at the end of the scroll range, after scrolling through it.
        await scrollTo(page, Infinity);
        const end = await page.evaluate(() => window.visibleText());
        assert.ok(end.includes(tail), `at the end: ${JSON.stringify(end.slice(-300))}`);
      }, PROBES));
  }
});
