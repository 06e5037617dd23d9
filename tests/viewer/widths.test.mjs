// Browser tests of the page at every width, by touch and by keyboard, and of
// its contrast: a phone reaches every part by scrolling, the step controls
// stay in view, taps highlight and explain, the step slider is a few Tabs
// from the top of a big graph, listing entries are read out with what became
// of them, and every record state stands out from the background.
//   node tests/viewer/widths.test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';

const env = await prerequisitesOrSkip();

const withPage = usePages(env, { width: 1400, height: 850 });
const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };

// A refused record (1,0:9), a partial stub (5,2:3) and two linked ones.
const EXAMPLE = '?u&w&graph=4,5,2,3,1,0,9,1,2,7,0,1,5';
// 12 vertices, 17 records, directed: a side panel taller than the screen.
const TWELVE = '?d&w&graph=12,' + Array.from({ length: 17 }, (_, i) => `${i % 12},${(i * 5 + 3) % 12},${i + 1}`).join(',');
const big = (n, m) => `?u&w&graph=${n},` + Array.from({ length: m }, (_, i) => `${i % n},${(i * 7 + 1) % n},${i}`).join(',');
const settled = (page) => page.waitForSelector('#drawing[data-settled]', { state: 'attached', timeout: 60000 });

// Where the parts are (page px) and whether each can be seen and touched
// after it is scrolled to: the point at its middle is the part itself, not
// something over it (the pinned step controls, say).
const PARTS = ['canvas', 'steps', 'adjacency', 'all-edges', 'memory', 'export-input'];
function parts(page) {
  return page.evaluate((ids) => {
    const out = {};
    for (const id of ids) {
      const el = document.getElementById(id);
      el.scrollIntoView({ block: 'center', inline: 'nearest' });
      const r = el.getBoundingClientRect(), x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
      const hit = document.elementFromPoint(x, y);
      out[id] = { top: r.top + scrollY, left: r.left, width: r.width, height: r.height,
                  reached: Boolean(hit && (el === hit || el.contains(hit))) };
    }
    scrollTo(0, 0);
    return { parts: out, pageWidth: document.documentElement.scrollWidth, windowWidth: innerWidth };
  }, PARTS);
}

// Scrolls what holds the side panel (the page, or the panel itself) to its
// end, and tells whether the step slider can still be seen and used there.
const stepsAtEnd = (page) => page.evaluate(() => {
  const side = document.getElementById('side');
  side.scrollTop = side.scrollHeight;
  scrollTo(0, document.documentElement.scrollHeight);
  const r = document.getElementById('step').getBoundingClientRect();
  const hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  const scrolled = side.scrollTop > 0 || scrollY > 0;
  side.scrollTop = 0; scrollTo(0, 0);
  return { scrolled, visible: r.top >= 0 && r.bottom <= innerHeight, hit: hit?.id };
});

describe('every width', { concurrency: 4 }, () => {
  for (const [width, height] of [[360, 740], [390, 844], [740, 900], [1400, 850], [1280, 500]]) {
    test(`${width}x${height}: every part reached, nothing sideways, the step controls pinned`, () =>
      withPage(TWELVE, async (page) => {
        await settled(page);
        const { parts: p, pageWidth, windowWidth } = await parts(page);
        assert.ok(pageWidth <= windowWidth, `the page is ${pageWidth} px wide in a ${windowWidth} px window`);
        for (const id of PARTS) assert.ok(p[id].reached, `${id} cannot be reached`);
        if (width < 900 || height < 560) {   // stacked
          assert.ok(p.canvas.height >= 300, `the drawing is ${p.canvas.height} px tall`);
          const order = PARTS.map((id) => p[id].top);
          assert.deepEqual(order, [...order].sort((a, b) => a - b), `stacked in order ${PARTS}`);
        } else {
          assert.ok(p.adjacency.left > p.canvas.left + p.canvas.width, 'the side panel is beside the drawing');
        }
        const end = await stepsAtEnd(page);
        assert.ok(end.scrolled, 'the side panel or the page has something to scroll');
        assert.ok(end.visible && end.hit === 'step', `the step slider is not in view after scrolling: ${JSON.stringify(end)}`);
        // From the end, the keyboard goes back up to a listing's first entry: it is shown, not under
        // the steps, even when they have grown (a long label, lines of it on a phone).
        await page.evaluate(() => {
          document.getElementById('step-label').textContent = 'what the step did, at length: '.repeat(6);
          const side = document.getElementById('side');
          side.scrollTop = side.scrollHeight;
          scrollTo(0, document.documentElement.scrollHeight);
        });
        await page.focus('#adjacency');
        await page.keyboard.press('Home');
        const seen = await page.evaluate(() => {
          const a = document.activeElement, r = a.getBoundingClientRect();
          return a.classList.contains('entry') && document.elementFromPoint(r.left + 2, (r.top + r.bottom) / 2) === a;
        });
        assert.ok(seen, 'the first entry, focused, is in view');
        // The console's region, once shown (and however much it holds): under the drawing, before the
        // side panel; or beside the drawing, over the side panel, in one screen.
        const at = await page.evaluate(() => {
          const region = document.getElementById('console-region');
          region.append(Object.assign(document.createElement('div'), { style: 'height: 150rem' }));
          region.hidden = false;
          const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
          return { region: box('console-region'), canvas: box('canvas'), side: box('side'), last: box('export-input') };
        });
        if (width < 900 || height < 560) {
          assert.ok(at.region.top > at.canvas.bottom && at.region.bottom <= at.side.top, `the console comes between the drawing and the side panel: ${JSON.stringify(at)}`);
        } else {
          assert.ok(at.region.left > at.canvas.right && at.region.bottom <= at.side.top && at.region.top >= 0 && at.side.bottom <= height,
                    `the console lies beside the drawing, over the side panel: ${JSON.stringify(at)}`);
          assert.ok(at.canvas.height >= height / 2, `the drawing keeps ${at.canvas.height} px beside the console`);
        }
      }, { viewport: { width, height } }));
  }

  test('on a phone, Fit shows a 12-vertex graph with labels of a readable size', () =>
    withPage(TWELVE, async (page) => {
      await settled(page);
      await page.click('#fit');
      const px = await page.evaluate(() => Math.min(...[...document.querySelectorAll('#labels .weight')]
        .map((t) => parseFloat(getComputedStyle(t).fontSize) * t.getScreenCTM().a)));
      console.log(`# phone 390x844, 12 vertices at Fit: labels ${px.toFixed(1)} px`);
      assert.ok(px >= 9, `labels ${px.toFixed(1)} px`);
    }, PHONE));
});

describe('touch', () => {
  const incident = (page) => page.evaluate(() => [...new Set([...document.querySelectorAll('[data-record].incident, [data-vertex].incident')]
    .map((e) => e.dataset.record ?? `v${e.dataset.vertex}`))].sort());
  const middle = (page, selector) => page.locator(selector).first().evaluate((e) => {
    const r = e.getBoundingClientRect();
    return { x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2 };
  });
  const tapOn = async (page, selector) => {
    await page.locator(selector).first().scrollIntoViewIfNeeded();
    const { x, y } = await middle(page, selector);
    await page.touchscreen.tap(x, y);
  };
  const shown = (page, id) => page.evaluate((id) => {
    const el = document.getElementById(id);
    return el.hidden ? null : el.textContent;
  }, id);

  test('a tap on a vertex or record highlights it and shows its text; a tap elsewhere clears it', () =>
    withPage(EXAMPLE, async (page) => {
      await tapOn(page, '[data-vertex="1"]');
      assert.deepEqual(await incident(page), ['1', '2', '3'], 'vertex 1 lights its records');
      assert.match(await shown(page, 'tip'), /^vertex 1\b/);
      await tapOn(page, '#labels [data-record="3"]');
      assert.deepEqual(await incident(page), ['3']);
      assert.match(await shown(page, 'tip'), /1 . 0, weight 9/);
      const box = await page.locator('#canvas').boundingBox();
      await page.touchscreen.tap(box.x + 4, box.y + box.height - 4);
      assert.deepEqual(await incident(page), []);
      assert.equal(await shown(page, 'tip'), null);
      await tapOn(page, '#all-edges [data-record="3"]');
      assert.deepEqual(await incident(page), ['3'], 'a listing entry lights its record everywhere');
      assert.match(await shown(page, 'entry-note'), /^#3 refused\n/);
      await tapOn(page, '#summary');
      assert.deepEqual(await incident(page), []);
      assert.equal(await shown(page, 'entry-note'), null);
    }, PHONE));
});

describe('keyboard', { concurrency: 2 }, () => {
  test('2000 vertices, 5000 records: the step slider is a few Tabs from the top, the drawing one of them', () =>
    withPage(big(2000, 5000), async (page) => {
      await page.waitForSelector('#store:not([hidden])');
      const stops = [];
      for (let i = 0; i < 30 && stops.at(-1) !== 'step'; i++) {
        await page.keyboard.press('Tab');
        stops.push(await page.evaluate(() => {
          const a = document.activeElement;
          return a.dataset.vertex !== undefined ? `vertex ${a.dataset.vertex}` : a.id || a.tagName;
        }));
      }
      console.log(`# 2000 vertices: the step slider is Tab stop ${stops.length}: ${stops.join(', ')}`);
      assert.equal(stops.at(-1), 'step');
      assert.ok(stops.length <= 12, `${stops.length} Tabs`);
      assert.deepEqual(stops.filter((s) => s === 'drawing' || s.startsWith('vertex')), ['drawing']);
    }));

  test('zoomed in, the arrow keys bring the vertex they go to into view', () =>
    withPage(TWELVE, async (page) => {
      await settled(page);
      const inView = (v) => page.evaluate((v) => {
        const c = document.querySelector(`[data-vertex="${v}"]`).getBoundingClientRect();
        const box = document.getElementById('canvas').getBoundingClientRect();
        return c.left >= box.left && c.right <= box.right && c.top >= box.top && c.bottom <= box.bottom;
      }, v);
      await page.focus('#drawing');
      for (let i = 0; i < 10; i++) await page.keyboard.press('+');
      const out = [];
      for (let v = 0; v < 12; v++) if (!await inView(v)) out.push(v);
      assert.ok(out.length >= 6, `zoomed in, vertices ${out} are out of view`);
      const visited = [];
      for (const key of ['Home', 'End', 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'ArrowDown']) {
        await page.keyboard.press(key);
        const v = await page.evaluate(() => document.activeElement.dataset.vertex);
        visited.push(v);
        assert.ok(await inView(v), `after ${key}, vertex ${v} is out of view`);
      }
      assert.ok(visited.some((v) => out.includes(Number(v))), `went to ${visited}, none of them out of view before`);
    }));

  test('a listing entry is reached by keyboard and read out with what became of its record', () =>
    withPage(EXAMPLE, async (page, context) => {
      const cdp = await context.newCDPSession(page);
      // What a screen reader is given for the focused element.
      const spoken = async () => {
        const { root } = await cdp.send('DOM.getDocument');
        const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: ':focus' });
        const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
        return nodes[0].description?.value ?? '';
      };
      const focused = () => page.evaluate(() => document.activeElement.dataset.record ?? document.activeElement.id);
      await page.focus('#all-edges');
      await page.keyboard.press('ArrowDown');   // newest first: (5,2:3), then (1,0:9)
      assert.equal(await focused(), '4');
      assert.match(await spoken(), /^#4 partial\b/);
      await page.keyboard.press('ArrowDown');
      assert.equal(await focused(), '3');
      const reason = await spoken(), note = await page.evaluate(() => document.getElementById('entry-note').textContent);
      assert.match(note, /^#3 refused\n./, 'shown');
      assert.equal(reason, note.replace(/\s+/g, ' '), 'and read out');
      await page.keyboard.press('End');
      assert.equal(await focused(), '1');
      await page.keyboard.press('ArrowLeft');   // a step back: record 4 goes, the focus stays on record 1
      assert.equal(await page.inputValue('#step'), '3');
      assert.equal(await focused(), '1');
      await page.keyboard.press('Tab');
      const after = await page.evaluate(() => document.activeElement.compareDocumentPosition(document.getElementById('all-edges')));
      assert.equal(after, 2 /* preceding */, 'Tab leaves the listing at once, for what follows it');
    }));
});

describe('contrast', () => {
  // The lowest contrast ratio (WCAG) of each record state's drawing against
  // the page background: curves (stroke), labels (fill), listing entries
  // (colour) and memory boxes (outline and text); stubs apart.
  const lowest = (page) => page.evaluate(() => {
    const rgb = (c) => c.match(/[\d.]+/g).slice(0, 3).map(Number);
    const lum = (c) => {
      const [r, g, b] = rgb(c).map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => { const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };
    const bg = getComputedStyle(document.body).backgroundColor;
    const seen = {};
    const note = (state, el, colour) => {
      const alpha = rgb(colour).length === 3 && !/rgba\([^)]*,\s*0(\.\d+)?\)/.test(colour) ? 1 : 0;
      assert(alpha === 1 && getComputedStyle(el).opacity === '1', `${state}: ${colour} is not opaque`);
      seen[state] = Math.min(seen[state] ?? Infinity, ratio(colour, bg));
    };
    function assert(ok, text) { if (!ok) throw new Error(text); }
    for (const el of document.querySelectorAll('#drawing [data-record]')) {
      const state = el.classList.contains('stub') ? 'stub' : el.dataset.state, style = getComputedStyle(el);
      note(state, el, el.tagName === 'path' ? style.stroke : style.fill);
    }
    for (const el of document.querySelectorAll('.listing .entry')) note(el.dataset.state, el, getComputedStyle(el).color);
    for (const el of document.querySelectorAll('#memory .box')) {
      note(el.dataset.state, el, getComputedStyle(el.querySelector('rect')).stroke);
      for (const t of el.querySelectorAll('text')) note(el.dataset.state, el, getComputedStyle(t).fill);
    }
    return seen;
  });

  for (const colorScheme of ['light', 'dark']) {
    test(`${colorScheme}: every record state has at least 3:1 against the background`, () =>
      withPage(EXAMPLE, async (page) => {
        const seen = await lowest(page);
        console.log(`# ${colorScheme}: lowest contrast by state: ${Object.entries(seen).map(([s, r]) => `${s} ${r.toFixed(2)}`).join(', ')}`);
        assert.deepEqual(Object.keys(seen).sort(), ['linked', 'partial', 'refused', 'stub']);
        for (const [state, r] of Object.entries(seen)) assert.ok(r >= 3, `${state}: ${r.toFixed(2)}:1`);
      }, { colorScheme }));
  }
});
