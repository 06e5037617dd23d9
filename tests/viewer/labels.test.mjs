// The weight labels and the vertex ids: shown where they fit, never on
// each other or on a vertex.
// Run: node tests/viewer/labels.test.mjs (exits 77, skipped, without Chromium
// or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { read, settled, PARALLEL, origin } from './drawing.mjs';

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

  // Where the weights are too small to read, the ids grow to stay readable
  // (as far as a circle holds them), and go only when even that is too small.
  const ids = (page) => page.evaluate(() => [...document.querySelectorAll('#vertices .vertex-id')].map((t) => {
    const r = t.getBoundingClientRect();
    return { text: t.textContent, w: r.width, px: parseFloat(getComputedStyle(t).fontSize) *
             document.getElementById('viewport').transform.baseVal.consolidate().matrix.a };
  }).filter((t) => t.w > 0));
  test('in a crowded graph the ids are drawn at Fit, at least 8 px high and inside their circles, and go zoomed far out', () =>
    withPage(CROWDED, async (page) => {
      await settled(page);
      const s = await read(page, 1);
      assert.ok(s.edges.every((e) => !e.labelBox), 'the weights are too small to show at Fit here');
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
