// Finds Debian's Chromium and playwright-core, starts a headless browser
// that reaches nothing but the files it is given, and opens the viewer in it
// for a test file (usePages).
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { accessSync, constants } from 'node:fs';
import { delimiter, join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
// VIEWER_PAGE runs the tests against another build of the page.
export const VIEWER = process.env.VIEWER_PAGE || join(here, '..', '..', 'viewer', 'index.html');
export const viewerUrl = (query = '') => pathToFileURL(VIEWER).href + query;

// Exit code that test drivers (CTest's SKIP_RETURN_CODE, automake) read as "skipped".
export const SKIP = 77;

function executable(path) {
  try { accessSync(path, constants.X_OK); return true; } catch { return false; }
}

export function findChromium() {
  if (process.env.CHROMIUM) return executable(process.env.CHROMIUM) ? process.env.CHROMIUM : null;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (dir && executable(join(dir, name))) return join(dir, name);
    }
  }
  return null;
}

// Returns { chromium, executablePath } or { skip: reason }.
export async function prerequisites() {
  const executablePath = findChromium();
  if (!executablePath) {
    return { skip: 'no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)' };
  }
  try {
    const { chromium } = await import('playwright-core');
    return { chromium, executablePath };
  } catch (err) {
    return { skip: `playwright-core is not installed (npm ci --prefix tests/viewer): ${err.message}` };
  }
}

export function launch(chromium, executablePath) {
  // Playwright gives each launch a fresh temporary profile and adds
  // --no-sandbox itself when it runs as root.
  return chromium.launch({
    executablePath,
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// One browser for the tests of a file (started before them, closed after),
// and withPage(query, fn, options) to open the viewer in it: it runs
// fn(page, context), then fails on any console error or warning, uncaught
// page error, dialog (alert from injected markup) or request that left the
// machine. Opening a page costs more than loading one, so calls without
// options reuse the pages earlier calls left (each alone in its context, so
// that it counts as shown and gets its animation frames); options go to a
// new context of its own, closed after (colorScheme, permissions, ...; a
// page that downloads needs one, as Chromium may hold back a page's later
// downloads), and options.init is a script run before the page's.
export function usePages(env, viewport) {
  let browser;
  const idle = [];   // { context, page } left by finished calls, for the next ones
  before(async () => { browser = await launch(env.chromium, env.executablePath); });
  after(async () => { await browser?.close(); });
  return async function withPage(query, fn, options = null) {
    const { init, ...contextOptions } = options || {};
    let used = options ? null : idle.pop();
    if (!used) {
      const context = await browser.newContext({ viewport, ...contextOptions });
      used = { context, page: await context.newPage() };
    }
    const { context, page } = used;
    if (init) await page.addInitScript(init);
    const problems = [];
    page.on('console', (m) => { if (['error', 'warning'].includes(m.type())) problems.push(`console ${m.type()}: ${m.text()}`); });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('dialog', (d) => { problems.push(`dialog: ${d.message()}`); d.dismiss().catch(() => {}); });
    page.on('request', (r) => { if (!/^(file|blob|data):/.test(r.url())) problems.push(`request: ${r.url()}`); });
    try {
      await page.goto(viewerUrl(query));
      await fn(page, context);
      assert.deepEqual(problems, [], `problems on ${query.slice(0, 200)}`);
    } finally {
      if (options) await context.close();
      else { page.removeAllListeners(); idle.push(used); }
    }
  };
}
