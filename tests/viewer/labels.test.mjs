// The weight labels and the vertex ids: shown where they fit, never on
// each other or on a vertex.
// Run: node tests/viewer/labels.test.mjs (exits 77, skipped, without Chromium
// or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { read, settled, PARALLEL, origin } from './drawing.mjs';
import { typeLines } from './typing.mjs';
import { distinctPairs } from '../model/layout-sessions.mjs';

const env = await prerequisitesOrSkip();
const withPage = usePages(env, { width: 1280, height: 900 });

describe('labels', { concurrency: PARALLEL }, () => {
  const complete = (n) => {
    const t = [];
    for (let a = 0; a < n; a++) for (let b = a + 1; b < n; b++) t.push(`${a},${b},${(t.length * 37) % 100 + 0.5}`);
    return `?u&w&graph=${n},${t.reverse().join(',')}`;
  };
  const cases = {
    ...Object.fromEntries([4, 5, 6, 7, 8].map((n) => [`K${n}`, complete(n)])),
    'directed, with a self-loop and a reversed pair': '?d&w&graph=6,0,0,3,0,1,2.5,1,0,7,1,2,4,2,3,1e+06,3,4,-4,4,5,6,5,0,8,2,5,9',
  };
  const meets = (a, b) => Math.min(a.x1, b.x1) - Math.max(a.x0, b.x0) > 0.5 && Math.min(a.y1, b.y1) - Math.max(a.y0, b.y0) > 0.5;
  const onCircle = (b, v) => Math.hypot(Math.max(b.x0 - v.x, 0, v.x - b.x1), Math.max(b.y0 - v.y, 0, v.y - b.y1)) < v.r - 0.5;
  for (const [name, q] of Object.entries(cases)) {
    test(`${name}: every label is shown, and none meets another label or a vertex`, () => withPage(q, async (page) => {
      const s = await read(page);
      assert.deepEqual(s.edges.filter((e) => !e.labelBox).map((e) => e.key), [], 'labels left out');
      assert.ok(await page.locator('#labels-note').isHidden(), 'no note on labels left out');
      s.edges.forEach((e, i) => {
        for (const f of s.edges.slice(i + 1)) assert.ok(!meets(e.labelBox, f.labelBox), `labels of ${e.key} and ${f.key} overlap`);
        for (const v of s.vertices) assert.ok(!onCircle(e.labelBox, v), `label of ${e.key} lies on vertex ${v.id}`);
      });
    }));
  }

  // The labels and vertices on screen (screen boxes), and the note.
  const onScreen = (page) => page.evaluate(() => {
    const frame = document.getElementById('drawing').getBoundingClientRect();
    const seen = (r) => r.width > 0 && r.right > frame.left && r.left < frame.right && r.bottom > frame.top && r.top < frame.bottom;
    const labels = [...document.querySelectorAll('#labels text')].map((t) => t.getBoundingClientRect()).filter(seen)
      .map((r) => ({ x0: r.left, y0: r.top, x1: r.right, y1: r.bottom }));
    const vertices = [...document.querySelectorAll('#vertices [data-vertex]')].map((c) => c.getBoundingClientRect()).filter(seen)
      .map((r) => ({ x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2, r: r.width / 2 }));
    const note = document.getElementById('labels-note');
    return { labels, vertices, note: note.hidden ? null : note.textContent, k: document.getElementById('viewport').transform.baseVal.consolidate().matrix.a };
  });
  const big = (n, m) => `?u&w&graph=${n},` + Array.from({ length: m }, (_, i) => `${i % n},${(i * 7 + 1) % n},${i}`).join(',');
  for (const [n, m] of [[200, 400], [2000, 5000]]) {
    test(`${n} vertices, ${m} records: at Fit and zoomed in, no label shown meets another or a vertex`, () => withPage(big(n, m), async (page) => {
      await settled(page);
      const o = await origin(page);
      const size = await page.evaluate(() => [document.getElementById('drawing').clientWidth, document.getElementById('drawing').clientHeight]);
      await page.mouse.move(o.x + size[0] / 2, o.y + size[1] / 2);
      const counts = [];
      for (let zoom = 0; zoom < 5; zoom++) {
        if (zoom) {
          const k = (await onScreen(page)).k;
          await page.mouse.wheel(0, -350);
          await page.waitForFunction((k) => document.getElementById('viewport').transform.baseVal.consolidate().matrix.a > k * 1.1 &&
            !document.getElementById('drawing').style.transform, k);
        }
        const s = await onScreen(page);
        counts.push(`${s.labels.length} at ${s.k.toFixed(2)}`);
        const byX = [...s.labels].sort((a, b) => a.x0 - b.x0);
        byX.forEach((a, i) => {
          for (let j = i + 1; j < byX.length && byX[j].x0 < a.x1; j++) assert.ok(!meets(a, byX[j]), `zoom ${s.k}: two labels overlap`);
          for (const v of s.vertices) assert.ok(!onCircle(a, v), `zoom ${s.k}: a label lies on a vertex`);
        });
        if (zoom === 0) assert.match(s.note ?? '', /zoom in/, 'at Fit, the note says zooming in shows the labels left out');
        if (zoom === 4) assert.ok(s.labels.length > 10, `${s.labels.length} labels shown zoomed in`);
      }
      console.log(`# labels: ${n}/${m}: labels shown on screen at each zoom: ${counts.join(', ')}`);
    }));
  }

  const CROWDED = '?u&w&graph=40,' + Array.from({ length: 120 }, (_, i) => `${(i * 13) % 40},${(i * 7 + 3) % 40},${(i * 1.37).toFixed(2)}`).join(',');
  test('in a crowded graph (40 vertices, 120 records) no label lies on a vertex', () => withPage(CROWDED, async (page) => {
    await settled(page);
    const s = await read(page, 1);
    for (const e of s.edges.filter((x) => x.labelBox)) {
      for (const v of s.vertices) assert.ok(!onCircle(e.labelBox, v), `label of ${e.key} lies on vertex ${v.id}`);
    }
  }));

  // At Fit, a weight is drawn wherever it fits, never on another label or a
  // vertex, and never under 8 px high; the note counts those left out. The
  // drawing is given the size it has (at least half the window high) before
  // the graph is shown, so that the layout takes its shape. Where weights
  // are drawn, so are arrowheads. Each in light and dark.
  const TALL = `?u&w&graph=25,${distinctPairs(25, 45, 3)}`;   // laid out taller than wide: spread to the drawing's shape
  const TYPED = ['6', 'n', '0 1 4', '0 2 3', '1 2 1', '1 3 2', '2 3 4', '3 4 2', '4 5 6', '3 5 1', '2 2 0', '2 4 7', '0 5 8'];
  const atFit = [
    { name: '6 vertices and 11 records typed, at 1280×720', viewport: { width: 1280, height: 720 }, high: 360, typed: TYPED, least: 11 },
    { name: '25 vertices and 45 records, at 1400×850', viewport: { width: 1400, height: 850 }, high: 425, link: TALL, least: 23 },
    { name: '25 vertices and 45 records, on a phone', viewport: { width: 390, height: 844 }, link: TALL, least: 23 },
    { name: '40 vertices and 120 records, directed, at 1400×850', viewport: { width: 1400, height: 850 }, high: 425, link: CROWDED.replace('?u', '?d'), least: 60 },
  ];
  const fitLabels = (page) => page.evaluate(() => {
    const frame = document.getElementById('drawing').getBoundingClientRect(), k = document.getElementById('viewport').getCTM().a;
    const box = (r) => ({ x0: r.left, y0: r.top, x1: r.right, y1: r.bottom });
    const labels = [...document.querySelectorAll('#labels text')].map((t) => ({
      text: t.textContent, px: parseFloat(getComputedStyle(t).fontSize) * k, fill: getComputedStyle(t).fill, ...box(t.getBoundingClientRect()) }));
    const vertices = [...document.querySelectorAll('#vertices [data-vertex]')].map((c) => c.getBoundingClientRect())
      .map((r) => ({ x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2, r: r.width / 2 }));
    const note = document.getElementById('labels-note');
    return { labels, vertices, frame: box(frame), records: document.querySelectorAll('#edges [data-edge]').length,
             heads: !document.getElementById('viewport').classList.contains('far'),
             note: note.hidden ? null : note.textContent, bg: getComputedStyle(document.getElementById('canvas')).backgroundColor };
  });
  // The relative luminance of a CSS colour 'rgb(r, g, b)', for the contrast ratio.
  const luminance = (css) => {
    const [r, g, b] = css.match(/[\d.]+/g).slice(0, 3).map((c) => { const v = c / 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  for (const { name, viewport, high, typed, link, least } of atFit) {
    for (const colorScheme of ['light', 'dark']) {
      test(`${name}, ${colorScheme}: at Fit the weights are drawn where they fit, 8 px high or more, on nothing`, () => withPage('', async (page) => {
        if (high) await page.locator('#canvas').evaluate((c, h) => { c.style.flex = 'none'; c.style.height = `${h}px`; }, high);
        if (typed) await typeLines(page, typed);
        else { await page.fill('#link', `https://plotvex.example/index.html${link}`); await page.click('#paste'); }
        await page.waitForFunction(() => document.querySelector('#edges [data-edge]'));
        await settled(page);
        const s = await fitLabels(page);
        if (high) assert.ok(s.frame.y1 - s.frame.y0 >= high - 2, `the drawing is ${s.frame.y1 - s.frame.y0} px high`);
        assert.ok(s.labels.length >= least, `${s.labels.length} of ${s.records} weights shown`);
        assert.ok(s.heads, 'the records have their arrowheads where their weights are drawn');
        const left = s.records - s.labels.length;
        if (left) assert.match(s.note ?? '', new RegExp(`^${left} of ${s.records} weights are left out`), 'the note counts those left out');
        else assert.equal(s.note, null, 'no note when none is left out');
        const contrast = (Math.max(luminance(s.labels[0].fill), luminance(s.bg)) + 0.05) / (Math.min(luminance(s.labels[0].fill), luminance(s.bg)) + 0.05);
        assert.ok(contrast >= 4.5, `the weights' colour against the drawing's: ${contrast.toFixed(1)} to 1`);
        s.labels.forEach((a, i) => {
          assert.ok(a.px >= 8 - 0.01, `weight ${a.text} is ${a.px.toFixed(2)} px high`);
          assert.ok(a.x0 >= s.frame.x0 && a.x1 <= s.frame.x1 && a.y0 >= s.frame.y0 && a.y1 <= s.frame.y1, `weight ${a.text} is cut by the drawing's edge`);
          for (const b of s.labels.slice(i + 1)) assert.ok(!meets(a, b), `weights ${a.text} and ${b.text} meet`);
          for (const v of s.vertices) assert.ok(!onCircle(a, v), `weight ${a.text} lies on a vertex`);
        });
        console.log(`# labels at Fit: ${name}, ${colorScheme}: ${s.labels.length} of ${s.records} weights, ${Math.min(...s.labels.map((l) => l.px)).toFixed(1)} px high`);
      }, { viewport, colorScheme }));
    }
  }

  // Zoomed out, the ids grow to stay readable (as far as a circle holds
  // them), and go only when even that is too small, with the weights.
  const ids = (page) => page.evaluate(() => [...document.querySelectorAll('#vertices .vertex-id')].map((t) => {
    const r = t.getBoundingClientRect();
    return { text: t.textContent, w: r.width, font: parseFloat(getComputedStyle(t).fontSize),
             px: parseFloat(getComputedStyle(t).fontSize) * document.getElementById('viewport').transform.baseVal.consolidate().matrix.a };
  }).filter((t) => t.w > 0));
  test('in a crowded graph the ids are drawn at Fit, at least 8 px high and inside their circles, and go zoomed far out', () =>
    withPage(CROWDED, async (page) => {
      await settled(page);
      const s = await read(page, 1);
      assert.ok((await ids(page)).every((t) => t.font > 13), 'the ids are grown at Fit here');
      assert.deepEqual(s.vertices.map((v) => v.label), s.vertices.map((v) => v.id));
      const shown = await ids(page);
      assert.equal(shown.length, 40);
      for (const t of shown) {
        assert.ok(t.px >= 8 - 0.01, `id ${t.text} is ${t.px.toFixed(1)} px high`);
        assert.ok(t.w < 2 * s.vertices[0].r, `id ${t.text} is ${t.w.toFixed(1)} px wide, its circle ${(2 * s.vertices[0].r).toFixed(1)}`);
      }
      await page.focus('#drawing');
      for (let i = 0; i < 8; i++) await page.keyboard.press('-');
      assert.deepEqual(await ids(page), [], 'no ids zoomed far out');
      assert.equal(await page.locator('#labels text').count(), 0, 'nor weights');
    }, { viewport: { width: 1280, height: 615 } }));   // (a drawing of about 720 x 450 px, where its weights are too small at Fit)

  test('an overlong weight is cut short in its label, with the whole of it on hover', () => {
    const w = '1'.repeat(100000);
    return withPage(`?u&w&graph=2,0,1,${w}`, async (page) => {
      const s = await read(page), e = s.edges[0];
      assert.equal(e.key, `0,1,${w}`);
      assert.ok(e.label.length <= 14 && e.label.endsWith('\u2026'), `label "${e.label}"`);
      assert.ok(e.labelBox.x1 - e.labelBox.x0 < 200, 'the label is short on screen');
      assert.ok(s.pageWidth <= s.windowWidth, 'the page does not scroll sideways');
      const o = await origin(page);
      await page.mouse.move(o.x + e.labelAt.x, o.y + e.labelAt.y);
      assert.equal(await page.locator('#tip').textContent(), `0 \u2014 1, weight ${w}`);
      assert.ok(s.pageWidth <= s.windowWidth);
    });
  });

  test('an overlong item in a bad link is quoted cut short, with the whole message on hover', () => {
    const junk = 'x'.repeat(100000);
    return withPage(`?u&w&graph=2,0,1,${junk}`, async (page) => {
      const s = await read(page);
      assert.match(s.message, /^The weight in item 4 \("x+\u2026"\) is not a number\.$/);
      assert.ok(s.message.length < 200);
      assert.ok(s.pageWidth <= s.windowWidth, 'the page does not scroll sideways');
      assert.equal(await page.locator('#message').getAttribute('title'), `The weight in item 4 ("${junk}") is not a number.`);
    });
  });
});
