// Nothing stale on screen: Restart takes the last run's graph, title,
// listings, memory view, story and half-typed line away until the new run
// prints a link; the link box holds the link of the graph shown, or
// nothing, whatever showed the graph. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/restart.test.mjs
// Exits 77 (skipped) when EWG_PROGRAM is unset or Chromium or
// playwright-core is missing.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { consoleSettled as settled, typeLines } from './typing.mjs';
import { prerequisitesOrSkip, usePages, viewerUrl } from './browser.mjs';

const env = await prerequisitesOrSkip('to run in the console');

// What the page shows of a graph, wherever it shows it.
const onScreen = (page) => page.evaluate(() => {
  const $ = (id) => document.getElementById(id);
  return {
    title: $('summary').textContent,
    drawn: document.querySelectorAll('#edges > *, #vertices > *, #labels > *').length,
    panel: !$('store').hidden,
    listings: $('adjacency').textContent + $('all-edges').textContent,
    memory: $('memory').textContent,
    story: $('step-story').textContent,
    legend: !$('legend').hidden,
    box: $('link').value,
    address: location.search,
    line: $('console-input').value,
  };
});
const NOTHING = { title: 'Graph viewer: no graph drawn', drawn: 0, panel: false, listings: '', memory: '', story: '',
                  legend: false, box: '', address: '', line: '' };
const LINK = (query) => `https://plotvex.example/index.html?${query}`;

for (const [name, viewport] of [['desktop', { width: 1400, height: 850 }], ['phone', { width: 390, height: 844 }]]) {
  const withPage = usePages(env, viewport);
  describe(`nothing stale (${name})`, () => {
    test('Restart shows nothing of the last run, nor keeps its half-typed line, until the new run prints a link', () =>
      withPage('', async (page) => {
        await settled(page);
        await typeLines(page, ['3', 'n', '0 1 5', '0 7 2']);
        assert.match((await onScreen(page)).title, /^Undirected graph: 3 vertices/);
        await page.fill('#console-input', '5');   // typed, not sent
        await page.click('#console-restart');
        await settled(page);
        assert.deepEqual(await onScreen(page), NOTHING);
        assert.match(await page.textContent('#console-output'), /How many nodes do you want in your graph\(ex: 2\)\? $/);
        await typeLines(page, ['4', 'y']);
        assert.deepEqual(await onScreen(page), NOTHING, 'no link printed yet');
        await typeLines(page, ['0 3 6']);
        const now = await onScreen(page);
        assert.match(now.title, /^Directed graph: 4 vertices, 1 /);
        assert.equal(now.box, LINK('d&w&graph=4,0,3,6'));
        // (The address follows the console's links once the run pauses.)
        await page.waitForFunction(() => location.search === '?d&w&graph=4,0,3,6');
      }));

    test('the first rows drawn after Restart are the new prompt\'s, from its first row, wherever the last run was scrolled to', () =>
      withPage('', async (page) => {
        await settled(page);
        await typeLines(page, ['9', 'n', '0 1 5', '1 2 6', '2 3 7', '3 4 8']);   // many rows, the pane scrolled to their end
        // Every redraw of the rows from the Restart on, as it leaves them (before the frame is painted).
        const drawn = await page.evaluate(() => new Promise((done) => {
          const lines = document.querySelector('#console-output .console-lines'), seen = [];
          new MutationObserver(() => {
            seen.push(lines.textContent);
            if (/\? $/.test(lines.textContent)) done(seen);   // the new run's prompt, wait for input
          }).observe(lines, { childList: true });
          document.getElementById('console-restart').click();
        }));
        assert.match(drawn.at(-1), /^Edge Weighted Graphs/, `rows drawn after Restart:\n${drawn.join('\n')}`);
      }));

    test('Continue this graph leaves no half-typed line to run into its first value', () =>
      withPage('?u&w&graph=3,0,1,5', async (page) => {
        await settled(page);
        await page.fill('#console-input', '1');
        await page.click('#console-continue');
        await settled(page);
        assert.equal(await page.inputValue('#console-input'), '');
        await typeLines(page, ['2 1 4']);
        assert.equal(await page.inputValue('#link'), LINK('u&w&graph=3,2,1,4,0,1,5'));
      }));

    test('the link box follows the graph shown, from the box, the console, a link clicked, the history', () =>
      withPage('', async (page) => {
        await settled(page);
        assert.equal(await page.inputValue('#link'), '');
        await page.fill('#link', '?d&w&graph=2,0,1,9');
        await page.waitForFunction(() => /^Directed graph: 2 vertices/.test(document.getElementById('summary').textContent));
        assert.equal(await page.inputValue('#link'), '?d&w&graph=2,0,1,9', 'the box keeps what was put in it');
        await typeLines(page, ['3', 'n', '0 1 5', '1 2 7']);
        assert.equal(await page.inputValue('#link'), LINK('u&w&graph=3,1,2,7,0,1,5'));
        // A link clicked in the output: the box holds it; back in history, the box holds that graph's link.
        await page.evaluate(async () => {
          const pane = document.getElementById('console-output');
          while (!pane.querySelector('a[data-query="u&w&graph=3,0,1,5"]') && pane.scrollTop > 0) {
            pane.scrollTop -= 50;
            await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
          }
        });
        await page.click('#console-output a[data-query="u&w&graph=3,0,1,5"]');
        await page.waitForFunction(() => document.querySelectorAll('#edges [data-record]').length === 1);
        assert.equal(await page.inputValue('#link'), LINK('u&w&graph=3,0,1,5'));
        await page.goBack();
        await page.waitForFunction(() => document.querySelectorAll('#edges [data-record]').length === 2);
        assert.equal(await page.inputValue('#link'), viewerUrl('?u&w&graph=3,1,2,7,0,1,5'));
        // A bad link typed into the box is the user's text: it stays, and so does the graph.
        await page.fill('#link', '?u&w&graph=3,0,1');
        await page.waitForSelector('#message:not([hidden])');
        assert.equal(await page.inputValue('#link'), '?u&w&graph=3,0,1');
      }));

    test('a link the box was given is replaced by what is typed or pasted into it after a click', () =>
      withPage('?u&w&graph=2,0,1,5', async (page) => {
        assert.equal(await page.inputValue('#link'), viewerUrl('?u&w&graph=2,0,1,5'));
        await page.click('#link');
        await page.keyboard.type('?d&w&graph=4,2,3,10');
        await page.waitForFunction(() => /^Directed graph: 4 vertices/.test(document.getElementById('summary').textContent));
        assert.equal(await page.inputValue('#link'), '?d&w&graph=4,2,3,10');
      }));

    test('a link too long to lay out in the box leaves it empty, and says so', () => {
      const records = Array.from({ length: 3000 }, (_, k) => `${k % 50},${(k * 7 + 1) % 50},${k}`).join(',');
      return withPage(`?u&w&graph=50,${records}`, async (page) => {
        assert.equal(await page.inputValue('#link'), '');
        assert.match(await page.getAttribute('#link', 'placeholder'), /The link of the graph shown is \d+ characters long: Copy link copies it\./);
      });
    });
  });
}
