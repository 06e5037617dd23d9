// Writes viewer/screenshot.png: the viewer with the program run in its
// console, which has built a small undirected graph with a refused record
// (1,0:9) and a partial one (5,2:3); or, given a query, the viewer showing
// that link's graph.
//   node tests/viewer/screenshot.mjs [query]
import { join, dirname } from 'node:path';
import { prerequisites, launch, viewerUrl, VIEWER, SKIP } from './browser.mjs';

const query = process.argv[2];
const typed = ['4', 'n', '0 1 5', '1 2 7', '1 0 9', '5 2 3'];   // prints ?u&w&graph=4,5,2,3,1,0,9,1,2,7,0,1,5
const out = join(dirname(VIEWER), 'screenshot.png');

const env = await prerequisites();
if (env.skip) { console.error(`SKIP: ${env.skip}`); process.exit(SKIP); }
const browser = await launch(env.chromium, env.executablePath);
try {
  const page = await browser.newPage({ viewport: { width: 1600, height: 900 } });
  await page.goto(viewerUrl(query || ''));
  if (!query) {
    for (const line of typed) {
      await page.waitForSelector('#console[data-state="waiting"]');
      await page.fill('#console-input', line);
      await page.press('#console-input', 'Enter');
    }
    await page.waitForSelector('#console[data-state="waiting"]');
  }
  await page.waitForSelector('#drawing[data-settled]', { state: 'attached' });   // small graphs: at once
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await page.screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
}
