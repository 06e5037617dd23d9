// The exports: SVG, PNG and the copied link.
// Run: node tests/viewer/export.test.mjs (exits 77, skipped, without Chromium
// or playwright-core).
import { test, describe, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { inflateSync } from 'node:zlib';
import { prerequisitesOrSkip, usePages, viewerUrl, setStep } from './browser.mjs';
import { read, settled, PARALLEL, STATES } from './drawing.mjs';

const env = await prerequisitesOrSkip();

// A PNG's size and its top left pixel (RGBA, 8 bits a channel): whatever a
// first row's filter, its first pixel is stored as it is.
function pngCorner(bytes) {
  const width = bytes.readUInt32BE(16), height = bytes.readUInt32BE(20);
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const size = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    if (type === 'IDAT') data.push(bytes.subarray(at + 8, at + 8 + size));
    at += 12 + size;
  }
  assert.equal(bytes[25], 6, 'RGBA');
  const rows = inflateSync(Buffer.concat(data));
  return { width, height, corner: [...rows.subarray(1, 5)] };
}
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
        for (const el of document.querySelectorAll('path[data-record], .weight, .vertex, .vertex-id')) {
          const kind = `${el.tagName}.${el.getAttribute('class') || ''}:${el.dataset.state || el.parentNode.dataset.state || ''}`;
          looks[kind] = style(el);
        }
        return { vertices: document.querySelectorAll('[data-vertex]').length, edges: document.querySelectorAll('path[data-record]').length,
                 parsed: !document.querySelector('parsererror'), titles: document.querySelectorAll('path[data-record] title').length,
                 looks };
      });
      const a = await look(alone), b = await look(page);
      assert.ok(a.parsed, 'the file parses as SVG');
      assert.deepEqual([a.vertices, a.edges], [shown.vertices.length, shown.edges.length]);
      assert.deepEqual(a.looks, b.looks, 'every kind of element looks the same alone as in the page');
      assert.ok(Object.keys(a.looks).some((k) => /refused/.test(k)));
      assert.equal(a.titles, shown.edges.length, 'each record carries its title');
      await alone.close();
    }));
  }

  // Each record and vertex of the file carries its own text, in the page's
  // order, with none of the page's own hooks or highlight marks, while a vertex is
  // highlighted and in focus; and each element of the layers of records and
  // vertices is the page's, attribute for attribute (the file writes them
  // from what the page drew, not from the elements): also after steps back
  // and forth (records stepped away from are put aside, then brought back),
  // and with an algorithm's marks on them.
  const BIG = '?u&w&graph=300,' + Array.from({ length: 900 }, (_, i) => `${i % 300},${(i * 7 + 1) % 300},${i}`).join(',');
  const stepAbout = async (page) => { for (const k of [400, 100, 700]) await setStep(page, k); };
  const dijkstraDone = async (page) => {
    await page.selectOption('#algorithm', 'dijkstra');
    await page.fill('#algorithm-source', '0');
    await page.click('#algorithm-run');
    await page.waitForSelector('#algorithms[data-algorithm="dijkstra"]', { state: 'attached' });
    await page.evaluate(() => {
      const slider = document.getElementById('algorithm-step');
      slider.value = slider.max;
      slider.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await page.waitForSelector('#vertices [data-dist]', { state: 'attached' });
  };
  for (const [name, q, dash, act] of [['a small graph with a loop, a stub and a refused record', DIRECTED, '\u2192'],
                                      ['300 vertices, 900 records', BIG, '\u2014'],
                                      ['300 vertices, 900 records, stepped back and forth', BIG, '\u2014', stepAbout],
                                      ['marked by Dijkstra\'s last step', DIRECTED, '\u2192', dijkstraDone]]) {
    test(`Download SVG titles every record and vertex as the page names it: ${name}`, () => withPage(q, async (page, context) => {
      // (Each element of the two layers as [tag, attributes by name, text], but the page's
      // own attributes (its tab stop, a record's key, a vertex's name and role, which the
      // file gives as the title) and highlight mark; the title the file adds is no text of it.)
      const PAGE_ONLY = ['tabindex', 'data-edge', 'role', 'aria-label'];
      const layers = (pageOnly) => ['edges', 'vertices'].map((id) => [...document.getElementById(id).children].map((el) => [
        el.localName,
        el.getAttributeNames().filter((n) => !pageOnly.includes(n)).sort().map((n) =>
          [n, n === 'class' ? el.getAttribute(n).split(' ').filter((c) => c !== 'incident').join(' ') : el.getAttribute(n)]),
        [...el.childNodes].filter((c) => c.nodeType === Node.TEXT_NODE).map((c) => c.data).join(''),
      ]));
      const drawn = () => ({
        records: [...document.querySelectorAll('#edges [data-record]')].map((el) => [el.dataset.record, el.dataset.state]),
        vertices: [...document.querySelectorAll('#vertices [data-vertex]')].map((el) => el.dataset.vertex),
      });
      if (act) await act(page);
      await settled(page);   // (the file of a layout at rest)
      await page.focus('[data-vertex="0"]');   // (the highlight marks its records "incident")
      assert.ok(await page.locator('.incident').count(), 'a highlight is shown');
      const shown = await page.evaluate(drawn), elements = await page.evaluate(layers, PAGE_ONLY);
      const { keys, names } = await page.evaluate(() => ({
        keys: [...document.querySelectorAll('#edges [data-record]')].map((el) => el.dataset.edge),
        names: [...document.querySelectorAll('#vertices [data-vertex]')].map((el) => el.getAttribute('aria-label')),
      }));
      const alone = await context.newPage();
      await alone.goto(pathToFileURL((await save(page, '#export-svg', 'graph.svg')).path).href);
      assert.deepEqual(await alone.evaluate(layers, PAGE_ONLY), elements, 'the layers\' elements, as the page has them');
      const file = await alone.evaluate((drawn) => ({
        ...eval(`(${drawn})`)(),
        titles: [...document.querySelectorAll('#edges [data-record]')].map((el) => el.querySelector('title')?.textContent),
        vertexTitles: [...document.querySelectorAll('#vertices [data-vertex]')].map((el) => el.querySelector('title')?.textContent),
        marks: document.querySelectorAll('.incident, [tabindex], #lifted, #highlight, [data-edge], [role], [aria-label]').length,
      }), drawn.toString());
      assert.deepEqual([file.records, file.vertices], [shown.records, shown.vertices], 'the records and vertices, in the page\'s order');
      assert.deepEqual(file.vertexTitles, names, 'each vertex titled with its name');
      shown.records.forEach(([i, state], k) => {
        const [a, b, w] = keys[k].split(','), [first, ...more] = file.titles[k].split('\n');
        assert.equal(first, `${a} ${dash} ${b}, weight ${w}`, `record #${i}'s title`);
        assert.deepEqual(more, state === 'linked' ? [] : [`(${state})`], `record #${i}'s title says it is ${state}, and no more`);
      });
      assert.equal(file.marks, 0, 'no highlight, tab stop, drag layer, key or accessible name of the page');
      await alone.close();
    }, { acceptDownloads: true }));
  }

  // What an exported file says besides the drawing, read from the file alone.
  const caption = (p) => p.evaluate(() => {
    const texts = (sel) => [...document.querySelectorAll(`${sel} text`)].map((t) => t.textContent);
    const box = (sel) => { const r = document.querySelector(sel).getBoundingClientRect(); return { top: r.top, bottom: r.bottom }; };
    return {
      title: texts('.export-title').join(' '),
      legend: texts('.export-legend'),
      samples: [...document.querySelectorAll('.export-legend .sample .edge')].map((e) => getComputedStyle(e).strokeDasharray),
      background: getComputedStyle(document.querySelector('.background')).fill,
      titleFill: getComputedStyle(document.querySelector('.export-title text')).fill,
      order: [box('.export-title'), box('#edges'), box('.export-legend')],
    };
  });
  const LIGHT = { bg: 'rgb(255, 255, 255)', fg: 'rgb(29, 39, 51)' };   // style.css's light scheme

  for (const colorScheme of ['light', 'dark']) {
    test(`the SVG carries the title over the drawing and the legend of the kinds it draws, on the light colours (${colorScheme})`, () =>
      withPage(STATES, async (page, context) => {
        const title = await page.textContent('#summary');
        const legend = await page.$$eval('#legend li', (lis) => lis.map((li) => li.textContent));
        const alone = await context.newPage();
        await alone.goto(pathToFileURL((await save(page, '#export-svg', 'graph.svg')).path).href);
        const c = await caption(alone);
        assert.equal(c.title, title, 'the title, whole (wrapped into lines)');
        assert.deepEqual(c.legend, legend, 'every kind this graph draws: linked, partial, refused, stub, the newest');
        assert.deepEqual(c.samples.slice(1, 3), ['7px, 4px', '2px, 3px'], 'dashed and dotted, as the records are');
        assert.deepEqual([c.background, c.titleFill], [LIGHT.bg, LIGHT.fg]);
        const [head, drawn, foot] = c.order;
        assert.ok(head.bottom <= drawn.top + 1 && drawn.bottom <= foot.top + 1, `title, drawing, legend: ${JSON.stringify(c.order)}`);
        // At the first step only the record drawn then is in the legend.
        await setStep(page, 1);
        await alone.goto(pathToFileURL((await save(page, '#export-svg', 'graph.svg')).path).href);
        assert.deepEqual((await caption(alone)).legend.map((t) => t.split(':')[0]), ['linked', 'thicker']);
        await alone.close();
      }, { colorScheme, acceptDownloads: true }));

    test(`the PNG has the light background, and the title and legend above and below the drawing (${colorScheme})`, () =>
      withPage(STATES, async (page) => {
        const bytes = readFileSync((await save(page, '#export-png', 'graph.png')).path);
        const { width, height, corner } = pngCorner(bytes);
        assert.deepEqual(corner, [255, 255, 255, 255], 'a white corner');
        // As tall as the file with its caption, at the PNG's scale: taller than the drawing alone.
        const drawn = await page.evaluate(() => {
          const boxes = ['edges', 'labels', 'vertices'].map((id) => document.getElementById(id).getBBox());
          const x0 = Math.min(...boxes.map((b) => b.x)), x1 = Math.max(...boxes.map((b) => b.x + b.width));
          const y0 = Math.min(...boxes.map((b) => b.y)), y1 = Math.max(...boxes.map((b) => b.y + b.height));
          return { width: x1 - x0, height: y1 - y0 };
        });
        assert.ok(height / width > (drawn.height + 40) / (drawn.width + 40) * 1.2, `${width}x${height} for a drawing ${drawn.width}x${drawn.height}`);
      }, { colorScheme, acceptDownloads: true }));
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
