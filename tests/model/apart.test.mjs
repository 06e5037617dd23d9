// The model stays apart from the view: its modules import only each other
// (and d3-force, which needs no DOM), and use none of the browser's globals,
// so they run in plain node as these tests run them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join, dirname, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const MODEL = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'viewer', 'src', 'model');
const BROWSER = /\b(document|window|navigator|location|history|requestAnimationFrame|cancelAnimationFrame|performance|getComputedStyle|CSS|Blob|Image|XMLSerializer)\b/;

test('model modules import only the model and d3-force, and use no browser global', () => {
  // Every .js file under the model, its folders included, as a path relative to it.
  const files = readdirSync(MODEL, { recursive: true }).filter((f) => f.endsWith('.js'));
  assert.ok(files.includes('replay.js') && files.includes('link.js') && files.some((f) => f.includes(sep)));
  for (const f of files) {
    const code = readFileSync(join(MODEL, f), 'utf8');
    for (const [, from] of code.matchAll(/^import\s[^'"]*['"]([^'"]+)['"]/gm)) {
      // (embedded:... is the program built to WebAssembly, which build.mjs puts in as text.)
      const inModel = /^\.\.?\/[\w./-]+\.js$/.test(from) && !relative(MODEL, resolve(MODEL, dirname(f), from)).startsWith('..');
      assert.ok(inModel || from === 'd3-force' || from.startsWith('embedded:'), `${f} imports ${from}`);
    }
    const lines = code.split('\n').filter((l) => !/^\s*\/\//.test(l));   // comments may name them
    const used = lines.find((l) => BROWSER.test(l.replace(/(['"`]).*?\1/g, '')));
    assert.equal(used, undefined, `${f} uses a browser global`);
  }
});
