// The exports: SVG, PNG and the copied link.
// Run: node tests/viewer/export.test.mjs (exits 77, skipped, without Chromium
// or playwright-core).
import { test, describe, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { prerequisitesOrSkip, usePages, viewerUrl } from './browser.mjs';
import { read, PARALLEL, STATES } from './drawing.mjs';

const env = await prerequisitesOrSkip();
const withPage = usePages(env, { width: 1280, height: 900 });

describe('export and link', { concurrency: PARALLEL }, () => {
  test('the tools that need a graph are disabled until one is shown', () => withPage('', async (page) => {
    const enabled = () => page.evaluate(() => ['fit', 'export-svg', 'export-png', 'copy-link'].map((id) => !document.getElementById(id).disabled));
    assert.deepEqual(await enabled(), [false, false, false, false]);
    await page.fill('#link', '?u&w&graph=2,0,1');
    assert.deepEqual(await enabled(), [false, false, false, false], 'a bad link shows no graph');
    await page.fill('#link', '?u&w&graph=2,0,1,5');
    assert.deepEqual(await enabled(), [true, true, true, true]);
  }));

  test('Copy link copies the link of the step shown, as the program printed it then, and its note fades', () =>
    withPage(STATES, async (page) => {
      await page.locator('#step').fill('2');
      await page.click('#copy-link');
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), viewerUrl('?u&w&graph=4,1,2,7,0,1,5'));
      assert.equal(await page.textContent('#tool-status'), 'Link copied: the first 2 of 4 edges.');
      await page.waitForFunction(() => document.getElementById('tool-status').textContent === '', null, { timeout: 8000 });
    }, { permissions: ['clipboard-read', 'clipboard-write'] }));

  const dir = mkdtempSync(join(tmpdir(), 'viewer-test-'));
  after(() => rmSync(dir, { recursive: true, force: true }));
  let saved = 0;
  const save = async (page, button, name, timeout = 30000) => {
    const [download] = await Promise.all([page.waitForEvent('download', { timeout }), page.click(button)]);
    const path = join(dir, `${++saved}-${name}`);   // tests run side by side
    await download.saveAs(path);
    return { path, name: download.suggestedFilename() };
  };
  const DIRECTED = '?d&w&graph=5,3,4,1e+06,0,0,2,0,1,5,1,0,7,2,9,1';

  // Directed with arrowheads, a loop, a stub and a refused duplicate; undirected
  // with a partial and a refused record (states from the store's replay).
  for (const q of ['?d&w&graph=5,0,1,5,3,4,1e+06,0,0,2,0,1,5,1,0,7,2,9,1', '?u&w&graph=4,5,2,3,1,0,9,1,2,7,0,1,5']) {
    test(`Download SVG gives a standalone file that looks like the page: ${q}`, () => withPage(q, async (page, context) => {
      const shown = await read(page);
      const file = await save(page, '#export-svg', 'graph.svg');
      assert.equal(file.name, 'graph.svg');
      const text = readFileSync(file.path, 'utf8');
      assert.match(text, /^<svg[^>]* xmlns="http:\/\/www\.w3\.org\/2000\/svg"/);
      assert.match(text, /<style>/);
      const alone = await context.newPage();
      await alone.goto(pathToFileURL(file.path).href);
      // How each kind of element looks, by record state.
      const look = (p) => p.evaluate(() => {
        const props = ['fill', 'stroke', 'strokeDasharray', 'strokeWidth', 'opacity', 'markerEnd'];
        const style = (el) => [...props, ...(el.tagName === 'text' ? ['fontSize', 'fontWeight', 'fontFamily'] : [])]
          .map((k) => getComputedStyle(el)[k]).join(' ');
        const looks = {};
        for (const el of document.querySelectorAll('[data-edge], .weight, .vertex, .vertex-id')) {
          const kind = `${el.tagName}.${el.getAttribute('class') || ''}:${el.dataset.state || el.parentNode.dataset.state || ''}`;
          looks[kind] = style(el);
        }
        return { vertices: document.querySelectorAll('[data-vertex]').length, edges: document.querySelectorAll('[data-edge]').length,
                 parsed: !document.querySelector('parsererror'), titles: document.querySelectorAll('[data-edge] title').length,
                 looks };
      });
      const a = await look(alone), b = await look(page);
      assert.ok(a.parsed, 'the file parses as SVG');
      assert.deepEqual([a.vertices, a.edges], [shown.vertices.length, shown.edges.length]);
      assert.deepEqual(a.looks, b.looks, 'every kind of element looks the same alone as in the page');
      assert.ok(Object.keys(a.looks).some((k) => /refused/.test(k)));
      assert.equal(a.titles, shown.edges.length, 'each record carries its full text');
      await alone.close();
    }));
  }

  test('Download PNG gives a PNG image of the drawing', () => withPage(DIRECTED, async (page) => {
    const file = await save(page, '#export-png', 'graph.png');
    assert.equal(file.name, 'graph.png');
    const bytes = readFileSync(file.path);
    assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.ok(bytes.length > 5000, `only ${bytes.length} bytes`);
    const width = bytes.readUInt32BE(16), height = bytes.readUInt32BE(20);
    assert.ok(width > 200 && height > 200, `${width}x${height}`);
  }));

  // canvas.toBlob waits for the browser to be idle, which a busy page may
  // not be for seconds: here every frame is kept busy.
  test('Download PNG of a small graph comes even while the page is busy on every frame', () =>
    withPage('?u&w&graph=5,0,1,1,0,2,2,0,3,3,0,4,4,1,2,5,1,3,6,1,4,7,2,3,8,2,4,9,3,4,10', async (page) => {
      await page.evaluate(() => {
        const busy = () => { const until = performance.now() + 30; while (performance.now() < until); requestAnimationFrame(busy); };
        requestAnimationFrame(busy);
      });
      // (With toBlob it came after 1.4 s and more, or not at all; how soon it
      // comes is bench/viewer's figure, and 10 s, ten times its target, a hang.)
      for (let i = 0; i < 3; i++) {
        const file = await save(page, '#export-png', 'graph.png', 10000);
        assert.equal(readFileSync(file.path).readUInt32BE(0), 0x89504e47);
      }
    }, { acceptDownloads: true }));

  test('Copy link puts the link of the graph shown on the clipboard, also after a paste', () =>
    withPage('?u&w&graph=3,1,2,7,0,1,5', async (page) => {
      const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
      await page.click('#copy-link');
      await page.locator('#tool-status', { hasText: 'copied' }).waitFor();
      assert.equal(await clipboard(), viewerUrl('?u&w&graph=3,1,2,7,0,1,5'));
      await page.fill('#link', 'https://plotvex.example/index.html?d&w&graph=4,2,3,1e+06,0,0,-4');
      await page.click('#copy-link');
      assert.equal(await clipboard(), 'https://plotvex.example/index.html?d&w&graph=4,2,3,1e+06,0,0,-4');
    }, { permissions: ['clipboard-read', 'clipboard-write'] }));
});
