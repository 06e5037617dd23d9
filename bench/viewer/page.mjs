// What the benchmark's measurements share: waiting for frames, the longest
// task meanwhile, a timer from an action to the frame that shows its
// result, the page's complaints, and medians.

export const median = (xs) => percentile(xs, 0.5);
export function percentile(xs, p) {
  const s = xs.filter((x) => x !== undefined && !Number.isNaN(x)).sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * p))] : NaN;
}

// Waits for k frames to go by, and the task after the last.
export const frames = (page, k = 1) => page.evaluate((k) => new Promise((done) => {
  const next = (i) => (i ? requestAnimationFrame(() => next(i - 1)) : setTimeout(done));
  next(k);
}), k);

// The longest task (PerformanceObserver's longtask: 50 ms or more) from
// startLongTasks on; 0 when none was that long.
export const startLongTasks = (page) => page.evaluate(() => {
  const seen = window.__long = { durations: [], observer: null };
  seen.observer = new PerformanceObserver((list) => { for (const e of list.getEntries()) seen.durations.push(e.duration); });
  seen.observer.observe({ type: 'longtask' });
});
export const longestTask = (page) => page.evaluate(() => {
  const seen = window.__long;
  for (const e of seen.observer.takeRecords()) seen.durations.push(e.duration);
  seen.observer.disconnect();
  return Math.max(0, ...seen.durations);
});

// Put into a page before its own script: window.__paintedAfter(act, done,
// root, options) runs act() and resolves with the milliseconds from just
// before it to the task after the frame that follows the first moment
// done() holds (checked right after act, then at every change that a
// MutationObserver with options sees under root); with Infinity when that
// has not come in GIVE_UP_MS.
export function paintTimer() {
  const GIVE_UP_MS = 120000;
  window.__paintedAfter = (act, done, root = document, options = { subtree: true, childList: true }) => new Promise((resolve) => {
    let t0 = 0, over = false;
    const finish = () => {
      if (over || !done()) return;
      over = true;
      seen.disconnect();
      clearTimeout(giveUp);
      requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - t0)));
    };
    const giveUp = setTimeout(() => { over = true; seen.disconnect(); resolve(Infinity); }, GIVE_UP_MS);
    const seen = new MutationObserver(finish);
    seen.observe(root, options);
    t0 = performance.now();
    act();
    finish();
  });
}

// Reports to stderr what a page complains of: errors, warnings, uncaught
// errors, and any request for something not on this machine.
export function watch(page, what) {
  const say = (text) => process.stderr.write(`  ${what}: ${text}\n`);
  page.on('console', (m) => { if (['error', 'warning'].includes(m.type())) say(`console ${m.type()}: ${m.text().slice(0, 300)}`); });
  page.on('pageerror', (e) => say(`page error: ${e.message}`));
  page.on('request', (r) => { if (!/^(file|blob|data):/.test(r.url())) say(`request: ${r.url().slice(0, 200)}`); });
}
