// The drawing's figures, measured in one load of one page: the viewer
// (`page`), or the plain drawing (plain.js) as SVG (`svg`) or on a canvas
// (`canvas`). measureDrawing opens the page in a context of its own, waits
// for its first complete frame and for its layout to come to rest, then
// takes each figure asked for in turn (STEPS) and returns them by name.
import { frames, startLongTasks, longestTask, percentile, median, watch } from './page.mjs';

export const PAGES = ['page', 'svg', 'canvas'];
export const VIEWPORT = { width: 1280, height: 900 };

// The graphs, and the pages each is measured in (the canvas at one graph
// of each bigger size only, to keep a run short).
export const SIZES = [
  { n: 500, m: 2000, kind: 'u', pages: ['page', 'svg'] },
  { n: 2000, m: 5000, kind: 'u', pages: PAGES },
  { n: 2000, m: 5000, kind: 'd', pages: ['page', 'svg'] },
  { n: 10000, m: 30000, kind: 'u', pages: PAGES },
];
export const sizeName = ({ n, m, kind }) => `${n}/${m} ${kind}`;

// The link's query for n vertices and m records, built as the viewer's tests build theirs.
export const bigQuery = ({ n, m, kind }) => `?${kind}&w&graph=${n},` +
  Array.from({ length: m }, (_, i) => `${i % n},${(i * 7 + 1) % n},${(i * 0.37).toFixed(2)}`).join(',');

const DRAG_MS = 1500;       // how long a vertex is dragged around
const MOVE_PAUSE_MS = 8;    // between two pointer moves: a pointer reporting at 125 Hz
const HOVERS = 6;

// Run in the page before its own script: notes the start of the frame after
// the first one whose DOM held every vertex and record (on the canvas: after
// its first complete paint), i.e. when that frame had been painted, and the
// time #drawing got data-settled.
function watchLoad({ n, m }) {
  window.__load = {};
  const complete = () => document.querySelector('canvas[data-drawn]') ||
    (document.querySelectorAll('[data-vertex]').length === n && document.querySelectorAll('[data-edge]').length === m);
  const tick = () => {
    if (complete()) requestAnimationFrame((t) => { window.__load.firstFrame = t; });
    else requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  new MutationObserver((_, observer) => {
    if (!document.getElementById('drawing')?.hasAttribute('data-settled')) return;
    window.__load.settled = performance.now();
    observer.disconnect();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-settled'] });
}

// The drawing's box on the page.
const box = (page) => page.evaluate(() => {
  const r = document.getElementById('drawing').getBoundingClientRect();
  return { x: r.left, y: r.top, w: r.width, h: r.height };
});

// Up to count vertices well inside the drawing that the pointer would hit
// (none covered by another), spread over the ids: { v, x, y } in page pixels.
const spots = (page, n, count) => page.evaluate(({ n, count }) => {
  const d = document.getElementById('drawing').getBoundingClientRect();
  const circles = document.querySelectorAll('[data-vertex]');
  const at = (v) => {
    if (window.plain) { const p = window.plain.screenOf(v); return { x: d.left + p.x, y: d.top + p.y, hit: true }; }
    const r = circles[v].getBoundingClientRect(), x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    return { x, y, hit: document.elementFromPoint(x, y) === circles[v] };
  };
  const out = [];
  for (let j = 0; j < n && out.length < count; j++) {
    const v = (j * 7919) % n, p = at(v);
    if (p.hit && p.x > d.left + 20 && p.y > d.top + 20 && p.x < d.right - 20 && p.y < d.bottom - 20) out.push({ v, x: p.x, y: p.y });
  }
  return out;
}, { n, count });

// Counts, at every frame, the frames in between and whether the vertex v
// is drawn somewhere else than at the frame before (on the canvas: whether
// it was painted again). stopFrames gives { gaps, changes, start, end }.
const startFrames = (page, v = null) => page.evaluate((v) => {
  const canvas = document.querySelector('canvas[data-draws]');
  const circle = v === null || canvas ? null : document.querySelector(`[data-vertex="${v}"]`);
  const mark = () => (canvas ? canvas.dataset.draws : circle ? `${circle.getAttribute('cx')},${circle.getAttribute('cy')}` : '');
  const s = window.__frames = { gaps: [], changes: 0, start: performance.now(), end: 0, stop: false };
  let was = mark(), last = 0;
  const tick = (t) => {
    if (last) s.gaps.push(t - last);
    last = t;
    const now = mark();
    if (now !== was) { was = now; s.changes++; }
    if (!s.stop) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}, v);
const endFrames = (page) => page.evaluate(() => { window.__frames.end = performance.now(); });
const stopFrames = (page) => page.evaluate(() => { window.__frames.stop = true; return window.__frames; });
const frameFigures = (name, gaps) => ({ [name]: Math.max(0, ...gaps), [`${name}|p95`]: percentile(gaps, 0.95) });

async function heap(page, { cdp }) {
  await cdp.send('Performance.enable');
  await cdp.send('HeapProfiler.collectGarbage');
  const { metrics } = await cdp.send('Performance.getMetrics');
  const m = Object.fromEntries(metrics.map(({ name, value }) => [name, value]));
  return { 'JS heap': m.JSHeapUsedSize / 2 ** 20, 'DOM nodes': m.Nodes };
}

// The step slider moved as a person moves it: each time from the input event
// to the task after the next frame.
const steps = (page) => page.evaluate(async () => {
  const slider = document.getElementById('step'), last = Number(slider.max);
  const go = async (k) => {
    const since = performance.now();
    slider.value = k;
    slider.dispatchEvent(new Event('input', { bubbles: true }));
    await new Promise((done) => requestAnimationFrame(() => setTimeout(done)));
    return performance.now() - since;
  };
  const out = {};
  out['step by 1'] = await go(last - 1);
  out['step by 100'] = await go(last - 101);
  await go(last);
  out['step last to first'] = await go(0);
  out['step first to last'] = await go(last);
  return out;
});

// The pointer brought onto a vertex from the drawing's empty corner: from
// the pointer event to the task after the next frame (median of HOVERS).
async function hover(page, { size }) {
  const d = await box(page), times = [];
  for (const p of await spots(page, size.n, HOVERS)) {
    await page.mouse.move(d.x + 2, d.y + 2);
    await frames(page, 2);
    await page.evaluate(() => {
      document.addEventListener('pointermove', (event) => {
        const since = event.timeStamp;
        window.__hover = new Promise((done) => requestAnimationFrame(() => setTimeout(() => done(performance.now() - since))));
      }, { once: true, capture: true });
    });
    await page.mouse.move(p.x, p.y);
    times.push(await page.evaluate(() => window.__hover));
    const marked = await page.evaluate(() => document.getElementById('drawing').classList.contains('dimming') ||
      document.querySelector('.marked') !== null || (window.plain?.marked() ?? null) !== null);
    if (!marked) process.stderr.write(`  (the hover at vertex ${p.v} marked nothing)\n`);
  }
  await page.mouse.move(d.x + 2, d.y + 2);
  await frames(page, 2);
  return { 'hover painted': median(times) };
}

// The pointer moved across the drawing 30 times, as fast as it goes.
async function sweep(page) {
  const d = await box(page);
  await startLongTasks(page);
  for (let i = 0; i < 30; i++) await page.mouse.move(d.x + 20 + (i * 37) % (d.w - 40), d.y + 20 + (i * 53) % (d.h - 40));
  await frames(page, 2);
  return { 'longest task, pointer moving': await longestTask(page) };
}

// A vertex near the middle dragged round a circle for DRAG_MS, the pointer
// moving every MOVE_PAUSE_MS: the moves that got painted, per second, the
// frames meanwhile, and the time its drop takes to be painted.
async function dragging(page, { size }) {
  const d = await box(page), mid = { x: d.x + d.w / 2, y: d.y + d.h / 2 };
  const [p] = (await spots(page, size.n, 40)).sort((a, b) => Math.hypot(a.x - mid.x, a.y - mid.y) - Math.hypot(b.x - mid.x, b.y - mid.y));
  if (!p) return {};
  await page.mouse.move(p.x, p.y);
  await frames(page, 2);
  await page.mouse.down();
  await startLongTasks(page);
  await startFrames(page, p.v);
  // The moves are sent at the pointer's pace, each without waiting for the
  // page to take the one before (as a pointer does not wait either).
  const sent = [], until = Date.now() + DRAG_MS;
  for (let i = 1; Date.now() < until; i++) {
    sent.push(page.mouse.move(p.x + 60 * Math.sin(i / 8), p.y + 60 * (1 - Math.cos(i / 8))));
    await new Promise((done) => setTimeout(done, MOVE_PAUSE_MS));
  }
  await Promise.all(sent);
  await endFrames(page);
  await frames(page, 2);
  const s = await stopFrames(page), longest = await longestTask(page);
  // The drop: from the pointer's release to the task after the next frame.
  await page.evaluate(() => {
    document.addEventListener('pointerup', (event) => {
      const since = event.timeStamp;
      window.__dropped = new Promise((done) => requestAnimationFrame(() => setTimeout(() => done(performance.now() - since))));
    }, { once: true, capture: true });
  });
  await page.mouse.up();
  const dropped = await page.evaluate(() => window.__dropped);
  await frames(page, 2);
  return { 'drag moves/s': s.changes / ((s.end - s.start) / 1000), ...frameFigures('frames while dragging', s.gaps),
           'longest task, dragging': longest, 'drop painted': dropped };
}

// 20 wheel turns at the middle, 10 in and 10 out, one every 16 ms; the
// frames while they come (not the redraw once the wheel stops, which is waited for).
async function zooming(page) {
  const d = await box(page);
  await page.mouse.move(d.x + d.w / 2, d.y + d.h / 2);
  await frames(page, 2);
  await startFrames(page);
  for (let i = 0; i < 20; i++) {
    await page.mouse.wheel(0, i < 10 ? -120 : 120);
    await page.waitForTimeout(16);
  }
  const { gaps } = await stopFrames(page);
  // (the viewer moves the picture it has while the wheel turns, and draws it anew once it stops)
  await page.waitForFunction(() => !document.getElementById('drawing').style.transform, null, { polling: 50, timeout: 30000 });
  await frames(page, 2);
  return frameFigures('frames while zooming', gaps);
}

// A download button clicked: the time to the browser's download event.
async function exportTime(page, button) {
  const started = Date.now();
  const [file] = await Promise.all([page.waitForEvent('download', { timeout: 60000 }),
                                    page.evaluate((id) => document.getElementById(id).click(), button)]);
  const ms = Date.now() - started;
  await file.delete();
  return ms;
}

// What is measured after the layout has come to rest, in this order; pages:
// the pages that have it (default: all).
export const STEPS = [
  { figures: ['JS heap', 'DOM nodes'], run: heap },
  { figures: ['step by 1', 'step by 100', 'step last to first', 'step first to last'], pages: ['page'], run: steps },
  { figures: ['hover painted'], run: hover },
  { figures: ['longest task, pointer moving'], run: sweep },
  { figures: ['drag moves/s', 'frames while dragging', 'longest task, dragging', 'drop painted'], run: dragging },
  { figures: ['frames while zooming'], run: zooming },
  { figures: ['SVG export'], pages: ['page', 'svg'], run: async (page) => ({ 'SVG export': await exportTime(page, 'export-svg') }) },
  { figures: ['PNG export'], run: async (page) => ({ 'PNG export': await exportTime(page, 'export-png') }) },
];
export const LOAD_FIGURES = ['first frame', 'settled'];

// Opens url (page `who`) for size in a context of its own, only as far as
// its first complete frame: that frame's time from navigation (ms).
export async function firstFrameOnly(browser, who, size, url) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  try {
    const page = await context.newPage();
    watch(page, `${who} ${sizeName(size)}`);
    await page.addInitScript(watchLoad, { n: size.n, m: size.m });
    await page.goto(url, { timeout: 120000 });
    return await page.waitForFunction(() => window.__load.firstFrame, null, { polling: 100, timeout: 300000 }).then((h) => h.jsonValue());
  } finally {
    await context.close();
  }
}

// Opens url (page `who`) for size and takes the figures that wanted(name)
// asks for. Returns { name: value } (names without the size), with extras
// as 'name|what'.
export async function measureDrawing(browser, who, size, url, wanted) {
  const context = await browser.newContext({ viewport: VIEWPORT, acceptDownloads: true });
  try {
    const page = await context.newPage();
    watch(page, `${who} ${sizeName(size)}`);
    await page.addInitScript(watchLoad, { n: size.n, m: size.m });
    await page.goto(url, { timeout: 120000 });
    const load = await page.waitForFunction(() => window.__load.firstFrame && window.__load.settled && window.__load,
                                            null, { polling: 200, timeout: 300000 }).then((h) => h.jsonValue());
    await frames(page, 2);
    const values = { 'first frame': load.firstFrame, settled: load.settled };
    const cdp = await context.newCDPSession(page);
    for (const step of STEPS) {
      if ((step.pages || PAGES).includes(who) && step.figures.some(wanted)) {
        Object.assign(values, await step.run(page, { cdp, size }));
      }
    }
    return values;
  } finally {
    await context.close();
  }
}
