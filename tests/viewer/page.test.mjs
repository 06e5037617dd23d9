// The page as a whole: its contrast, its own script and nothing else, and
// a link typed key by key.
// Run: node tests/viewer/page.test.mjs (exits 77, skipped, without Chromium
// or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { read, sorted, SQUARE } from './drawing.mjs';

const env = await prerequisitesOrSkip();
const withPage = usePages(env, { width: 1280, height: 900 });

describe('page', () => {
  // WCAG contrast of two computed colours "rgb(r, g, b)".
  const contrast = (a, b) => {
    const lum = (c) => {
      const [r, g, bl] = c.match(/[\d.]+/g).slice(0, 3).map((v) => {
        const s = v / 255;
        return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    };
    const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
  };
  for (const scheme of ['light', 'dark']) {
    test(`${scheme} mode: text at least 7:1, labels at least 4.5:1`, () => withPage(SQUARE, async (page) => {
      const c = await page.evaluate(() => {
        const style = (sel) => getComputedStyle(document.querySelector(sel));
        return { page: style('body').backgroundColor, text: style('body').color, drawing: style('#canvas').backgroundColor,
                 label: style('.weight').fill, vertex: style('.vertex').fill, id: style('.vertex-id').fill,
                 muted: style('label').color };
      });
      const dark = contrast(c.page, 'rgb(0, 0, 0)') < contrast(c.page, 'rgb(255, 255, 255)');
      assert.equal(dark, scheme === 'dark', `the page is ${scheme}: ${c.page}`);
      assert.ok(contrast(c.text, c.page) >= 7, `body text ${c.text} on ${c.page}`);
      assert.ok(contrast(c.muted, c.page) >= 7, `muted text ${c.muted} on ${c.page}`);
      assert.ok(contrast(c.label, c.drawing) >= 4.5, `labels ${c.label} on ${c.drawing}`);
      assert.ok(contrast(c.id, c.vertex) >= 4.5, `vertex ids ${c.id} on ${c.vertex}`);
    }, { colorScheme: scheme }));
  }

  test('the page runs only its own script and style sheet', () => withPage(SQUARE, async (page) => {
    const csp = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
    // Compiling the program it carries is the one thing allowed beyond the hashes.
    assert.doesNotMatch(csp.replace(" 'wasm-unsafe-eval';", ';'), /unsafe/);
    assert.match(csp, /default-src 'none'/);
    assert.match(csp, /script-src 'sha256-[^']+' 'wasm-unsafe-eval'(;|$)/);
  }));

  test('typing a link key by key draws it once, keeps the drawing meanwhile, and raises no alert', () =>
    withPage('?u&w&graph=2,0,1,5', async (page) => {
      await page.evaluate(() => {
        window.__draws = 0; window.__emptied = false; window.__alerts = 0;
        new MutationObserver(() => {
          window.__draws++;
          if (!document.querySelector('#edges [data-edge]')) window.__emptied = true;
        }).observe(document.getElementById('edges'), { childList: true });
        new MutationObserver(() => {
          const m = document.getElementById('message');
          if (!m.hidden && m.getAttribute('role') === 'alert') window.__alerts++;
        }).observe(document.getElementById('message'), { childList: true, attributes: true, characterData: true, subtree: true });
      });
      await page.focus('#link');
      await page.keyboard.type('https://plotvex.example/index.html?d&w&graph=4,2,3,10,0,1,5', { delay: 15 });
      // Drawn once typing pauses.
      await page.waitForFunction(() => [...document.querySelectorAll('#edges [data-edge]')]
        .map((e) => e.dataset.edge).sort().join(' ') === '0,1,5 2,3,10');
      const seen = await page.evaluate(() => ({ draws: window.__draws, emptied: window.__emptied, alerts: window.__alerts }));
      assert.ok(seen.draws <= 2, `${seen.draws} redraws`);
      assert.equal(seen.emptied, false, 'a half-typed link does not wipe the drawing');
      assert.equal(seen.alerts, 0, 'no alert while typing');
      const s = await read(page);
      assert.deepEqual(sorted(s.edges.map((e) => e.key)), ['0,1,5', '2,3,10']);
      assert.equal(s.message, null);
      await page.keyboard.type('x');   // now broken: shown after the pause, quietly, over the drawing
      await page.waitForFunction(() => /not a number/.test(document.getElementById('message').textContent));
      const t = await read(page);
      assert.match(t.message, /not a number/);
      assert.equal(t.messageRole, 'status');
      assert.equal(t.edges.length, 2);
      await page.keyboard.press('Enter');   // asked for: announced
      assert.equal((await read(page)).messageRole, 'alert');
    }));
});
