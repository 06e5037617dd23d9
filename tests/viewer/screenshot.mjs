// Writes viewer/screenshot.png: the viewer showing a small undirected graph.
//   node tests/viewer/screenshot.mjs [query]
import { join, dirname } from 'node:path';
import { prerequisites, launch, viewerUrl, VIEWER, SKIP } from './browser.mjs';

const query = process.argv[2] || '?u&w&graph=4,2,3,10,1,2,7,0,1,5,0,3,2';
const out = join(dirname(VIEWER), 'screenshot.png');

const env = await prerequisites();
if (env.skip) { console.error(`SKIP: ${env.skip}`); process.exit(SKIP); }
const browser = await launch(env.chromium, env.executablePath);
try {
  const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
  await page.goto(viewerUrl(query));
  await page.screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  await browser.close();
}
