// Browser tests of the page at first contact, at the sizes students,
// teachers and phones bring, light and dark: the way in (the console's
// input has the focus, its prompt is in the first screen, the message says
// what to do, Try an example types a session as a person would), the
// console as a terminal (the input line after the last prompt, rows broken
// only at blanks, enough rows to read, Enlarge), the drawing's room once a
// graph is shown, and the phone (its keyboard open, one finger scrolling
// the page over the drawing, two zooming it). Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/first-screen.test.mjs
// Exits 77 (skipped) when EWG_PROGRAM is unset or Chromium or
// playwright-core is missing.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { consoleSettled as settled, paste } from './typing.mjs';
import { PROGRAM, masked } from '../model/native.mjs';
import { EXAMPLE_LINES } from '../../viewer/src/model/console-example.js';

const env = await prerequisitesOrSkip('to run in the console');
const withPage = usePages(env, { width: 1400, height: 850 });

const DESKTOPS = [[1400, 850], [1280, 720], [1024, 768]];
const PHONE = { width: 390, height: 844 };
const SCHEMES = ['light', 'dark'];
const options = ([width, height], colorScheme) => {
  const phone = width < 500;
  return { viewport: { width, height }, colorScheme, hasTouch: phone, isMobile: phone };
};
// 6 vertices, 11 edges: each edge prints 6 + 6 lines.
const SESSION = ['6', 'n', '0 1 5', '1 2 7', '2 0 3', '3 4 1', '4 5 2', '5 3 9', '0 3 4', '1 4 6', '2 5 8', '0 5 1', '1 3 2'];

/** Pastes lines into the console's input line, as a clipboard paste does, and waits for the program. */
async function pasteLines(page, lines) {
  await paste(page, lines.map((l) => `${l}\n`).join(''));
  await settled(page);
  await page.waitForSelector('#drawing[data-settled]', { state: 'attached', timeout: 60000 });
}
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// Where the console's parts are (viewport px): its output pane, the input
// line, the last row drawn and where its text ends, the rows it has room
// for, and the drawing's box.
const consoleAt = (page) => page.evaluate(() => {
  const box = (el) => el.getBoundingClientRect().toJSON();
  const pane = document.getElementById('console-output'), field = document.getElementById('console-input');
  const rows = [...pane.querySelectorAll('.console-row')], last = rows.at(-1);
  const range = document.createRange();
  range.selectNodeContents(last);
  const text = [...range.getClientRects()];
  const rowHeight = last.getBoundingClientRect().height;
  return {
    pane: box(pane), field: box(field), last: box(last), lastText: last.textContent,
    textRight: text.length ? Math.max(...text.map((r) => r.right)) : box(last).left,
    rows: Math.floor(pane.clientHeight / rowHeight), rowHeight,
    canvas: box(document.getElementById('canvas')), focus: document.activeElement?.id,
    view: { width: innerWidth, height: innerHeight }, scrollY,
  };
});
const inView = (r, view) => r.top >= -0.5 && r.bottom <= view.height + 0.5 && r.left >= -0.5 && r.right <= view.width + 0.5;

describe('the way in', { concurrency: 3 }, () => {
  for (const size of [[1400, 850], [1024, 768], [PHONE.width, PHONE.height]]) {
    for (const scheme of SCHEMES) {
      test(`${size.join('x')} ${scheme}: no graph, the input has the focus after the prompt, in the first screen`, () =>
        withPage('', async (page) => {
          await settled(page);
          await frames(page);
          const at = await consoleAt(page);
          assert.equal(at.focus, 'console-input');
          assert.equal(at.scrollY, 0);
          assert.match(await page.textContent('#console-output'), /How many nodes do you want in your graph\(ex: 2\)\? $/);
          assert.ok(inView(at.last, at.view) && inView(at.field, at.view), `prompt ${JSON.stringify(at.last)}, input ${JSON.stringify(at.field)}`);
          // On the prompt's row, right after its text.
          assert.ok(Math.abs(at.field.top - at.last.top) < 1, `input at ${at.field.top}, prompt row at ${at.last.top}`);
          assert.ok(at.field.left >= at.textRight - 0.5 && at.field.left <= at.textRight + at.rowHeight, `input from ${at.field.left}, text to ${at.textRight}`);
          assert.match(await page.textContent('#message'), /type one into the program, or paste a link/);
          // What is typed goes to the program: it answers with its next question.
          await page.keyboard.type('3');
          await page.keyboard.press('Enter');
          await page.waitForFunction(() => /directed or undirected/.test(document.getElementById('console-output').textContent));
        }, options(size, scheme)));
    }
  }

  test('Try an example types a session key by key, each line once asked, a refusal and a stub among its records', () =>
    withPage('', async (page) => {
      await settled(page);
      // What the input line holds, sampled every frame while the example plays.
      await page.evaluate(() => {
        window.__seen = new Set();
        const field = document.getElementById('console-input');
        const look = () => { window.__seen.add(field.value); requestAnimationFrame(look); };
        look();
      });
      await page.fill('#console-input', '7');   // typed by hand before: the example starts afresh
      await page.click('#example');
      await page.waitForFunction((n) => document.querySelectorAll('#edges [data-record]').length === n,
                                 EXAMPLE_LINES.length - 2, { timeout: 60000 });
      await page.waitForSelector('#console[data-state="waiting"]:not([aria-busy])');
      await page.waitForFunction(() => !document.getElementById('example').hasAttribute('aria-busy'));
      const seen = await page.evaluate(() => [...window.__seen]);
      for (const line of EXAMPLE_LINES.filter((l) => l.length > 1)) {
        assert.ok(seen.includes(line.slice(0, -1)), `"${line}" was not seen being typed: ${JSON.stringify(seen)}`);
      }
      // As the native program answers the same lines, each typed at its prompt.
      const [file] = await Promise.all([page.waitForEvent('download'), page.click('#console-save')]);
      const input = EXAMPLE_LINES.map((l) => `${l}\n`).join('');
      const native = spawnSync(PROGRAM, [], { input }).stdout.toString().replace(/\nDONE\n$/, '');
      assert.equal(masked(readFileSync(await file.path(), 'utf8')), masked(native));
      const states = await page.evaluate(() => [...document.querySelectorAll('#edges [data-record]')]
        .map((e) => (e.classList.contains('stub') ? 'stub' : e.dataset.state)));
      assert.deepEqual(states.filter((s) => s !== 'linked').sort(), ['refused', 'stub']);
      assert.match(await page.textContent('#summary'), /^Undirected graph: 4 vertices, 6 edges/);
    }, { acceptDownloads: true }));

  test('a key pressed while the example plays stops it where it is', () =>
    withPage('', async (page) => {
      await page.clock.install();   // the example's pauses pass only as the test lets the clock run
      await settled(page);
      const records = () => page.$$eval('#edges [data-record]', (e) => e.length);
      await page.click('#example');
      while (await records() < 1) await page.clock.runFor(100);
      await page.focus('#console-input');
      await page.keyboard.press('End');
      assert.equal(await page.getAttribute('#example', 'aria-busy'), null);
      const typed = await records(), line = await page.inputValue('#console-input');
      await page.clock.runFor(60000);   // longer than the whole example takes
      assert.deepEqual([await records(), await page.inputValue('#console-input')], [typed, line]);
    }, {}));
});

describe('the console reads like a terminal', { concurrency: 3 }, () => {
  // Rows of the output pane that split a word: a row that ends inside a word
  // the next row of its line goes on with, though the row has a blank to
  // break at. And rows the browser drew on more than one line.
  const splits = (page) => page.evaluate(() => {
    const out = [], range = document.createRange();
    for (const line of document.querySelectorAll('#console-output .console-line')) {
      const rows = [...line.children];
      rows.forEach((row, k) => {
        range.selectNodeContents(row);
        const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
        if (tops.size > 1) out.push(`drawn on ${tops.size} lines: ${row.textContent}`);
        const next = rows[k + 1]?.textContent;
        if (next && /\S$/.test(row.textContent) && /^\S/.test(next) && /[ \t]\S/.test(row.textContent)) {
          out.push(`${row.textContent}|${next}`);
        }
      });
    }
    return out;
  });

  for (const size of [...DESKTOPS, [PHONE.width, PHONE.height]]) {
    for (const scheme of SCHEMES) {
      test(`${size.join('x')} ${scheme}: words whole, the input after the last prompt, rows enough, the drawing half the height`, () =>
        withPage('', async (page) => {
          await settled(page);
          await pasteLines(page, SESSION);
          await frames(page);
          const at = await consoleAt(page);
          assert.match(at.lastText, /then return\): $/);
          assert.ok(Math.abs(at.field.top - at.last.top) < 1 && at.field.left >= at.textRight - 0.5, `input ${JSON.stringify(at.field)}, last row ${JSON.stringify(at.last)} to ${at.textRight}`);
          assert.deepEqual(await splits(page), []);
          // Scrolled up, the rows there keep their words too.
          await page.$eval('#console-output', (pane) => { pane.scrollTop = pane.scrollHeight / 3; });
          await frames(page);
          assert.deepEqual(await splits(page), []);
          const phone = size[0] < 500;
          assert.ok(at.rows >= (phone ? 8 : size[0] >= 1400 ? 15 : 10), `${at.rows} rows of output in view`);
          if (!phone) assert.ok(at.canvas.height >= size[1] / 2, `the drawing is ${at.canvas.height} px of ${size[1]}`);
          else assert.ok(at.canvas.height >= 300, `the drawing is ${at.canvas.height} px`);
          // The side panel keeps its place: its listing is there to be scrolled to, and seen.
          const listing = await page.evaluate(() => {
            const el = document.getElementById('adjacency');
            el.scrollIntoView({ block: 'center' });
            const r = el.getBoundingClientRect();
            return document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)?.closest('#adjacency') !== null;
          });
          assert.ok(listing, 'the adjacency listing is reached');
        }, options(size, scheme)));
    }
  }

  test('Enlarge fills the window with the drawing, or the console, and the button or Esc puts it back', () =>
    withPage('', async (page) => {
      await settled(page);
      await pasteLines(page, SESSION.slice(0, 4));
      const box = (id) => page.evaluate((id) => document.getElementById(id).getBoundingClientRect().toJSON(), id);
      const fills = (r) => r.left <= 0.5 && r.top <= 0.5 && r.right >= 1399.5 && r.bottom >= 849.5;
      for (const [button, part, how] of [['#enlarge', 'picture', 'Escape'], ['#enlarge', 'picture', 'button'],
                                         ['#console-enlarge', 'console-region', 'Escape'], ['#console-enlarge', 'console-region', 'button']]) {
        const before = await box(part);
        await page.click(button);
        assert.ok(fills(await box(part)), `${part} after ${button}: ${JSON.stringify(await box(part))}`);
        assert.equal(await page.getAttribute(button, 'aria-pressed'), 'true');
        if (part === 'picture') {
          await page.waitForFunction(() => document.getElementById('canvas').clientHeight > 700);
          assert.ok(await page.evaluate(() => document.querySelectorAll('#vertices [data-vertex]').length === 6));
        } else assert.equal(await page.evaluate(() => document.activeElement.id), 'console-input', 'ready for typing');
        if (how === 'Escape') await page.keyboard.press('Escape'); else await page.click(button);
        assert.deepEqual(await box(part), before, `${part} back in its place (${how})`);
        assert.equal(await page.getAttribute(button, 'aria-pressed'), 'false');
      }
    }));
});

describe('the phone', () => {
  // The parts in view with the keyboard open: what of the drawing, the input line, the last row.
  const keyboardOpen = async (page) => {
    await page.focus('#console-input');
    await page.setViewportSize({ width: 390, height: 450 });
    await page.waitForFunction(() => innerHeight === 450);
    await frames(page);
    return page.evaluate(() => {
      const box = (el) => el.getBoundingClientRect();
      const canvas = box(document.getElementById('canvas')), field = box(document.getElementById('console-input'));
      const last = box([...document.querySelectorAll('#console-output .console-row')].at(-1));
      const hit = document.elementFromPoint(field.left + 4, (field.top + field.bottom) / 2);
      return { drawing: Math.min(canvas.bottom, innerHeight) - Math.max(canvas.top, 0),
               field: field.top >= 0 && field.bottom <= innerHeight, last: last.top >= 0 && last.bottom <= innerHeight,
               hit: hit?.id, focus: document.activeElement.id };
    });
  };

  for (const scheme of SCHEMES) {
    test(`${scheme}: with the keyboard open, the drawing, the input line and the last row are in view, nothing over them`, () =>
      withPage('', async (page) => {
        await settled(page);
        await pasteLines(page, SESSION);
        const typed = await keyboardOpen(page);
        assert.deepEqual({ ...typed, drawing: typed.drawing >= 150 },
                         { drawing: true, field: true, last: true, hit: 'console-input', focus: 'console-input' }, `${typed.drawing} px of drawing`);
        // With a run shown, whose step control stays at the foot of the screen, and the steps scrolled past.
        await page.setViewportSize(PHONE);
        await page.click('#algorithm-run');
        await page.evaluate(() => document.getElementById('store').scrollIntoView());
        const run = await keyboardOpen(page);
        assert.deepEqual({ ...run, drawing: run.drawing >= 150 },
                         { drawing: true, field: true, last: true, hit: 'console-input', focus: 'console-input' }, `${run.drawing} px of drawing`);
      }, { ...options([PHONE.width, PHONE.height], scheme) }));
  }

  test('one finger over the drawing scrolls the page, two pan and zoom it, a tap still highlights', () =>
    withPage('', async (page, context) => {
      await settled(page);
      await pasteLines(page, SESSION);
      await page.evaluate(() => document.activeElement.blur());
      const cdp = await context.newCDPSession(page);
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
      const state = () => page.evaluate(() => ({ y: scrollY, transform: document.getElementById('viewport').getAttribute('transform') }));
      const canvas = await page.locator('#canvas').boundingBox();
      const x = canvas.x + 20, y = canvas.y + canvas.height - 30;   // a corner of the drawing, away from the vertices
      const before = await state();
      await touch('touchStart', [[x, y]]);
      for (let k = 1; k <= 10; k++) await touch('touchMove', [[x, y - 15 * k]]);
      await touch('touchEnd', []);
      await page.waitForFunction((y) => scrollY > y, before.y);
      // (once the page has come to rest: the same place for ten frames)
      await page.evaluate(() => new Promise((resolve) => {
        let last = -1, same = 0;
        const look = () => { same = scrollY === last ? same + 1 : 0; last = scrollY; if (same >= 10) resolve(); else requestAnimationFrame(look); };
        look();
      }));
      const swiped = await state();
      assert.equal(swiped.transform, before.transform, 'the drawing stays as it was');

      const mid = await page.locator('#canvas').boundingBox();
      const cx = mid.x + mid.width / 2, cy = Math.max(mid.y, 0) + 80;
      await touch('touchStart', [[cx - 20, cy], [cx + 20, cy]]);
      for (let k = 1; k <= 10; k++) await touch('touchMove', [[cx - 20 - 6 * k, cy], [cx + 20 + 6 * k, cy]]);
      await touch('touchEnd', []);
      await page.waitForFunction((t) => document.getElementById('viewport').getAttribute('transform') !== t, swiped.transform);
      const scale = (t) => Number(/scale\(([\d.]+)\)/.exec(t)[1]);
      assert.ok(scale((await state()).transform) > scale(swiped.transform), 'spread apart, two fingers zoom in');
      assert.deepEqual([(await state()).y, await page.evaluate(() => visualViewport.scale)], [swiped.y, 1], 'the drawing, not the page');

      await page.click('#fit');
      await page.locator('#canvas').scrollIntoViewIfNeeded();
      const v = await page.locator('#vertices [data-vertex="1"]').boundingBox();
      await page.touchscreen.tap(v.x + v.width / 2, v.y + v.height / 2);
      assert.match(await page.textContent('#tip'), /^vertex 1\b/);
      assert.ok(await page.evaluate(() => document.querySelectorAll('#edges [data-record].incident').length > 0), 'its records lit');
    }, options([PHONE.width, PHONE.height], 'light')));
});
