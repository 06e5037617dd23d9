// Links the program prints, drawn as the program stored them, and
// malformed or hostile links, refused without harm.
// Run: node tests/viewer/links.test.mjs (exits 77, skipped, without Chromium
// or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { read, PARALLEL, sorted, assertGeometry, assertNothingInjected } from './drawing.mjs';

const env = await prerequisitesOrSkip();
const withPage = usePages(env, { width: 1280, height: 900 });

describe('links the program prints', { concurrency: PARALLEL }, () => {
  const cases = [
    { q: '?u&w&graph=3,1,2,7,0,1,5', directed: false, n: 3, edges: ['1,2,7', '0,1,5'], head: /^Undirected graph: 3 vertices, 2 edges$/ },
    { q: '?d&w&graph=4,2,3,10', directed: true, n: 4, edges: ['2,3,10'], head: /^Directed graph: 4 vertices, 1 edge$/ },
    { q: '?u&w&graph=2,0,1,5', directed: false, n: 2, edges: ['0,1,5'] },
    { q: '?u&w&graph=3,1,0,9,2,2,3,0,1,5', directed: false, n: 3, edges: ['1,0,9', '2,2,3', '0,1,5'], head: /3 edges: 2 linked, 1 refused$/ },
    { q: '?u&w&graph=5,7,1,4', directed: false, n: 5, edges: ['7,1,4'], head: /5 vertices, 1 edge: 1 partial \(1 with an end out of range\)$/ },
    { q: '?u&w&graph=0,0,1,5', directed: false, n: 0, edges: [], bad: ['0,1,5'], head: /0 vertices, 1 edge: 1 refused \(1 not drawable\)$/ },
    { q: '?u&w&graph=3,', directed: false, n: 3, edges: [], head: /3 vertices, 0 edges$/ },
    { q: '?d&w&graph=3', directed: true, n: 3, edges: [], head: /3 vertices, 0 edges$/ },
    { q: '?d&w&graph=3,0,1,1e+06,1,2,1.5e+07,2,0,-4,1,1,0.5', directed: true, n: 3, edges: ['0,1,1e+06', '1,2,1.5e+07', '2,0,-4', '1,1,0.5'] },
    { q: '?d&w&graph=3,0,1,5,1,0,9,0,1,9,2,2,3,2,2,4,0,5,1,-1,2,2,3,3,3', directed: true, n: 3,
      edges: ['0,1,5', '1,0,9', '0,1,9', '2,2,3', '2,2,4', '0,5,1', '-1,2,2'], bad: ['3,3,3'],
      head: /8 edges: 4 linked, 4 refused \(2 with an end out of range, 1 not drawable\)$/ },
    { q: '?u&w&graph=4,2,3,10,1,2,7,0,1,5,0,3,2', directed: false, n: 4, edges: ['2,3,10', '1,2,7', '0,1,5', '0,3,2'] },
  ];
  for (const c of cases) {
    test(c.q, () => withPage(c.q, async (page) => {
      const s = await read(page);
      assert.equal(s.message, null);
      if (c.head) assert.match(s.summary, c.head);
      assert.match(s.summary, c.directed ? /^Directed/ : /^Undirected/);
      assert.deepEqual(s.vertices.map((v) => v.id), Array.from({ length: c.n }, (_, i) => String(i)));
      assert.deepEqual(s.vertices.map((v) => v.label), s.vertices.map((v) => v.id));
      assert.deepEqual(sorted(s.edges.map((e) => e.key)), sorted(c.edges));
      for (const e of s.edges) {
        const [a, b, w] = e.key.split(','), missing = [a, b].find((v) => !(+v >= 0 && +v < c.n));
        // The weight as written, as every record shows it; a stub also names its missing vertex at its far end.
        assert.equal(e.label, w, `label of ${e.key}`);
        assert.equal(e.end, missing === undefined ? null : `${missing}: no such vertex`, `the far end of ${e.key}`);
      }
      assert.ok(s.arrowIsMarker);
      for (const e of s.edges) {
        assert.equal(e.markerEnd, c.directed ? 'url(#arrow)' : null, `arrow head on ${e.key}`);
        assert.equal(e.markerStart, null);
      }
      assert.deepEqual(s.undrawable, c.bad || []);
      assert.equal(s.undrawableShown, Boolean(c.bad));
      assertGeometry(s, c.q);
    }));
  }

  test('the not-drawable list says which vertices are out of range', () =>
    withPage('?u&w&graph=5,7,9,4,6,6,2,0,0,1', async (page) => {
      const text = await page.locator('#undrawable').textContent();
      assert.match(text, /7,9,4: vertices 7 and 9 are outside 0\.\.4/);
      assert.match(text, /6,6,2: vertex 6 is outside 0\.\.4/);
    }));
});

// A hand-made link may write a weight as the program never would; the page
// shows that one text everywhere, listings included.
test('a weight written by hand shows as written on its label, in the listings and the tooltip', () =>
  withPage('?d&w&graph=3,1,2,+5,0,1,1000000', async (page) => {
    for (const [i, w] of [['1', '1000000'], ['2', '+5']]) {
      assert.equal(await page.textContent(`#labels [data-record="${i}"]`), w);
      assert.equal(await page.textContent(`#all-edges [data-record="${i}"]`), `(${i - 1},${i}:${w})`);
      await page.hover(`#labels [data-record="${i}"]`);
      await page.waitForSelector('#tip:not([hidden])');
      const tip = await page.textContent('#tip');
      assert.ok(tip.endsWith(`, weight ${w}`), tip);
    }
  }));


describe('malformed and hostile links', { concurrency: PARALLEL }, () => {
  const img = '<img src=x onerror=alert(1)>';
  const cases = [
    ['', /^No graph yet: type one into the program, or paste a link/],
    ['?u&w', /no graph= list/],
    ['?u&w&graph=', /vertex count, item 1 \(""\), is not a whole number/],
    ['?u&w&graph=3,a,b,c', /item 2 \("a"\) is not a whole number/],
    ['?u&w&graph=3,0,1', /has 3 items/],
    ['?u&w&graph=2,0,1,5,', /has 5 items/],
    ['?u&w&graph=-2', /vertex count -2 is negative/],
    ['?u&w&graph=2.5,0,1,5', /vertex count, item 1 \("2\.5"\), is not a whole number/],
    ['?u&w&graph=100000', /100000 vertices; this page draws at most 10000/],
    ['?u&w&graph=10001,', /10001 vertices; this page draws at most 10000/],
    ['?u&w&graph=2,' + Array(30001).fill('0,1,1').join(','), /30001 records; this page draws at most 30000/],
    ['?u&w&graph=2,0.5,1,5', /item 2 \("0\.5"\) is not a whole number/],
    ['?u&w&graph=2,0,1,', /weight in item 4 \(""\) is not a number/],
    ...['NaN', 'Infinity', 'inf', '0x10', '1e', '5px', '%ZZ'].map((w) =>
      [`?u&w&graph=2,0,1,${w}`, /weight in item 4 .* is not a number/]),
    ['?x&w&graph=2,0,1,5', /either d \(directed\) or u \(undirected\)/],
    ['?d&u&w&graph=2,0,1,5', /either d \(directed\) or u \(undirected\)/],
    ['?u&graph=2,0,1,5', /lacks the w key/],
    ['?u&w&graph=2,0,1,5&graph=2,', /more than one graph= list/],
    [`?u&w&graph=2,0,1,${img}`, /weight in item 4 \("<img src=x onerror=alert\(1\)>"\) is not a number/],
    ['?u&w&graph=2,0,1,5<script>window.__pwned=1</script>', /"5<script>window\.__pwned=1<\/script>"/],
    ['?u&w&graph=<svg onload=alert(1)>,0,1,5', /"<svg onload=alert\(1\)>"/],
    [`?u&w&graph=1,${img},0,5`, /vertex id in item 2 \("<img/],
    ['?<b>u</b>&w&graph=2,0,1,5', /either d/],
  ];
  for (const [q, expected] of cases) {
    test(q.length > 80 ? `${q.slice(0, 60)}... (${q.length} chars)` : q || '(no query)', () => withPage(q, async (page) => {
      const s = await read(page);
      assert.match(s.message ?? '', expected);
      assert.equal(s.messageKind, q === '' ? 'info' : 'error');
      assert.match(s.summary, /no graph drawn/);
      assert.equal(s.vertices.length, 0);
      assert.equal(s.edges.length, 0);
      assert.deepEqual(s.undrawable, []);
      assertNothingInjected(s);
    }));
  }
});
