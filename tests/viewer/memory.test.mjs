// Browser tests of the memory view, at 1400 x 850 unless said: what it
// holds at each step, that it fits its panel (sessions of the real program
// at 12 vertices / 17 records, 30 / 60 and 100 / 300), that it zooms, pans
// and frames itself, that stepping brings the newest record into view,
// that a hover thickens only the arrows of what is hovered, in their own
// colours, that it is one Tab stop whose keys go from record to record,
// that every record's text is readable at Fit (also on a phone, light and
// dark) with the heads in view however it is panned, that one finger
// scrolls the page while two pinch the view, and that records typed into
// the console leave the view as opening the last link would, keeping what
// was built and the zoom chosen. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/memory.test.mjs
// Exits 77 (skipped) when EWG_PROGRAM is unset or Chromium or
// playwright-core is missing.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages, setStep, viewerUrl } from './browser.mjs';
import { consoleSettled, typeLines, paste } from './typing.mjs';
import { run, blocks, sessionInput } from '../model/native.mjs';
import { bigSessionLines } from '../model/sessions.mjs';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { layout } from '../../viewer/src/model/memory-layout.js';
import { keepsPlaces } from '../../viewer/src/model/memory-growth.js';
import { MARGIN, MAX_FIT } from '../../viewer/src/view/memory-zoom.js';

const env = await prerequisitesOrSkip('to make sessions with');
const withPage = usePages(env, { width: 1400, height: 850 });

// The link the program prints last for a session (triples oldest first).
function session(count, directed, triples) {
  const b = blocks(run(sessionInput(count, directed, triples)));
  return b[b.length - 1].query;
}

// A seeded generator (an LCG), so every run types the same triples.
function triples(n, count, seed) {
  const next = () => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
  return Array.from({ length: n }, () => [Math.floor(next() * count), Math.floor(next() * count), Math.floor(next() * 1000)]);
}

// 12 vertices, 17 records: a cycle and chords, a duplicate, one end out of
// range (drawn as a stub) and one first end out of range (refused).
const TWELVE = [[0, 1, 4], [0, 2, 7], [1, 3, 2], [2, 3, 5], [3, 4, 1], [4, 5, 8], [5, 6, 3], [6, 7, 6], [7, 8, 2],
  [8, 9, 9], [9, 10, 4], [10, 11, 5], [11, 0, 7], [0, 1, 3], [0, 3, 6], [3, 12, 2], [12, 3, 1]];
// 100 vertices, 300 records (the largest graph the view is drawn for), as bench/viewer types it.
const BIG = bigSessionLines(100, 300).slice(2, -1).map((line) => line.trim().split(' ').map(Number));
const RING30 = Array.from({ length: 60 }, (_, i) => [i % 30, (i + 1 + (i >= 30)) % 30, i]);

// The boxes of the memory view as seen: how many, how many lie wholly in
// the view's box, and the height of their text in screen pixels.
const seen = (page) => page.evaluate(() => {
  const frame = document.getElementById('memory').getBoundingClientRect();
  const boxes = [...document.querySelectorAll('#memory [data-box]')];
  const inside = (r) => r.left >= frame.left - 0.5 && r.right <= frame.right + 0.5 && r.top >= frame.top - 0.5 && r.bottom <= frame.bottom + 0.5;
  const text = boxes[0]?.querySelector('text');
  const px = text ? parseFloat(getComputedStyle(text).fontSize) * text.getScreenCTM().a : 0;
  return { boxes: boxes.length, inside: boxes.filter((b) => inside(b.querySelector('rect').getBoundingClientRect())).length,
           textPx: px, frame: { w: frame.width, h: frame.height },
           newest: [...document.querySelectorAll('#memory [data-box].newest')].map((b) => ({ key: b.dataset.key, inside: inside(b.getBoundingClientRect()) })) };
});
const scale = (page) => page.evaluate(() => document.querySelector('#memory .picture').getScreenCTM().a);

describe('what the memory view holds', () => {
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
    ['30 vertices and 60 records', '?d&w&graph=30,' + RING30.map((t) => t.join(',')).reverse().join(','),
      { heads: 30, boxes: 60, seconds: 0, nextAll: 59, nextAdj: 30, headPointers: 31 }],
  ];
  for (const [name, query, expected] of cases) {
    test(name, () => withPage(query, async (page) => assert.deepEqual(await count(page), expected)));
  }

  test('stepping back takes away the newer records and their links, and forward brings them again', () =>
    withPage('?u&w&graph=3,1,2,7,0,1,5', async (page) => {
      const nulls = () => page.evaluate(() => document.querySelectorAll('#memory .null').length);
      const atEnd = { counts: await count(page), nulls: await nulls() };
      await setStep(page, 1);
      assert.deepEqual(await count(page), { heads: 3, boxes: 2, seconds: 1, nextAll: 0, nextAdj: 0, headPointers: 3 });
      // Two boxes, each with two null fields, and adj[2], which holds nothing yet.
      assert.equal(await nulls(), 5);
      await setStep(page, 0);
      assert.deepEqual(await count(page), { heads: 3, boxes: 0, seconds: 0, nextAll: 0, nextAdj: 0, headPointers: 0 });
      assert.equal(await nulls(), 4, 'every head is null');
      await setStep(page, 2);
      assert.deepEqual({ counts: await count(page), nulls: await nulls() }, atEnd);
    }));

  test('the record of the shown step is the newest, and allEdges points at it', () =>
    withPage('?u&w&graph=3,1,2,7,0,1,5', async (page) => {
      const newest = () => page.evaluate(() => ({
        boxes: [...document.querySelectorAll('#memory .box.newest')].map((b) => b.dataset.key).sort(),
        head: document.querySelector('#memory [data-head-pointer="all"]')?.dataset.to ?? null,
      }));
      assert.deepEqual(await newest(), { boxes: ['2', "2'"], head: '2' });
      await setStep(page, 1);
      assert.deepEqual(await newest(), { boxes: ['1', "1'"], head: '1' });
      await setStep(page, 0);
      assert.deepEqual(await newest(), { boxes: [], head: null });
    }));
});

describe('the memory view fits its panel', () => {
  test('12 vertices, 17 records: every box in view at once, its text at least 8 px', () =>
    withPage(session(12, true, TWELVE), async (page) => {
      const s = await seen(page);
      console.log(`memory view 12/17: ${s.inside} of ${s.boxes} boxes in a ${Math.round(s.frame.w)} x ${Math.round(s.frame.h)} px view, text ${s.textPx.toFixed(1)} px`);
      assert.equal(s.boxes, 17);
      assert.equal(s.inside, 17);
      assert.ok(s.textPx >= 8, `text ${s.textPx} px`);
    }));

  test('30 vertices, 60 records: zoomed in and panned, Fit brings every box into view', () =>
    withPage(session(30, true, RING30), async (page) => {
      for (let i = 0; i < 3; i++) await page.click('#memory-zoom-in');
      await page.$eval('#memory', (el) => el.scrollIntoView({ block: 'center' }));   // the whole drag inside the window
      const box = await page.locator('#memory').boundingBox();
      await page.mouse.move(box.x + 100, box.y + 100);
      await page.mouse.down();
      await page.mouse.move(box.x + 300, box.y + 250, { steps: 5 });
      await page.mouse.up();
      const zoomed = await seen(page);
      assert.ok(zoomed.inside < 20, `zoomed in: ${zoomed.inside} boxes in view`);
      await page.click('#memory-fit');
      const s = await seen(page);
      console.log(`memory view 30/60 after Fit: ${s.inside} of ${s.boxes} boxes in view, text ${s.textPx.toFixed(1)} px`);
      assert.equal(s.boxes, 60);
      assert.equal(s.inside, 60);
      // Framed again, its rows set again in columns, when its box changes size.
      const columns = () => page.evaluate(() => new Set([...document.querySelectorAll('#memory .head rect')].map((r) => r.getAttribute('x'))).size);
      assert.equal(await columns(), 2);
      await page.setViewportSize({ width: 900, height: 850 });
      await page.waitForFunction(() => document.querySelector('#memory svg').clientWidth < 400);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      assert.equal((await seen(page)).inside, 60, 'all in view in a narrower box');
      assert.equal(await columns(), 1);
    }, { viewport: { width: 1400, height: 850 } }));   // a page of its own, as it resizes it

  test('100 vertices, 300 records are drawn and framed; one more vertex or record gets a sentence instead', async () => {
    const query = session(100, false, triples(300, 100, 7));
    await withPage('', async (page) => {
      await page.fill('#link', query);
      // Its boxes are drawn on the frame after the drawing (how soon: bench/viewer).
      await page.waitForFunction(() => document.querySelectorAll('#memory [data-box]').length > 300);
      const s = await seen(page);
      // A first record for every record typed, and the second records the chains hold.
      const held = await page.evaluate(() => document.querySelectorAll('#all-edges [data-record]').length +
        document.querySelectorAll('#adjacency [data-record][data-second]').length);
      assert.equal(s.boxes, held, 'a box for every record held');
      assert.equal(s.inside, s.boxes);
    });
    for (const q of ['?u&w&graph=101,0,1,5', '?d&w&graph=5,' + Array(301).fill('0,1,5').join(',')]) {
      await withPage(q, async (page) => {
        assert.equal(await page.locator('#memory svg').count(), 0);
        assert.match(await page.textContent('#memory'), /too large.*up to 100 vertices and 300 records/);
        assert.equal(await page.locator('#memory-key').isVisible(), false, 'no key to boxes that are not drawn');
        assert.ok(await page.isDisabled('#memory-fit'));
        assert.match(await page.textContent('#adjacency'), /^0->\(0,1:5\)/, 'the listings still show');
      });
    }
  });
});

describe('zoom, pan and stepping', () => {
  test('Ctrl + wheel zooms; the plain wheel scrolls the page, not the view', () =>
    withPage(session(30, true, RING30), async (page) => {
      const centre = async () => {
        const box = await page.locator('#memory').boundingBox();
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      };
      await page.locator('#memory').scrollIntoViewIfNeeded();
      await centre();
      const before = await scale(page);
      await page.mouse.wheel(0, -100);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
      assert.equal(await scale(page), before, 'the plain wheel does not zoom');
      await centre();
      await page.keyboard.down('Control');
      await page.mouse.wheel(0, -200);
      await page.keyboard.up('Control');
      await page.waitForFunction((k) => document.querySelector('#memory .picture').getScreenCTM().a > k * 1.5, before);
    }));

  test('zoomed in, stepping brings the newest record into view, with its second record when both fit', () =>
    withPage(session(30, false, RING30), async (page) => {
      // (zoomed in to a scale past 1.5, however large Fit made it)
      for (let i = 0; i < 8 && await scale(page) <= 1.5; i++) await page.click('#memory-zoom-in');
      // #1 and #1' are neighbours (rows 0 and 1); #30 is on the last row and #30' on the first.
      for (const [step, both] of [[1, true], [30, false], [45, false], [2, true], [60, false], [31, false]]) {
        await setStep(page, step);
        const { newest } = await seen(page);
        assert.deepEqual(newest.map((b) => b.key).sort(), [String(step), `${step}'`], `step ${step}: the newest boxes`);
        assert.ok(newest.find((b) => b.key === String(step)).inside, `step ${step}: ${JSON.stringify(newest)}`);
        if (both) assert.ok(newest.every((b) => b.inside), `step ${step}: ${JSON.stringify(newest)}`);
      }
      assert.ok(await scale(page) > 1.5, 'at the scale chosen');
    }));
});

describe('highlight', () => {
  // The colour and width of an unlit arrow of each kind, read before any hover.
  const plainArrows = (page) => page.evaluate(() => {
    const style = (e) => { const s = getComputedStyle(e); return { stroke: s.stroke, width: parseFloat(s.strokeWidth) }; };
    return { 'next-all': style(document.querySelector('#memory [data-next-all]:not(.newest)')),
             'next-adj': style(document.querySelector('#memory [data-next-adj]')) };
  });
  // The arrows lit now: their names, chain, colour and width, beside plain's of their kind.
  const litArrows = (page, plain) => page.evaluate((plain) => [...document.querySelectorAll('#memory .pointer.incident')].map((e) => {
    const s = getComputedStyle(e);
    return {
      id: e.dataset.from ? `${e.matches('[data-next-all]') ? 'all' : 'adj'} from ${e.dataset.from}` : `head ${e.dataset.headPointer} to ${e.dataset.to}`,
      chain: e.dataset.chain, stroke: s.stroke, width: parseFloat(s.strokeWidth),
      plain: plain?.[e.matches('[data-next-all], .all-chain') ? 'next-all' : 'next-adj'],
    };
  }).sort((a, b) => a.id.localeCompare(b.id)), plain);
  const sorted = (ids) => ids.sort((a, b) => a.localeCompare(b));
  const assertOwnColours = (arrows) => {
    for (const a of arrows) {
      assert.equal(a.stroke, a.plain.stroke, `${a.id} keeps its colour`);
      assert.ok(a.width > a.plain.width, `${a.id} is thicker`);
    }
  };
  // Undirected: 0-1 (#1), 1-2 (#2), 0-2 (#3), 2-3 (#4).
  const QUERY = '?u&w&graph=4,2,3,4,0,2,3,1,2,2,0,1,1';

  test('a record: the arrows leaving its boxes and the heads that point at it', () =>
    withPage(QUERY, async (page) => {
      const plain = await plainArrows(page);
      await page.hover('#memory [data-box][data-key="2"]');
      const arrows = await litArrows(page, plain);
      assert.deepEqual(arrows.map((a) => a.id), sorted(['adj from 2\'', 'all from 2', 'head 2 to 2\'']));
      assertOwnColours(arrows);
      await page.hover('#all-edges [data-record="1"]');
      assert.deepEqual((await litArrows(page)).map((a) => a.id), sorted(['adj from 1', 'adj from 1\'', 'head 0 to 1', 'head 1 to 1\'']));
      const heads = await page.evaluate(() => [...document.querySelectorAll('#memory .head.incident')].map((h) => h.dataset.head ?? 'all'));
      assert.deepEqual(heads.sort(), ['0', '1'], 'the heads that point at #1 and its second record');
    }));

  test('a vertex of the drawing, or a head: its chain\'s arrows only', () =>
    withPage(QUERY, async (page) => {
      const plain = await plainArrows(page);
      for (const target of ['#drawing [data-vertex="2"]', '#memory [data-head="2"]']) {
        await page.hover(target);
        const arrows = await litArrows(page, plain);
        // Vertex 2's chain: #2' (1,2), then #3' (0,2), then #4 (2,3).
        assert.deepEqual(arrows.map((a) => a.id), sorted(['adj from 2\'', 'adj from 3\'', 'head 2 to 2\'']), target);
        assertOwnColours(arrows);
        const boxes = await page.evaluate(() => [...document.querySelectorAll('#memory [data-box].incident')].map((b) => b.dataset.key));
        for (const key of ["2'", "3'", '4']) assert.ok(boxes.includes(key), `${target}: box ${key} lit`);
      }
      await page.hover('#memory [data-all-edges-head]');
      const arrows = await litArrows(page, plain);
      assert.deepEqual(arrows.map((a) => a.id), sorted(['all from 2', 'all from 3', 'all from 4', 'head all to 4']));
      assertOwnColours(arrows);
      await page.mouse.move(5, 5);
      assert.deepEqual(await litArrows(page), [], 'leaving clears it');
    }));

  test('hovering a listing entry or a box highlights the same record everywhere', () =>
    withPage('?u&w&graph=3,1,2,7,0,1,5', async (page) => {
      const lit = () => page.evaluate(() => [...document.querySelectorAll('[data-record].incident')].map((e) =>
        `${e.closest('#memory') ? 'memory' : e.closest('#drawing') ? 'drawing' : e.closest('#adjacency') ? 'adjacency' : 'other'}:${e.dataset.record}`).sort());
      await page.hover('#all-edges [data-record="2"]');
      const fromListing = await lit();
      assert.ok(fromListing.every((s) => s.endsWith(':2')), fromListing.join(' '));
      for (const where of ['memory', 'drawing', 'adjacency']) assert.ok(fromListing.includes(`${where}:2`), `${where} lit`);
      await page.hover('#memory [data-box][data-record="1"]:not([data-second])');
      const fromBox = await lit();
      assert.ok(fromBox.every((s) => s.endsWith(':1')) && fromBox.includes('adjacency:1') && fromBox.includes('drawing:1'), fromBox.join(' '));
    }));
});

describe('the keyboard', () => {
  const focused = (page) => page.evaluate(() => {
    const a = document.activeElement;
    return a.closest('#memory') ? (a.dataset.key ?? 'view') : 'outside';
  });

  test('the memory view is one Tab stop, named with what it holds, with nothing inside in the Tab order', () =>
    withPage(session(12, true, TWELVE), async (page) => {
      const view = await page.evaluate(() => {
        const svg = document.querySelector('#memory svg');
        return { role: svg.getAttribute('role'), label: svg.getAttribute('aria-label'), tabindex: svg.getAttribute('tabindex'),
                 focusable: svg.querySelectorAll('[tabindex], a, button, input').length };
      });
      assert.deepEqual([view.role, view.tabindex, view.focusable], ['group', '0', 0]);
      assert.match(view.label, /after 17 of the records typed.*12 adjacency heads, 17 records held, the longest chain 3 long, 2 on no chain/);
      await page.focus('#memory-zoom-out');
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'view', 'Tab comes to the view');
      await page.keyboard.press('ArrowDown');
      assert.equal(await focused(page), '17', 'an arrow goes to the newest record');
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'outside', 'Tab leaves it');
      await setStep(page, 3);
      assert.match(await page.getAttribute('#memory svg', 'aria-label'), /after 3 of the records typed.*3 records held, the longest chain 2 long\./);
    }));

  // Undirected: #1 0-1, #2 1-2, #3 0-2, #4 2-3. Rows: adj[0] #1 #3; adj[1] #1' #2; adj[2] #2' #3' #4; adj[3] #4'.
  test('the keys go from record to record, each highlighted where it is shown; Escape goes back to the view', () =>
    withPage('?u&w&graph=4,2,3,4,0,2,3,1,2,2,0,1,1', async (page) => {
      const lit = () => page.evaluate(() => [...new Set([...document.querySelectorAll('[data-record].incident')].map((e) => e.dataset.record))]);
      await page.focus('#memory svg');
      const path = [];
      for (const key of ['ArrowRight', 'Home', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowRight', 'End', 'ArrowDown', 'ArrowDown', 'ArrowDown']) {
        await page.keyboard.press(key);
        const at = await focused(page);
        path.push(at);
        assert.deepEqual(await lit(), [at.replace("'", '')], `${key} to ${at}: its record highlighted`);
      }
      assert.deepEqual(path, ['4', "2'", "3'", '2', '3', '3', '3', '2', "3'", "4'"]);
      assert.ok(await page.locator('#drawing [data-record="4"].incident, #highlight > *').count(), 'the drawing shows it');
      await page.keyboard.press('Escape');
      assert.equal(await focused(page), 'view');
      assert.deepEqual(await lit(), [], 'leaving the record clears its highlight');
      // A step that takes the focused record away leaves the focus on the view.
      await page.keyboard.press('ArrowDown');
      assert.equal(await focused(page), '4');
      await setStep(page, 2);
      assert.equal(await focused(page), 'view');
    }));
});

// What a reader sees of every record: its text on screen (from the
// boxes' bounding rectangles), in the view's box, at 8 px or more, and the
// heads of the rows in view inside it, in line with their rows, however
// the view is zoomed or panned sideways.
describe('readable as graphs grow', () => {
  const look = (page) => page.evaluate(() => {
    const frame = document.getElementById('memory').getBoundingClientRect();
    const within = (r) => r.left >= frame.left - 0.5 && r.right <= frame.right + 0.5 && r.top >= frame.top - 0.5 && r.bottom <= frame.bottom + 0.5;
    const fill = (e) => getComputedStyle(e).fill;
    const boxes = [...document.querySelectorAll('#memory [data-box]')].map((b) => {
      const t = b.querySelector('text'), r = t.getBoundingClientRect(), scale = r.height / t.getBBox().height;
      return { key: b.dataset.key, chain: b.dataset.chain.split(' ').find((c) => c !== 'all'), inside: within(b.getBoundingClientRect()),
               px: parseFloat(getComputedStyle(t).fontSize) * scale, top: b.getBoundingClientRect().top,
               contrast: fill(t) !== fill(b.querySelector('rect')) };
    });
    const heads = Object.fromEntries([...document.querySelectorAll('#memory [data-head]')].map((h) => {
      const r = h.getBoundingClientRect();
      return [h.dataset.head, { inside: within(r), top: r.top }];
    }));
    return { boxes, heads };
  });
  const cases = [
    ['1400 x 850, 30 vertices / 60 records, at Fit', { width: 1400, height: 850 }, () => session(30, true, RING30), 'fit'],
    ['1400 x 850, 30 vertices / 60 undirected records (120 boxes), at Fit', { width: 1400, height: 850 }, () => session(30, false, RING30), 'fit'],
    ['390 x 844, 12 vertices / 17 records, at Fit', { width: 390, height: 844 }, () => session(12, true, TWELVE), 'fit'],
  ];
  for (const colorScheme of ['light', 'dark']) {
    for (const [name, viewport, query, how] of cases) {
      test(`${name} (${colorScheme}): every record's text in view, 8 px or more`, () =>
        withPage(query(), async (page) => {
          await page.locator('#memory').scrollIntoViewIfNeeded();
          for (let i = 0; i < 2; i++) await page.click('#memory-zoom-in');
          await page.click(`#memory-${how}`);
          const { boxes } = await look(page);
          const small = boxes.filter((b) => !b.inside || b.px < 8 || !b.contrast);
          console.log(`${name} ${colorScheme}: text ${Math.min(...boxes.map((b) => b.px)).toFixed(2)} px at least`);
          assert.deepEqual(small, [], 'records not in view, too small, or their text the colour of their box');
        }, { viewport, colorScheme }));
    }
  }

  test('zoomed in and panned sideways, the heads of the rows in view stay in view, in line with them', () =>
    withPage(session(30, true, RING30), async (page) => {
      await page.locator('#memory').scrollIntoViewIfNeeded();
      for (let i = 0; i < 2; i++) await page.click('#memory-zoom-in');
      const box = await page.locator('#memory').boundingBox();
      let checked = 0;
      for (const dx of [300, 300, -100, -100, -100, -100, -100, -100, -100, -100]) {
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
        await page.mouse.down();
        await page.mouse.move(box.x + box.width / 2 + dx, box.y + box.height / 2 - 20, { steps: 4 });
        await page.mouse.up();
        const { boxes, heads } = await look(page);
        const seen = boxes.filter((b) => b.inside);
        checked += seen.length;
        for (const b of seen) {
          const head = heads[b.chain];
          assert.ok(head.inside, `panned by ${dx}: box ${b.key} in view, its head adj[${b.chain}] too`);
          assert.ok(Math.abs(head.top - b.top) < 0.5, `panned by ${dx}: adj[${b.chain}] in line with box ${b.key}`);
        }
      }
      assert.ok(checked > 20, `${checked} boxes seen in view`);
    }, { viewport: { width: 1400, height: 850 } }));
});

describe('on a touch screen, two fingers pinch the view; one finger scrolls what holds it', () => {
  // (The side pane scrolls on its own on a wide screen, the page on a phone.)
  const cases = [['1400 x 850', { width: 1400, height: 850 }, '#side'], ['390 x 844', { width: 390, height: 844 }, null]];
  for (const [name, viewport, scroller] of cases) {
    test(name, () => withPage(session(30, true, RING30), async (page, context) => {
      const cdp = await context.newCDPSession(page);
      await page.locator('#memory').scrollIntoViewIfNeeded();
      const box = await page.locator('#memory').boundingBox();
      let x = box.x + box.width / 2, y = box.y + box.height / 2;
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([px, py], id) => ({ x: px, y: py, id })) });
      const transform = () => page.getAttribute('#memory .picture', 'transform');
      const scrolled = () => page.evaluate((s) => (s ? document.querySelector(s) : document.scrollingElement).scrollTop, scroller);
      const before = await scale(page), at = await transform(), top = await scrolled();
      await touch('touchStart', [[x, y]]);
      for (let d = 10; d <= 60; d += 10) await touch('touchMove', [[x + d, y + d]]);
      await touch('touchEnd', []);
      assert.equal(await transform(), at, 'one finger neither pans nor zooms the view');
      await page.waitForFunction(([s, top]) => (s ? document.querySelector(s) : document.scrollingElement).scrollTop < top, [scroller, top]);
      // (A pinch while the page still scrolls is the browser's to end: wait until it rests.)
      await page.evaluate((s) => new Promise((done) => {
        const el = s ? document.querySelector(s) : document.scrollingElement;
        let last = -1, still = 0;
        const tick = () => { still = el.scrollTop === last ? still + 1 : 0; last = el.scrollTop; if (still >= 3) done(); else requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
      }), scroller);
      await page.locator('#memory').scrollIntoViewIfNeeded();
      const moved = await page.locator('#memory').boundingBox();
      x = moved.x + moved.width / 2; y = moved.y + moved.height / 2;
      await touch('touchStart', [[x - 20, y], [x + 20, y]]);
      for (let d = 10; d <= 80; d += 10) await touch('touchMove', [[x - 20 - d, y], [x + 20 + d, y]]);
      await touch('touchEnd', []);
      const after = await scale(page);
      assert.ok(after > before * 2, `pinched from ${before} to ${after}`);
    }, { hasTouch: true, viewport }));
  }
});

describe('records typed into the console', () => {
  const held = (page) => page.evaluate(() => document.querySelectorAll('#memory [data-box]:not([data-second])').length);
  // The room the view lays its picture out in, as it is now.
  const room = (page) => page.evaluate(() => { const v = document.querySelector('#memory svg'); return v && [v.clientWidth, v.clientHeight]; })
    .then((size) => size && { width: size[0] - 2 * MARGIN, height: size[1] - 2 * MARGIN, maxScale: MAX_FIT });
  // Types a triple and waits for its box: { kept, before, after }, kept
  // saying whether the boxes and the pointers between them drawn before
  // are the same elements still, before and after the rooms of the two layouts.
  async function typeRecord(page, triple) {
    const n = await held(page) + 1, before = await room(page);
    await page.evaluate(() => { window.__drawn = [...document.querySelectorAll('#memory [data-box], #memory [data-next-all], #memory [data-next-adj]')]; });
    await typeLines(page, [triple.join(' ')]);
    await page.waitForSelector(`#memory [data-box][data-record="${n}"]`, { state: 'attached' });
    return { kept: await page.evaluate(() => window.__drawn.every((e) => e.isConnected)), before, after: await room(page) };
  }
  // The view's markup once it is the same on two frames running.
  const markup = (page) => page.evaluate(() => new Promise((done) => {
    const now = () => document.querySelector('#memory svg').outerHTML;
    let last = now();
    const tick = () => requestAnimationFrame(() => { const m = now(); if (m === last) done(m); else { last = m; tick(); } });
    tick();
  }));

  // name, vertices, directed, triples pasted, then those typed, what became of what was built at least once
  const cases = [
    ['undirected: on chains, a refused duplicate, a self-loop, ends out of range', 6, false, [],
      [[0, 1, 5], [1, 2, 7], [1, 0, 2], [3, 3, 1], [2, 9, 4], [7, 1, 3], [0, 2, 6]], ['kept']],
    ['directed: a refused duplicate and records on no chain among records on chains', 4, true, [],
      [[0, 1, 5], [0, 1, 9], [5, 0, 1], [1, 2, 3], [6, 1, 1], [2, 3, 4], [1, 0, 2]], ['kept', 'built']],
    ['undirected, 100 vertices: rows grown push the rows after them down and into the next column', 100, false,
      BIG.slice(0, 250), BIG.slice(250, 258), ['kept', 'moved']],
  ];
  for (const [name, count, directed, pasted, triples, expected] of cases) {
    test(`${name}: after each record the view is as its link opened afresh shows it, and what was built is kept unless its rows go into other columns`, () =>
      withPage('', async (page) => {
        // (the links the program prints, one a record, opened in a page of their own)
        const all = [...pasted, ...triples];
        const links = blocks(run(sessionInput(count, directed, all))).map((b) => b.query);
        assert.equal(links.length, all.length);
        const graph = parseQuery(links.at(-1));
        const context = await page.context().browser().newContext({ viewport: { width: 1400, height: 850 } });
        const fresh = await context.newPage();
        try {
          await consoleSettled(page);
          await typeLines(page, [String(count), directed ? 'y' : 'n']);
          if (pasted.length) {
            await paste(page, pasted.map((t) => `${t.join(' ')}\n`).join(''));
            await consoleSettled(page);
            await page.waitForSelector(`#memory [data-box][data-record="${pasted.length}"]`, { state: 'attached' });
          }
          const ways = [];
          for (const [j, t] of triples.entries()) {
            const k = pasted.length + j, { kept, before, after } = await typeRecord(page, t);
            // What was built is kept unless its rows go into another number of
            // columns: as it was where the layout keeps every box where it
            // was, else moved (the first record has no view before it).
            const was = before && layout(replay(graph, k), before), now = layout(replay(graph, k + 1), after);
            const at = new Map(now.boxes.map((b) => [b.key, b]));
            const boxesMoved = was && was.boxes.some((b) => at.get(b.key).x !== b.x || at.get(b.key).y !== b.y);
            const way = !was ? 'first' : keepsPlaces(was, now) ? 'kept' : was.columns !== now.columns ? 'built'
              : boxesMoved ? 'moved' : 'heads moved';
            ways.push(way);
            if (was) assert.equal(kept, way !== 'built', `record ${k + 1}: ${way}`);
            await fresh.goto(viewerUrl(links[k]));
            assert.equal(await markup(page), await markup(fresh), `record ${k + 1}: ${way}`);
          }
          for (const way of expected) assert.ok(ways.includes(way), `${way} among ${ways}`);
        } finally {
          await context.close();
        }
      }));
  }

  test('zoomed in, the zoom stays as records are typed, the newest record in view; at Fit, the view frames them all', () =>
    withPage('', async (page) => {
      await consoleSettled(page);
      await paste(page, sessionInput(30, false, RING30.slice(0, 40)).replace(/-1 -1 -1\n$/, ''));
      await consoleSettled(page);
      await page.waitForSelector('#memory [data-box][data-record="40"]', { state: 'attached' });
      for (let i = 0; i < 3; i++) await page.click('#memory-zoom-in');
      const zoomed = await scale(page);
      for (const t of RING30.slice(40, 46)) {
        await typeRecord(page, t);
        const s = await seen(page);
        assert.equal(await scale(page), zoomed, `after ${t}: the zoom chosen`);
        assert.ok(s.inside < s.boxes, `after ${t}: still zoomed in`);
        assert.ok(s.newest.find((b) => !b.key.endsWith("'")).inside, `after ${t}: the newest record in view`);
      }
      await page.click('#memory-fit');
      await typeRecord(page, RING30[46]);
      const s = await seen(page);
      assert.equal(s.inside, s.boxes, 'at Fit, every box in view');
    }));
});
