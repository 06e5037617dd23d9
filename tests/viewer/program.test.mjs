// Browser test of the program the page carries: opened from disk, the page
// compiles it under its Content-Security-Policy and runs it in its console
// (one run, started after the first paint), raising no error or policy
// report and fetching nothing. Run:  node tests/viewer/program.test.mjs
// Exits 77 (skipped) when Chromium or playwright-core is missing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, launch, viewerUrl } from './browser.mjs';

const env = await prerequisitesOrSkip();

let browser;
before(async () => { browser = await launch(env.chromium, env.executablePath); });
after(async () => { await browser?.close(); });

test('the page runs the program it carries, within its policy, fetching nothing', async () => {
  const page = await browser.newPage();
  const problems = [];
  page.on('console', (m) => { if (['error', 'warning'].includes(m.type())) problems.push(`console ${m.type()}: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('request', (r) => { if (!/^(file|blob|data):/.test(r.url())) problems.push(`request: ${r.url()}`); });
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (e) => { window.__violations = [...(window.__violations || []), e.violatedDirective]; });
  });
  await page.goto(viewerUrl());
  // The console's run says what it is doing; a program that could not start says "stopped".
  await page.waitForSelector('#console:is([data-state="waiting"], [data-state="stopped"], [data-state="ended"])',
    { state: 'attached' });
  assert.equal(await page.getAttribute('#console', 'data-state'), 'waiting');
  assert.match(await page.textContent('#console-output'), /^Edge Weighted Graphs \(Solution\) +How many nodes/);
  assert.deepEqual(await page.evaluate(() => window.__violations || []), []);
  assert.deepEqual(problems, []);
  await page.close();
});
