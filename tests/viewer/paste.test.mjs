// The paste box: a link or the program's whole output, pasted, typed or
// cleared.
// Run: node tests/viewer/paste.test.mjs (exits 77, skipped, without Chromium
// or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { read, settled, PARALLEL, sorted, centreOf, origin, assertNothingInjected } from './drawing.mjs';
import { PROGRAM, run, blocks } from '../model/native.mjs';

const env = await prerequisitesOrSkip();
const withPage = usePages(env, { width: 1280, height: 900 });

describe('paste box', { concurrency: PARALLEL }, () => {
  const site = 'https://plotvex.example/index.html';

  test('a pasted link replaces the drawing, survives a reload, and clearing the box goes back to the address', () =>
    withPage('?u&w&graph=2,0,1,5', async (page) => {
      await page.fill('#link', `  ${site}?d&w&graph=4,2,3,10\n`);
      let s = await read(page);
      assert.equal(s.message, null);
      assert.match(s.summary, /^Directed graph: 4 vertices, 1 edge$/);
      assert.deepEqual(s.edges.map((e) => [e.key, e.markerEnd]), [['2,3,10', 'url(#arrow)']]);
      assert.equal(await page.evaluate(() => location.search), '?d&w&graph=4,2,3,10');
      await page.reload();
      s = await read(page);
      assert.deepEqual(s.edges.map((e) => e.key), ['2,3,10']);
      await page.fill('#link', `${site}?u&w&graph=3,0,1`);   // refused, so the address stays
      assert.match((await read(page)).message ?? '', /has 3 items/);
      await page.fill('#link', '');
      s = await read(page);
      assert.deepEqual(s.edges.map((e) => e.key), ['2,3,10'], 'an empty box shows the address again');
    }));

  test('the whole program output can be pasted: its last link is used', () => withPage('', async (page) => {
    const output = ['printAllEdges():  Unique Edges', '(0,1:5)', '', `${site}?u&w&graph=3,0,1,5`,
                    'addAdj: vertex 7 is out of bounds 0, 2. Abort.', '(1,2:7)', '(0,1:5)', '',
                    `${site}?u&w&graph=3,1,2,7,0,1,5`, ''].join('\n');
    await page.fill('#link', output);
    const s = await read(page);
    assert.equal(s.message, null);
    assert.deepEqual(sorted(s.edges.map((e) => e.key)), ['0,1,5', '1,2,7']);
  }));

  test('a query without the address, and the Show button', () => withPage('', async (page) => {
    // Set the text without an input event, so only the button can draw it.
    await page.evaluate(() => { document.getElementById('link').value = 'u&w&graph=3,1,0,9,2,2,3,0,1,5'; });
    assert.equal((await read(page)).edges.length, 0);
    await page.click('#show');
    const s = await read(page);
    assert.deepEqual(sorted(s.edges.map((e) => e.key)), ['0,1,5', '1,0,9', '2,2,3']);
    assert.equal(s.message, null);
  }));

  // Puts text on the clipboard as a copy would, and pastes it into the box with the keyboard.
  const paste = async (page, text) => {
    await page.focus('#link');
    await page.evaluate((text) => {
      document.addEventListener('copy', (ev) => { ev.clipboardData.setData('text/plain', text); ev.preventDefault(); }, { once: true });
      document.execCommand('copy');
    }, text);
    await page.keyboard.press('Control+V');
  };

  test('the whole output of a 200-vertex, 400-edge session (4 MB) pasted: its last link is drawn, and only that line kept',
    { skip: !PROGRAM && 'EWG_PROGRAM is not set; point it at the edge-weighted-graph program' }, () => withPage('', async (page) => {
      const triples = Array.from({ length: 400 }, (_, i) => `${(i * 37) % 200} ${(i * 91 + 7) % 200} ${100000 + i * 7}`);
      const output = run(['200', 'n', ...triples, '-1 -1 -1', ''].join('\n'));
      const link = output.split('\n').filter((l) => l.includes('graph=')).pop();
      assert.ok(output.length > 3.5e6, `${output.length} bytes`);
      assert.equal(blocks(output).length, 400);
      // A paste event of its own, carrying the text, as the browser's clipboard is
      // shared with the tests running beside this one. (How soon it is drawn is
      // bench/viewer's figure; 20 s, ten times its target, is a hang.)
      await page.evaluate((text) => {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        document.getElementById('link').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      }, output);
      await page.waitForFunction(() => document.querySelectorAll('[data-edge]').length === 400, null, { timeout: 20000 });
      assert.equal(await page.inputValue('#link'), link, 'the box holds the link line only');
      assert.match(await page.textContent('#summary'), /^Undirected graph: 200 vertices, 400 edges/);
    }));

  test('a real clipboard paste draws the link', () => withPage('', async (page) => {
    await page.fill('#link', '');
    await paste(page, 'https://plotvex.example/index.html?d&w&graph=3,2,2,3,0,1,5');
    const s = await read(page);
    assert.deepEqual(sorted(s.edges.map((e) => e.key)), ['0,1,5', '2,2,3']);
    assert.ok(s.edges.every((e) => e.markerEnd === 'url(#arrow)'));
  }));

  test('a malformed paste leaves the drawing as it is, dragged vertex too, with the error beside it', () =>
    withPage('?u&w&graph=3,1,2,7,0,1,5', async (page) => {
      const o = await origin(page), v = centreOf(await read(page), '1');
      await page.mouse.move(o.x + v.x, o.y + v.y);
      await page.mouse.down();
      await page.mouse.move(o.x + v.x + 60, o.y + v.y + 40, { steps: 4 });
      await page.mouse.up();
      await page.mouse.move(o.x + 2, o.y + 2);   // no highlight
      await settled(page);
      const before = await read(page);
      await page.fill('#link', `${site}?u&w&graph=2,0,1,<img src=x onerror=alert(1)><script>window.__pwned=1</script>`);
      let s = await read(page);
      assert.match(s.message ?? '', /is not a number/);
      assert.equal(s.messageKind, 'error');
      assert.ok(s.message.includes('<img src=x onerror=alert(1)>'), 'the markup is shown as text');
      // (to a hundredth of a pixel: the message above the drawing may move it by less)
      const rounded = (x) => JSON.parse(JSON.stringify(x, (_, v) => typeof v === 'number' ? Math.round(v * 100) / 100 : v));
      assert.deepEqual(rounded([s.summary, s.vertices, s.edges]), rounded([before.summary, before.vertices, before.edges]),
                       'the drawing is as it was');
      assert.ok(await page.isEnabled('#fit'), 'its tools stay');
      assertNothingInjected(s);
      assert.equal(await page.evaluate(() => location.search), '?u&w&graph=3,1,2,7,0,1,5', 'a bad link is not put in the address');
      await page.fill('#link', `${site}?u&w&graph=2,0,1,5`);
      s = await read(page);
      assert.equal(s.message, null);
      assert.deepEqual(s.edges.map((e) => e.key), ['0,1,5']);
    }));
});
