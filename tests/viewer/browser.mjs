// Finds Debian's Chromium and playwright-core, and starts a headless browser
// that reaches nothing but the files it is given.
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
