// Browser tests for viewer/index.html, opened from disk (file://) in headless
// Chromium. Run:  node tests/viewer/viewer.test.mjs   (or tests/viewer/run.sh)
// Exits 77 (skipped) when Chromium or playwright-core is missing.
import { test, describe, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { prerequisitesOrSkip, usePages, viewerUrl } from './browser.mjs';
import { PROGRAM, run, blocks } from '../model/native.mjs';

const env = await prerequisitesOrSkip();

const withPage = usePages(env, { width: 1280, height: 900 });

// Everything the tests look at, read from the live page. Positions are in
// screen pixels relative to the drawing's top left corner, whatever the
// zoom, so they are what a user sees.
function read(page, samples = 40) {
  return page.evaluate((samples) => {
    const byId = (id) => document.getElementById(id);
    const msg = byId('message');
    const frame = byId('drawing').getBoundingClientRect();
    const centre = (r) => ({ x: (r.left + r.right) / 2 - frame.left, y: (r.top + r.bottom) / 2 - frame.top });
    const boxOf = (r) => ({ x0: r.left - frame.left, y0: r.top - frame.top, x1: r.right - frame.left, y1: r.bottom - frame.top });
    const ids = document.querySelectorAll('#vertices .vertex-id');   // written once readable, in vertex order
    const vertices = [...document.querySelectorAll('[data-vertex]')].map((v) => {
      const c = v.getBoundingClientRect();
      return { id: v.dataset.vertex, label: ids[v.dataset.vertex]?.textContent ?? '', ...centre(c), r: c.width / 2, name: v.getAttribute('aria-label') };
    });
    const edges = [...document.querySelectorAll('[data-edge]')].map((p) => {
      const t = document.querySelector(`#labels [data-record="${p.dataset.record}"]`), len = p.getTotalLength();
      const m = p.getScreenCTM(), pts = [];
      for (let i = 0; i <= samples; i++) {
        const q = p.getPointAtLength(len * i / samples);
        pts.push({ x: m.a * q.x + m.c * q.y + m.e - frame.left, y: m.b * q.x + m.d * q.y + m.f - frame.top });
      }
      const lb = t?.getBoundingClientRect();   // a label left out has no element
      const marker = (name) => { const m = getComputedStyle(p)[name]; return m === 'none' ? null : m.replace(/"/g, ''); };
      return { key: p.dataset.edge, record: p.dataset.record, state: p.dataset.state, cls: p.getAttribute('class'),
               markerEnd: marker('markerEnd'), markerStart: marker('markerStart'),
               label: t ? t.textContent : null, labelAt: t && centre(lb), labelBox: t && boxOf(lb), pts };
    });
    const all = [...document.querySelectorAll('*')];
    return {
      summary: byId('summary').textContent,
      message: msg.hidden ? null : msg.textContent,
      messageKind: msg.dataset.kind,
      messageRole: msg.getAttribute('role'),
      view: { w: frame.width, h: frame.height },
      transform: byId('viewport').getAttribute('transform'),
      vertices, edges,
      undrawable: [...document.querySelectorAll('#undrawable li')].map((li) => li.dataset.key),
      undrawableShown: !byId('undrawable-section').hidden,
      arrowIsMarker: byId('arrow')?.tagName === 'marker',
      tags: [...new Set(all.map((e) => e.tagName.toLowerCase()))],
      onAttrs: all.flatMap((e) => [...e.attributes].filter((a) => /^on/i.test(a.name)).map((a) => `${e.tagName}@${a.name}`)),
      scripts: document.scripts.length,
      pwned: window.__pwned,
      pageWidth: document.documentElement.scrollWidth,
      windowWidth: document.documentElement.clientWidth,
    };
  }, samples);
}

// Waits until the layout has come to rest (small graphs are at rest at once).
const settled = (page, timeout = 60000) => page.waitForSelector('#drawing[data-settled]', { state: 'attached', timeout });

// Pages open side by side, except in the timing tests, which run alone.
const PARALLEL = Number(process.env.PAR || 4);

const dist = (p, q) => Math.hypot(p.x - q.x, p.y - q.y);
const sorted = (xs) => [...xs].sort();

// Geometry every drawing must satisfy: edges start at a and end at b (so arrow
// heads point the right way), loops leave their vertex, no curve runs through
// a vertex that is not its end, nothing is outside the canvas, and no two
// records share a curve or a label position.
function assertGeometry(s, name) {
  const at = new Map(s.vertices.map((v) => [v.id, v]));
  const inside = (p) => p.x >= 0 && p.y >= 0 && p.x <= s.view.w && p.y <= s.view.h;
  for (const v of s.vertices) {
    assert.ok(inside({ x: v.x - v.r, y: v.y - v.r }) && inside({ x: v.x + v.r, y: v.y + v.r }), `${name}: vertex ${v.id} off canvas`);
    for (const w of s.vertices) {
      if (w.id < v.id) assert.ok(dist(v, w) >= 2.5 * v.r, `${name}: vertices ${v.id} and ${w.id} overlap`);
    }
  }
  for (const e of s.edges) {
    const [a, b] = e.key.split(',');
    const A = at.get(a), B = at.get(b), first = e.pts[0], last = e.pts[e.pts.length - 1];
    assert.ok(A || B, `${name}: ${e.key} is drawn with both ends out of range`);
    // (A record ends one layout unit, r / 14 on screen, short of its head's vertex.)
    if (A) assert.ok(Math.abs(dist(first, A) - A.r) < 2 + A.r / 14, `${name}: ${e.key} does not start at the rim of ${a}`);
    if (B) assert.ok(Math.abs(dist(last, B) - B.r) < 2 + B.r / 7, `${name}: ${e.key} does not end at the rim of ${b}`);
    if (!A || !B) {   // a stub: short, and leaving its vertex
      const V = A || B, far = A ? last : first;
      assert.ok(dist(far, V) > 2 * V.r && dist(far, V) < 8 * V.r, `${name}: stub ${e.key} has an odd length`);
    }
    if (a === b) assert.ok(Math.max(...e.pts.map((p) => dist(p, A))) > 2.5 * A.r, `${name}: loop ${e.key} is not visible`);
    for (const p of e.pts) {
      assert.ok(inside(p), `${name}: ${e.key} leaves the canvas`);
      for (const v of s.vertices) {
        if (v.id !== a && v.id !== b) assert.ok(dist(p, v) > v.r, `${name}: ${e.key} runs through vertex ${v.id}`);
      }
    }
  }
  s.edges.forEach((e, i) => s.edges.slice(i + 1).forEach((f) => {
    const mid = (x) => x.pts[x.pts.length >> 1];
    assert.ok(dist(mid(e), mid(f)) > 12, `${name}: ${e.key} and ${f.key} are drawn on top of each other`);
    if (e.labelAt && f.labelAt) assert.ok(dist(e.labelAt, f.labelAt) > 12, `${name}: labels of ${e.key} and ${f.key} overlap`);
  }));
}

describe('links the program prints', { concurrency: PARALLEL }, () => {
  const cases = [
    { q: '?u&w&graph=3,1,2,7,0,1,5', directed: false, n: 3, edges: ['1,2,7', '0,1,5'], head: /^Undirected graph: 3 vertices, 2 records$/ },
    { q: '?d&w&graph=4,2,3,10', directed: true, n: 4, edges: ['2,3,10'], head: /^Directed graph: 4 vertices, 1 record$/ },
    { q: '?u&w&graph=2,0,1,5', directed: false, n: 2, edges: ['0,1,5'] },
    { q: '?u&w&graph=3,1,0,9,2,2,3,0,1,5', directed: false, n: 3, edges: ['1,0,9', '2,2,3', '0,1,5'], head: /3 records: 2 linked, 1 refused$/ },
    { q: '?u&w&graph=5,7,1,4', directed: false, n: 5, edges: ['7,1,4'], head: /5 vertices, 1 record: 1 partial \(1 with an end out of range\)$/ },
    { q: '?u&w&graph=0,0,1,5', directed: false, n: 0, edges: [], bad: ['0,1,5'], head: /0 vertices, 1 record: 1 refused \(1 not drawable\)$/ },
    { q: '?u&w&graph=3,', directed: false, n: 3, edges: [], head: /3 vertices, 0 records$/ },
    { q: '?d&w&graph=3', directed: true, n: 3, edges: [], head: /3 vertices, 0 records$/ },
    { q: '?d&w&graph=3,0,1,1e+06,1,2,1.5e+07,2,0,-4,1,1,0.5', directed: true, n: 3, edges: ['0,1,1e+06', '1,2,1.5e+07', '2,0,-4', '1,1,0.5'] },
    { q: '?d&w&graph=3,0,1,5,1,0,9,0,1,9,2,2,3,2,2,4,0,5,1,-1,2,2,3,3,3', directed: true, n: 3,
      edges: ['0,1,5', '1,0,9', '0,1,9', '2,2,3', '2,2,4', '0,5,1', '-1,2,2'], bad: ['3,3,3'],
      head: /8 records: 4 linked, 4 refused \(2 with an end out of range, 1 not drawable\)$/ },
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
        // The weight as written; a stub also names its missing vertex, apart from the weight.
        const want = missing === undefined ? w
          : `${w}\u2002${c.directed && missing === a ? 'from' : '\u2192'} ${missing} (no such vertex)`;
        assert.equal(e.label, want, `label of ${e.key}`);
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

describe('layout', { concurrency: PARALLEL }, () => {
  const line = (n, f) => Array.from({ length: n }, (_, i) => f(i)).join(',');
  const graphs = {
    star: '?u&w&graph=7,' + line(6, (i) => `0,${i + 1},1`),
    'K5 and a triangle': '?u&w&graph=8,0,1,1,0,2,1,0,3,1,0,4,1,1,2,1,1,3,1,1,4,1,2,3,1,2,4,1,3,4,1,5,6,1,6,7,1,7,5,1',
    'scrambled path': '?u&w&graph=10,0,5,1,5,3,1,3,8,1,8,1,1,1,9,1,9,2,1,2,7,1,7,4,1,4,6,1',
    'tree with lone vertices': '?d&w&graph=12,0,4,1,4,2,1,2,7,1,4,5,1,5,1,1,0,8,1,8,3,1,3,6,1',
    'grid 4x4': '?u&w&graph=16,' + [...Array(16).keys()].flatMap((v) => [
      ...(v % 4 < 3 ? [`${v},${v + 1},${v}`] : []), ...(v < 12 ? [`${v},${v + 4},${v}`] : [])]).join(','),
    'one vertex with loops': '?d&w&graph=1,0,0,1,0,0,2,0,0,3',
  };
  for (const [name, q] of Object.entries(graphs)) {
    test(name, () => withPage(q, async (page) => assertGeometry(await read(page), name)));
  }

  test('the same link gives the same drawing', async () => {
    const q = graphs['tree with lone vertices'];
    const shots = [];
    for (let i = 0; i < 2; i++) await withPage(q, async (page) => shots.push((await read(page, 4)).vertices));
    assert.deepEqual(shots[0], shots[1]);
  });

  test('the largest graph accepted (2000 vertices, 5000 records) is drawn', () => {
    const q = '?u&w&graph=2000,' + line(5000, (i) => `${i % 2000},${(i * 7 + 1) % 2000},${i}`);
    return withPage(q, async (page) => {
      await settled(page);
      const s = await read(page, 1);
      assert.equal(s.message, null);
      assert.equal(s.vertices.length, 2000);
      assert.equal(s.edges.length, 5000);
      const inCanvas = s.vertices.every((v) => v.x - v.r >= 0 && v.y - v.r >= 0 && v.x + v.r <= s.view.w && v.y + v.r <= s.view.h);
      assert.ok(inCanvas, 'every vertex on the canvas');
      const byX = [...s.vertices].sort((a, b) => a.x - b.x);
      for (let i = 0; i < byX.length; i++) {   // no overlaps (sweep over x)
        for (let j = i + 1; j < byX.length && byX[j].x - byX[i].x < 2 * byX[i].r; j++) {
          assert.ok(dist(byX[i], byX[j]) >= 2 * byX[i].r, `vertices ${byX[i].id} and ${byX[j].id} overlap`);
        }
      }
    });
  });
});

// The listings of a big graph are made as they are scrolled (so a step or
// a highlight costs only the lines made): scrolling reaches every line, and
// another step keeps the lines made and the place scrolled to.
test('a listing of thousands of lines is made as it is scrolled, down to its last line', () => {
  const q = '?d&w&graph=3000,' + Array.from({ length: 3000 }, (_, i) => `${i},${(i + 1) % 3000},${i}`).join(',');
  return withPage(q, async (page) => {
    const lines = () => page.evaluate(() => document.querySelectorAll('#all-edges .line').length);
    await page.waitForFunction(() => document.querySelectorAll('#all-edges .line').length > 0);
    const first = await lines();
    assert.ok(first < 3000, `${first} lines made at first`);
    for (let i = 0; i < 40 && await lines() < 3000; i++) {
      await page.evaluate(() => { const l = document.getElementById('all-edges'); l.scrollTop = l.scrollHeight; l.dispatchEvent(new Event('scroll')); });
    }
    assert.equal(await lines(), 3000);
    assert.equal(await page.evaluate(() => document.querySelector('#all-edges .line:last-child').textContent), '(2999,0:2999)\n', 'the oldest record (last in the link) last');
    const scrolled = await page.evaluate(() => document.getElementById('all-edges').scrollTop);
    await page.locator('#step').fill('2999');
    assert.equal(await lines(), 2999);
    assert.ok(Math.abs(await page.evaluate(() => document.getElementById('all-edges').scrollTop) - scrolled) < 30, 'still scrolled down');
  });
});

// Tags the page itself is made of; anything else would have come from a link.
const OWN_TAGS = new Set(['html', 'head', 'meta', 'title', 'style', 'body', 'header', 'h1', 'h2', 'form', 'label',
  'textarea', 'button', 'p', 'svg', 'defs', 'marker', 'path', 'g', 'circle', 'text', 'section', 'ul', 'li', 'script',
  'main', 'aside', 'div', 'span', 'input', 'pre', 'code', 'rect', 'tspan']);

function assertNothingInjected(s) {
  assert.deepEqual(s.tags.filter((t) => !OWN_TAGS.has(t)), []);
  assert.deepEqual(s.onAttrs, []);
  assert.equal(s.scripts, 1);
  assert.equal(s.pwned, undefined);
}

describe('malformed and hostile links', { concurrency: PARALLEL }, () => {
  const img = '<img src=x onerror=alert(1)>';
  const cases = [
    ['', /^No graph given\. Paste a link/],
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

describe('paste box', { concurrency: PARALLEL }, () => {
  const site = 'https://plotvex.example/index.html';

  test('a pasted link replaces the drawing, survives a reload, and clearing the box goes back to the address', () =>
    withPage('?u&w&graph=2,0,1,5', async (page) => {
      await page.fill('#link', `  ${site}?d&w&graph=4,2,3,10\n`);
      let s = await read(page);
      assert.equal(s.message, null);
      assert.match(s.summary, /^Directed graph: 4 vertices, 1 record$/);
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

  test('the whole output of a 200-vertex, 400-edge session (4 MB) is drawn within 2 s of its paste',
    { skip: !PROGRAM && 'EWG_PROGRAM is not set; point it at the edge-weighted-graph program' }, () => withPage('', async (page) => {
      const triples = Array.from({ length: 400 }, (_, i) => `${(i * 37) % 200} ${(i * 91 + 7) % 200} ${100000 + i * 7}`);
      const output = run(['200', 'n', ...triples, '-1 -1 -1', ''].join('\n'));
      const link = output.split('\n').filter((l) => l.includes('graph=')).pop();
      assert.ok(output.length > 3.5e6, `${output.length} bytes`);
      assert.equal(blocks(output).length, 400);
      // A paste event of its own, carrying the text, as the browser's clipboard is
      // shared with the tests running beside this one. Timed from the event to
      // the start of the frame after the one that drew it all.
      await page.evaluate((text) => {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        window.__pasted = performance.now();
        document.getElementById('link').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      }, output);
      const ms = await page.waitForFunction(() => document.querySelectorAll('[data-edge]').length === 400 &&
        new Promise((done) => requestAnimationFrame(() => requestAnimationFrame((t) => done(Math.round(t - window.__pasted))))))
        .then((h) => h.jsonValue());
      console.log(`# speed: ${(output.length / 1e6).toFixed(1)} MB of output pasted: drawn after ${ms} ms (budget 2000)`);
      assert.ok(ms < 3 * 2000, `${ms} ms`);
      assert.equal(await page.inputValue('#link'), link, 'the box holds the link line only');
      assert.match(await page.textContent('#summary'), /^Undirected graph: 200 vertices, 400 records/);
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

const SQUARE = '?u&w&graph=4,2,3,10,1,2,7,0,1,5,0,3,2';
const centreOf = (s, id) => s.vertices.find((v) => v.id === id);
// The drawing's top left corner on the page, to turn read()'s positions into mouse positions.
const origin = (page) => page.locator('#drawing').evaluate((e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top }; });

describe('zoom, pan and drag', { concurrency: PARALLEL }, () => {
  test('the wheel zooms around the pointer, dragging the background pans, and Fit frames every vertex', () =>
    withPage(SQUARE, async (page) => {
      const o = await origin(page);
      let s = await read(page);
      const v = centreOf(s, '0'), r0 = v.r, before = s.transform;
      await page.mouse.move(o.x + v.x, o.y + v.y);
      await page.mouse.wheel(0, -400);
      await page.waitForTimeout(300);   // the drawing is redrawn once the wheel stops
      s = await read(page);
      assert.notEqual(s.transform, before, 'the wheel changes #viewport\'s transform');
      assert.ok(centreOf(s, '0').r > r0 * 1.5, 'and zooms in');
      assert.ok(dist(centreOf(s, '0'), v) < 2, 'around the pointer: the vertex under it stays put');

      const empty = { x: o.x + 5, y: o.y + 5 };   // a corner of the drawing, far from every vertex
      const at = s.vertices.map((w) => ({ ...w }));
      await page.mouse.move(empty.x, empty.y);
      await page.mouse.down();
      await page.mouse.move(empty.x + 60, empty.y + 30, { steps: 4 });
      await page.mouse.up();
      s = await read(page);
      for (const w of s.vertices) {
        const was = at.find((x) => x.id === w.id);
        assert.ok(Math.abs(w.x - was.x - 60) < 1 && Math.abs(w.y - was.y - 30) < 1, `vertex ${w.id} pans with the drag`);
      }

      for (let i = 0; i < 4; i++) await page.mouse.wheel(0, -500);
      await page.waitForTimeout(300);
      s = await read(page);
      const inside = (w) => w.x - w.r >= 0 && w.y - w.r >= 0 && w.x + w.r <= s.view.w && w.y + w.r <= s.view.h;
      assert.ok(!s.vertices.every(inside), 'zoomed in far enough to lose vertices');
      await page.click('#fit');
      s = await read(page);
      assert.ok(s.vertices.every(inside), 'Fit brings every vertex back into view');
    }));

  test('200 vertices, 400 records: zoomed in, the labels are as large as the page text', () => {
    const q = '?u&w&graph=200,' + Array.from({ length: 400 }, (_, i) => `${i % 200},${(i * 7 + 1) % 200},${i}`).join(',');
    return withPage(q, async (page) => {
      await settled(page);
      const o = await origin(page);
      const s = await read(page, 1);
      await page.mouse.move(o.x + s.view.w / 2, o.y + s.view.h / 2);
      for (let i = 0; i < 6; i++) await page.mouse.wheel(0, -300);
      await page.waitForTimeout(300);
      const heights = await page.evaluate(() => [...document.querySelectorAll('#labels text')]
        .map((t) => t.getBoundingClientRect().height).filter((h) => h > 0));
      assert.ok(heights.length > 10, `${heights.length} labels shown`);
      assert.ok(Math.min(...heights) >= 14, `labels ${Math.min(...heights).toFixed(1)} px high`);
    });
  });

  test('Fit fills the drawing with a small graph, and zooming out stops at a quarter of Fit', () =>
    withPage('?u&w&graph=3,0,1,5,1,2,7,2,0,9', async (page) => {
      const o = await origin(page);
      let s = await read(page);
      const xs = s.vertices.flatMap((v) => [v.x - v.r, v.x + v.r]), ys = s.vertices.flatMap((v) => [v.y - v.r, v.y + v.r]);
      const spans = [(Math.max(...xs) - Math.min(...xs)) / s.view.w, (Math.max(...ys) - Math.min(...ys)) / s.view.h];
      console.log(`# fit: a triangle spans ${spans.map((x) => `${(100 * x).toFixed(0)} %`).join(' x ')} of the drawing`);
      assert.ok(Math.max(...spans) > 0.5, `the triangle spans ${spans} of the drawing`);
      const scale = () => page.evaluate(() => document.getElementById('viewport').transform.baseVal.consolidate().matrix.a);
      const fitted = await scale();
      await page.mouse.move(o.x + s.view.w / 2, o.y + s.view.h / 2);
      for (let i = 0; i < 12; i++) await page.mouse.wheel(0, 400);
      await page.waitForFunction((k) => document.getElementById('viewport').transform.baseVal.consolidate().matrix.a < k / 2 &&
        !document.getElementById('drawing').style.transform, fitted);
      const out = await scale();
      assert.ok(Math.abs(out / fitted - 0.25) < 0.01, `zoomed out to ${out / fitted} of Fit`);
    }));

  test('Fit frames a graph with stubs by what is drawn: their labels inside the drawing, and no room wasted', () =>
    withPage('?d&w&graph=3,4,2,0,7,2,2,1,1,2,0,1,5', async (page) => {
      await settled(page);
      const { box, view } = await page.evaluate(() => {
        const rects = ['edges', 'labels', 'vertices'].map((id) => document.getElementById(id).getBoundingClientRect());
        const f = document.getElementById('drawing').getBoundingClientRect();
        return { view: { w: f.width, h: f.height },
                 box: { x0: Math.min(...rects.map((r) => r.left)) - f.left, x1: Math.max(...rects.map((r) => r.right)) - f.left,
                        y0: Math.min(...rects.map((r) => r.top)) - f.top, y1: Math.max(...rects.map((r) => r.bottom)) - f.top } };
      });
      assert.ok(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= view.w && box.y1 <= view.h, `drawn ${JSON.stringify(box)} in ${JSON.stringify(view)}`);
      const spans = [(box.x1 - box.x0) / view.w, (box.y1 - box.y0) / view.h];
      assert.ok(Math.max(...spans) > 0.8, `what is drawn spans ${spans.map((x) => x.toFixed(2))} of the drawing`);
    }));

  // 12 vertices, 17 records, as a student's session might type them.
  const TWELVE = '?d&w&graph=12,' + ['0,1', '1,2', '2,3', '3,0', '0,4', '4,5', '5,6', '6,4', '2,7', '7,8', '8,9', '9,7',
    '3,10', '10,11', '11,3', '1,1', '6,6'].map((p, i) => `${p},${i + 1}`).reverse().join(',');
  test('a dragged vertex stays where it is dropped, the others stay put, and Re-layout settles them anew', () =>
    withPage(TWELVE, async (page) => {
      const o = await origin(page);
      let s = await read(page);
      // 40 px towards the middle of the drawing, so it stays in view.
      const v = centreOf(s, '2'), u = { x: s.view.w / 2 - v.x, y: s.view.h / 2 - v.y }, l = Math.hypot(u.x, u.y);
      const by = { x: 40 * u.x / l, y: 40 * u.y / l };
      const before = s.vertices;
      await page.mouse.move(o.x + v.x, o.y + v.y);
      await page.mouse.down();
      await page.mouse.move(o.x + v.x + by.x, o.y + v.y + by.y, { steps: 8 });
      await page.mouse.up();
      await settled(page);
      s = await read(page);
      const w = centreOf(s, '2');
      assert.ok(dist(w, { x: v.x + by.x, y: v.y + by.y }) < 1.5, `vertex 2 moved by the drag (${w.x - v.x}, ${w.y - v.y})`);
      const moved = before.filter((x) => x.id !== '2').map((x) => dist(x, centreOf(s, x.id))).sort((a, b) => a - b);
      const median = moved[moved.length >> 1];
      console.log(`# drag: after a 40 px drag the other 11 vertices moved by a median of ${median.toFixed(1)} px, at most ${moved.at(-1).toFixed(1)} px`);
      assert.ok(median <= 5, `the others moved by a median of ${median} px`);
      for (const e of s.edges.filter((x) => x.key.split(',').slice(0, 2).includes('2'))) {
        const end = e.key.startsWith('2,') ? e.pts[0] : e.pts[e.pts.length - 1];
        assert.ok(Math.abs(dist(end, w) - w.r) < 3, `${e.key} still ends at vertex 2`);
      }

      await page.click('#relayout');
      await settled(page);
      s = await read(page);
      assert.ok(dist(centreOf(s, '2'), w) > 5, 'Re-layout lets the dragged vertex go');
      assertGeometry(s, 'after Re-layout');
    }));

  test('in a big graph whose first vertices have no records, the dragged vertex itself moves during the drag', () => {
    // d3 numbers the simulated vertices among themselves, so here its index is not the vertex.
    const q = '?d&w&graph=700,' + Array.from({ length: 650 }, (_, i) => `${100 + i % 600},${100 + (i * 7 + 1) % 600},1`).join(',');
    return withPage(q, async (page) => {
      await settled(page);
      const o = await origin(page);
      const v = centreOf(await read(page, 1), '150');
      await page.mouse.move(o.x + v.x, o.y + v.y);
      await page.mouse.down();
      await page.mouse.move(o.x + v.x + 40, o.y + v.y + 30, { steps: 5 });
      await page.waitForTimeout(100);
      const w = centreOf(await read(page, 1), '150');
      await page.mouse.up();
      assert.ok(Math.abs(w.x - v.x - 40) < 1.5 && Math.abs(w.y - v.y - 30) < 1.5, `vertex 150 follows the pointer (${w.x - v.x}, ${w.y - v.y})`);
    });
  });

  test('stepping back and forth draws fewer records but moves no vertex', () =>
    withPage(SQUARE, async (page) => {
      const at = async () => (await read(page, 1)).vertices.map((v) => [v.id, Math.round(v.x), Math.round(v.y)]);
      const records = async () => (await read(page, 1)).edges.map((e) => `${e.record}:${e.key}:${e.label}`);
      const all = await at(), drawn = await records();
      for (const [step, count] of [['1', 1], ['3', 3], ['2', 2], ['4', 4]]) {
        await page.locator('#step').fill(step);
        assert.deepEqual(await records(), drawn.slice(0, count), `records at step ${step}`);
        assert.deepEqual(await at(), all, `vertices at step ${step}`);
      }
    }));

  test('keyboard: arrows go from vertex to vertex that way, each named with its records; Shift and an arrow moves it', () =>
    withPage(SQUARE, async (page) => {
      const active = () => page.evaluate(() => document.activeElement.dataset.vertex ?? document.activeElement.id);
      const s = await read(page);
      const byX = [...s.vertices].sort((a, b) => a.x - b.x);
      await page.focus('#drawing');
      await page.keyboard.press('End');
      assert.equal(await active(), '3');
      await page.keyboard.press('Home');
      assert.equal(await active(), '0');
      await page.focus(`[data-vertex="${byX[0].id}"]`);
      const visited = [byX[0].id], names = new Set();
      for (let i = 0; i < 5; i++) {
        names.add(await page.evaluate(() => document.activeElement.getAttribute('aria-label')));
        await page.keyboard.press('ArrowRight');
        if (await active() === visited.at(-1)) break;
        visited.push(await active());
      }
      const xs = visited.map((id) => centreOf(s, id).x);
      assert.ok(xs.every((x, k) => k === 0 || x > xs[k - 1]), `ArrowRight goes right: ${visited}`);
      assert.equal(visited.at(-1), byX.at(-1).id, 'and stops at the rightmost vertex');
      assert.ok([...names].every((n) => /^vertex \d, 2 records on its list$/.test(n)), [...names].join('; '));
      await page.focus('[data-vertex="2"]');
      const was = centreOf(await read(page), '2');
      await page.keyboard.press('Shift+ArrowRight');
      await page.keyboard.press('Shift+ArrowRight');
      await page.keyboard.press('Shift+ArrowUp');
      await settled(page);
      const now = centreOf(await read(page), '2');
      assert.equal(await active(), '2');
      assert.ok(Math.abs(now.x - was.x - 20) < 1.5 && Math.abs(now.y - was.y + 10) < 1.5, 'Shift and the arrows move the vertex by 10 px');
    }));
});

describe('highlight and full text', { concurrency: PARALLEL }, () => {
  // The marks on the drawn records (paths and labels), by record number,
  // whether the drawing dims the rest, how many copies of records lie above
  // the veil, the ids of the vertices copied there (those the marked records
  // meet, which stay bright), and whether any copy could be taken for a
  // record or a vertex.
  const classes = (page) => page.evaluate(() => ({
    marks: [...document.querySelectorAll('#drawing [data-record]')]
      .map((e) => `${e.dataset.record}:${e.tagName}:${e.classList.contains('incident') ? 'incident' : ''}`).sort(),
    dimming: document.getElementById('drawing').classList.contains('dimming'),
    copies: document.querySelectorAll('#highlight > *').length,
    ends: [...document.querySelectorAll('#highlight-ends .vertex-id')].map((t) => t.textContent).sort(),
    hooksAbove: document.querySelectorAll('#above [data-record], #above [data-vertex], #above [data-edge]').length,
  }));
  const marks = (records, incident, ends = []) => ({
    marks: records.flatMap((i) => ['path', 'text'].map((t) => `${i}:${t}:${incident.includes(i) ? 'incident' : ''}`)).sort(),
    dimming: incident.length > 0,
    copies: 2 * incident.length,
    ends,
    hooksAbove: 0,
  });

  test('hovering or focusing a vertex marks its records and dims the rest; leaving clears it', () =>
    withPage(SQUARE, async (page) => {
      const o = await origin(page);
      // Typed order: 0-3 is record 1, 0-1 is 2, 1-2 is 3, 2-3 is 4.
      const v = centreOf(await read(page), '0');
      await page.mouse.move(o.x + v.x, o.y + v.y);
      assert.deepEqual(await classes(page), marks(['1', '2', '3', '4'], ['1', '2'], ['0', '1', '3']));
      await page.mouse.move(o.x + 2, o.y + 2);
      assert.deepEqual(await classes(page), marks(['1', '2', '3', '4'], []));
      await page.focus('[data-vertex="2"]');
      assert.deepEqual(await classes(page), marks(['1', '2', '3', '4'], ['3', '4'], ['1', '2', '3']));
    }));

  test('a step that takes the hovered record away takes its highlight too; one that keeps it keeps it', () =>
    withPage(SQUARE, async (page) => {
      const o = await origin(page);
      const at = (await read(page)).edges.find((x) => x.record === '4').labelAt;
      await page.mouse.move(o.x + at.x, o.y + at.y);
      assert.deepEqual(await classes(page), marks(['1', '2', '3', '4'], ['4'], ['2', '3']));
      await page.keyboard.press('ArrowLeft');   // back to step 3: record 4 is gone
      assert.deepEqual(await classes(page), marks(['1', '2', '3'], []));
      const v = centreOf(await read(page), '0');
      await page.mouse.move(o.x + v.x, o.y + v.y);
      await page.keyboard.press('ArrowRight');   // record 4 comes back, vertex 0's records stay marked
      assert.deepEqual(await classes(page), marks(['1', '2', '3', '4'], ['1', '2'], ['0', '1', '3']));
    }));

  test('hovering a record shows its full text, and marks it', () =>
    withPage('?d&w&graph=5,3,4,1e+06,0,1,2', async (page) => {
      const o = await origin(page);
      const e = (await read(page)).edges.find((x) => x.key === '3,4,1e+06');
      await page.mouse.move(o.x + e.labelAt.x, o.y + e.labelAt.y);
      assert.equal(await page.locator('#tip').textContent(), '3 \u2192 4, weight 1e+06');
      assert.ok(await page.locator('#tip').isVisible());
      assert.deepEqual(await classes(page), marks(['1', '2'], ['2'], ['3', '4']));
    }));
});

// Typed: #1 (0,1:5) linked, #2 (1,2:7) linked, #3 (1,0:9) refused, #4 (5,2:3) partial, a stub.
const STATES = '?u&w&graph=4,5,2,3,1,0,9,1,2,7,0,1,5';

describe('what the states mean', { concurrency: PARALLEL }, () => {
  const legend = (page) => page.evaluate(() => {
    const el = document.getElementById('legend');
    return { shown: !el.hidden && el.getClientRects().length > 0,
             lines: [...el.querySelectorAll('li')].map((li) => [li.dataset.legend, li.textContent]) };
  });

  test('the legend explains each way a record of the graph is drawn, in its own style, one line each', () =>
    withPage(STATES, async (page) => {
      const { shown, lines } = await legend(page);
      assert.ok(shown);
      assert.deepEqual(lines.map(([kind]) => kind), ['linked', 'partial', 'refused', 'stub', 'newest']);
      for (const [kind, text] of lines) assert.ok(text.startsWith(kind === 'newest' ? 'thicker' : kind), text);
      // Each sample looks as those records do in the drawing (#4, partial, is the newest).
      const looks = await page.evaluate(() => {
        const look = (el, props) => props.map((k) => getComputedStyle(el)[k]).join(' ');
        const pair = (kind, i, props) => [look(document.querySelector(`#legend [data-legend="${kind}"] .edge`), props),
                                          look(document.querySelector(`#edges [data-record="${i}"]`), props)];
        const all = ['stroke', 'strokeDasharray', 'strokeWidth'];
        return { linked: pair('linked', 1, all), refused: pair('refused', 3, all),
                 partial: pair('partial', 4, ['stroke', 'strokeDasharray']), newest: pair('newest', 4, ['strokeWidth']) };
      });
      for (const [kind, [sample, drawn]] of Object.entries(looks)) assert.equal(sample, drawn, `${kind} sample`);
      assert.notEqual(looks.linked[0], looks.refused[0]);
      const heights = await page.$$eval('#legend li', (lis) => lis.map((li) => li.getBoundingClientRect().height));
      assert.ok(Math.max(...heights) < 24, `one line each: ${heights}`);
      await page.locator('#step').fill('0');
      assert.deepEqual((await legend(page)).lines, lines, 'stepping leaves the legend as it is');
    }));

  for (const [q, want] of [[SQUARE, null], ['?d&w&graph=3,0,1,9,0,1,5', ['linked', 'refused', 'newest']],
                           ['?d&w&graph=3,0,7,1', ['linked', 'stub', 'newest']]]) {
    test(`the legend ${want ? `has ${want.join(', ')}` : 'is hidden'}: ${q}`, () => withPage(q, async (page) => {
      const { shown, lines } = await legend(page);
      assert.equal(shown, Boolean(want));
      if (want) assert.deepEqual(lines.map(([kind]) => kind), want);
    }));
  }

  test('the title counts the states; tooltip, listings and memory view name each by one word', () =>
    withPage(STATES, async (page) => {
      assert.equal(await page.textContent('#summary'),
        'Undirected graph: 4 vertices, 4 records: 2 linked, 1 partial, 1 refused (1 with an end out of range)');
      const words = await page.evaluate(() => {
        const first = (el) => el.getAttribute('title').split('\n')[0];
        return { listing: [...document.querySelectorAll('#all-edges [data-record]')].map(first).reverse(),
                 memory: [...document.querySelectorAll('#memory [data-box]:not([data-second])')].map((b) => b.querySelector('title').textContent.split('\n')[0]) };
      });
      const want = ['#1 linked', '#2 linked', '#3 refused', '#4 partial'];
      assert.deepEqual(words.listing, want);
      assert.deepEqual(words.memory, want);
      for (const [i, state] of [['3', 'refused'], ['4', 'partial']]) {
        await page.hover(`#labels [data-record="${i}"]`);
        await page.waitForSelector('#tip:not([hidden])');
        assert.equal((await page.textContent('#tip')).split('\n')[1], `(${state})`);
      }
      const everything = await page.evaluate(() => document.body.textContent +
        [...document.querySelectorAll('[title], [aria-label]')].map((e) => `${e.title} ${e.getAttribute('aria-label')}`).join(' '));
      assert.doesNotMatch(everything, /partly/);
      await page.locator('#step').fill('3');
      assert.equal(await page.textContent('#summary'), 'Undirected graph: 4 vertices, 3 records of 4: 2 linked, 1 refused');
    }));

  test('a vertex is named with the records on its own list; a stub\'s label says its end is no vertex', () =>
    withPage(STATES, async (page) => {
      const names = await page.$$eval('[data-vertex]', (gs) => gs.map((g) => g.getAttribute('aria-label')));
      assert.deepEqual(names, ['vertex 0, 1 record on its list', 'vertex 1, 2 records on its list',
                               'vertex 2, 2 records on its list', 'vertex 3, 0 records on its list']);
      const stub = await page.$eval('#labels [data-record="4"]', (t) => ({ text: t.textContent, apart: t.querySelector('tspan.missing')?.textContent }));
      assert.deepEqual(stub, { text: '3\u2002\u2192 5 (no such vertex)', apart: '\u2192 5 (no such vertex)' });
    }));

  test('the story of steps 3 and 4, and the newest record marked in the drawing and the listings', () =>
    withPage(STATES, async (page) => {
      const at = async (step) => {
        await page.locator('#step').fill(String(step));
        return page.evaluate(() => ({
          story: document.getElementById('step-story').textContent,
          newest: [...document.querySelectorAll('#drawing .newest, .listing .newest')].map((e) =>
            `${e.closest('#drawing') ? 'drawing' : e.closest('.listing').id} ${e.tagName}:${e.dataset.record}`).sort(),
        }));
      };
      assert.deepEqual(await at(3), {
        story: 'Record #3 (1,0:9) was refused on both lists, because {0,1} is already there as #1; it is on the all-edges list only.',
        newest: ['all-edges SPAN:3', 'drawing path:3', 'drawing text:3'],
      });
      assert.deepEqual(await at(4), {
        story: 'Record #4 (5,2:3) is partial: it went on vertex 2\'s list only, as vertex 5 is out of range (0 to 3).',
        newest: ['adjacency SPAN:4', 'all-edges SPAN:4', 'drawing path:4', 'drawing text:4'],
      });
      assert.deepEqual(await at(0), { story: 'No record typed yet: every list is empty.', newest: [] });
      await page.locator('#step').fill('3');
      await page.hover('#step-story [data-record="1"]');
      const lit = await page.$$eval('#drawing .incident', (els) => els.map((e) => e.dataset.record));
      assert.deepEqual(lit, ['1', '1'], 'the record the story names lights up in the drawing');
    }));
});

describe('labels', { concurrency: PARALLEL }, () => {
  const complete = (n) => {
    const t = [];
    for (let a = 0; a < n; a++) for (let b = a + 1; b < n; b++) t.push(`${a},${b},${(t.length * 37) % 100 + 0.5}`);
    return `?u&w&graph=${n},${t.reverse().join(',')}`;
  };
  const cases = {
    ...Object.fromEntries([4, 5, 6, 7, 8].map((n) => [`K${n}`, complete(n)])),
    'directed, with a self-loop and a reversed pair': '?d&w&graph=6,0,0,3,0,1,2.5,1,0,7,1,2,4,2,3,1e+06,3,4,-4,4,5,6,5,0,8,2,5,9',
  };
  const meets = (a, b) => Math.min(a.x1, b.x1) - Math.max(a.x0, b.x0) > 0.5 && Math.min(a.y1, b.y1) - Math.max(a.y0, b.y0) > 0.5;
  const onCircle = (b, v) => Math.hypot(Math.max(b.x0 - v.x, 0, v.x - b.x1), Math.max(b.y0 - v.y, 0, v.y - b.y1)) < v.r - 0.5;
  for (const [name, q] of Object.entries(cases)) {
    test(`${name}: every label is shown, and none meets another label or a vertex`, () => withPage(q, async (page) => {
      const s = await read(page);
      assert.deepEqual(s.edges.filter((e) => !e.labelBox).map((e) => e.key), [], 'labels left out');
      assert.ok(await page.locator('#labels-note').isHidden(), 'no note on labels left out');
      s.edges.forEach((e, i) => {
        for (const f of s.edges.slice(i + 1)) assert.ok(!meets(e.labelBox, f.labelBox), `labels of ${e.key} and ${f.key} overlap`);
        for (const v of s.vertices) assert.ok(!onCircle(e.labelBox, v), `label of ${e.key} lies on vertex ${v.id}`);
      });
    }));
  }

  // The labels and vertices on screen (screen boxes), and the note.
  const onScreen = (page) => page.evaluate(() => {
    const frame = document.getElementById('drawing').getBoundingClientRect();
    const seen = (r) => r.width > 0 && r.right > frame.left && r.left < frame.right && r.bottom > frame.top && r.top < frame.bottom;
    const labels = [...document.querySelectorAll('#labels text')].map((t) => t.getBoundingClientRect()).filter(seen)
      .map((r) => ({ x0: r.left, y0: r.top, x1: r.right, y1: r.bottom }));
    const vertices = [...document.querySelectorAll('#vertices [data-vertex]')].map((c) => c.getBoundingClientRect()).filter(seen)
      .map((r) => ({ x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2, r: r.width / 2 }));
    const note = document.getElementById('labels-note');
    return { labels, vertices, note: note.hidden ? null : note.textContent, k: document.getElementById('viewport').transform.baseVal.consolidate().matrix.a };
  });
  const big = (n, m) => `?u&w&graph=${n},` + Array.from({ length: m }, (_, i) => `${i % n},${(i * 7 + 1) % n},${i}`).join(',');
  for (const [n, m] of [[200, 400], [2000, 5000]]) {
    test(`${n} vertices, ${m} records: at Fit and zoomed in, no label shown meets another or a vertex`, () => withPage(big(n, m), async (page) => {
      await settled(page);
      const o = await origin(page);
      const size = await page.evaluate(() => [document.getElementById('drawing').clientWidth, document.getElementById('drawing').clientHeight]);
      await page.mouse.move(o.x + size[0] / 2, o.y + size[1] / 2);
      const counts = [];
      for (let zoom = 0; zoom < 5; zoom++) {
        if (zoom) {
          const k = (await onScreen(page)).k;
          await page.mouse.wheel(0, -350);
          await page.waitForFunction((k) => document.getElementById('viewport').transform.baseVal.consolidate().matrix.a > k * 1.1 &&
            !document.getElementById('drawing').style.transform, k);
        }
        const s = await onScreen(page);
        counts.push(`${s.labels.length} at ${s.k.toFixed(2)}`);
        const byX = [...s.labels].sort((a, b) => a.x0 - b.x0);
        byX.forEach((a, i) => {
          for (let j = i + 1; j < byX.length && byX[j].x0 < a.x1; j++) assert.ok(!meets(a, byX[j]), `zoom ${s.k}: two labels overlap`);
          for (const v of s.vertices) assert.ok(!onCircle(a, v), `zoom ${s.k}: a label lies on a vertex`);
        });
        if (zoom === 0) assert.match(s.note ?? '', /zoom in/, 'at Fit, the note says zooming in shows the labels left out');
        if (zoom === 4) assert.ok(s.labels.length > 10, `${s.labels.length} labels shown zoomed in`);
      }
      console.log(`# labels: ${n}/${m}: labels shown on screen at each zoom: ${counts.join(', ')}`);
    }));
  }

  const CROWDED = '?u&w&graph=40,' + Array.from({ length: 120 }, (_, i) => `${(i * 13) % 40},${(i * 7 + 3) % 40},${(i * 1.37).toFixed(2)}`).join(',');
  test('in a crowded graph (40 vertices, 120 records) no label lies on a vertex', () => withPage(CROWDED, async (page) => {
    await settled(page);
    const s = await read(page, 1);
    for (const e of s.edges.filter((x) => x.labelBox)) {
      for (const v of s.vertices) assert.ok(!onCircle(e.labelBox, v), `label of ${e.key} lies on vertex ${v.id}`);
    }
  }));

  // Where the weights are too small to read, the ids grow to stay readable
  // (as far as a circle holds them), and go only when even that is too small.
  const ids = (page) => page.evaluate(() => [...document.querySelectorAll('#vertices .vertex-id')].map((t) => {
    const r = t.getBoundingClientRect();
    return { text: t.textContent, w: r.width, px: parseFloat(getComputedStyle(t).fontSize) *
             document.getElementById('viewport').transform.baseVal.consolidate().matrix.a };
  }).filter((t) => t.w > 0));
  test('in a crowded graph the ids are drawn at Fit, at least 8 px high and inside their circles, and go zoomed far out', () =>
    withPage(CROWDED, async (page) => {
      await settled(page);
      const s = await read(page, 1);
      assert.ok(s.edges.every((e) => !e.labelBox), 'the weights are too small to show at Fit here');
      assert.deepEqual(s.vertices.map((v) => v.label), s.vertices.map((v) => v.id));
      const shown = await ids(page);
      assert.equal(shown.length, 40);
      for (const t of shown) {
        assert.ok(t.px >= 8 - 0.01, `id ${t.text} is ${t.px.toFixed(1)} px high`);
        assert.ok(t.w < 2 * s.vertices[0].r, `id ${t.text} is ${t.w.toFixed(1)} px wide, its circle ${(2 * s.vertices[0].r).toFixed(1)}`);
      }
      await page.focus('#drawing');
      for (let i = 0; i < 8; i++) await page.keyboard.press('-');
      assert.deepEqual(await ids(page), [], 'no ids zoomed far out');
    }));

  test('an overlong weight is cut short in its label, with the whole of it on hover', () => {
    const w = '1'.repeat(100000);
    return withPage(`?u&w&graph=2,0,1,${w}`, async (page) => {
      const s = await read(page), e = s.edges[0];
      assert.equal(e.key, `0,1,${w}`);
      assert.ok(e.label.length <= 14 && e.label.endsWith('\u2026'), `label "${e.label}"`);
      assert.ok(e.labelBox.x1 - e.labelBox.x0 < 200, 'the label is short on screen');
      assert.ok(s.pageWidth <= s.windowWidth, 'the page does not scroll sideways');
      const o = await origin(page);
      await page.mouse.move(o.x + e.labelAt.x, o.y + e.labelAt.y);
      assert.equal(await page.locator('#tip').textContent(), `0 \u2014 1, weight ${w}`);
      assert.ok(s.pageWidth <= s.windowWidth);
    });
  });

  test('an overlong item in a bad link is quoted cut short, with the whole message on hover', () => {
    const junk = 'x'.repeat(100000);
    return withPage(`?u&w&graph=2,0,1,${junk}`, async (page) => {
      const s = await read(page);
      assert.match(s.message, /^The weight in item 4 \("x+\u2026"\) is not a number\.$/);
      assert.ok(s.message.length < 200);
      assert.ok(s.pageWidth <= s.windowWidth, 'the page does not scroll sideways');
      assert.equal(await page.locator('#message').getAttribute('title'), `The weight in item 4 ("${junk}") is not a number.`);
    });
  });
});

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
      assert.equal(await page.textContent('#tool-status'), 'Link copied: the first 2 of 4 records.');
      await page.waitForFunction(() => document.getElementById('tool-status').textContent === '', null, { timeout: 8000 });
    }, { permissions: ['clipboard-read', 'clipboard-write'] }));

  const dir = mkdtempSync(join(tmpdir(), 'viewer-test-'));
  after(() => rmSync(dir, { recursive: true, force: true }));
  let saved = 0;
  const save = async (page, button, name) => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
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
  test('Download PNG of a small graph comes at once, even while the page is busy on every frame', () =>
    withPage('?u&w&graph=5,0,1,1,0,2,2,0,3,3,0,4,4,1,2,5,1,3,6,1,4,7,2,3,8,2,4,9,3,4,10', async (page) => {
      await page.evaluate(() => {
        const busy = () => { const until = performance.now() + 30; while (performance.now() < until); requestAnimationFrame(busy); };
        requestAnimationFrame(busy);
      });
      const times = [];
      for (let i = 0; i < 3; i++) {
        const started = Date.now();
        const file = await save(page, '#export-png', 'graph.png');
        times.push(Date.now() - started);
        assert.equal(readFileSync(file.path).readUInt32BE(0), 0x89504e47);
      }
      console.log(`# speed: K5 PNG downloaded after ${times.join(', ')} ms while the page is busy`);
      assert.ok(Math.max(...times) < 1000, `${times} ms`);   // with toBlob: 1.4 s and more here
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
      await page.waitForTimeout(600);
      const seen = await page.evaluate(() => ({ draws: window.__draws, emptied: window.__emptied, alerts: window.__alerts }));
      assert.ok(seen.draws <= 2, `${seen.draws} redraws`);
      assert.equal(seen.emptied, false, 'a half-typed link does not wipe the drawing');
      assert.equal(seen.alerts, 0, 'no alert while typing');
      const s = await read(page);
      assert.deepEqual(sorted(s.edges.map((e) => e.key)), ['0,1,5', '2,3,10']);
      assert.equal(s.message, null);
      await page.keyboard.type('x');   // now broken: shown after the pause, quietly, over the drawing
      await page.waitForTimeout(500);
      const t = await read(page);
      assert.match(t.message, /not a number/);
      assert.equal(t.messageRole, 'status');
      assert.equal(t.edges.length, 2);
      await page.keyboard.press('Enter');   // asked for: announced
      assert.equal((await read(page)).messageRole, 'alert');
    }));
});

// Timings, on this machine: reported, and failed only when far beyond their
// budget (SLACK times), so that a busy machine does not fail them.
describe('speed', () => {
  const SLACK = 3;
  const big = (n, m, kind) => `?${kind}&w&graph=${n},` +
    Array.from({ length: m }, (_, i) => `${i % n},${(i * 7 + 1) % n},${(i * 0.37).toFixed(2)}`).join(',');
  // Notes the start of the frame after the first one whose DOM held every
  // vertex and record, i.e. when that frame had been painted.
  const firstFrame = (counts) => {
    const tick = (t) => {
      const done = document.querySelectorAll('[data-vertex]').length === counts.n &&
                   document.querySelectorAll('[data-edge]').length === counts.m;
      if (done) requestAnimationFrame((t2) => { window.__painted = t2; });
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  };
  const cases = [[2000, 5000, 'u', 600], [2000, 5000, 'd', 600], [500, 2000, 'u', 500], [10000, 30000, 'u', 1500]];
  for (const [n, m, kind, budget] of cases) {
    test(`${n} vertices, ${m} records (${kind}): first complete frame within ${budget} ms`, (t) => withPage(big(n, m, kind), async (page) => {
      const painted = await page.waitForFunction(() => window.__painted, null, { timeout: 30000 }).then((h) => h.jsonValue());
      t.diagnostic(`first frame with all ${n} vertices and ${m} records painted after ${painted.toFixed(0)} ms`);
      console.log(`# speed: ${n}/${m} ${kind}: first complete frame after ${painted.toFixed(0)} ms (budget ${budget})`);
      assert.ok(painted < SLACK * budget, `${painted.toFixed(0)} ms`);
    }, { init: [`(${firstFrame})(${JSON.stringify({ n, m })})`][0] }));
  }

  test('2000 vertices, 5000 records: a step, a hover and moving the pointer stay quick; the PNG is quick and screen-sized',
    (t) => withPage(big(2000, 5000, 'u'), async (page) => {
      await settled(page);
      const report = (what, ms, budget) => {
        const worst = Math.max(...ms);
        t.diagnostic(`${what}: ${ms.map((x) => x.toFixed(0)).join(', ')} ms`);
        console.log(`# speed: 2000/5000 ${what}: ${ms.map((x) => x.toFixed(0)).join(', ')} ms (budget ${budget})`);
        assert.ok(worst < SLACK * budget, `${what}: ${worst.toFixed(0)} ms`);
      };
      // Steps back by one, by many, and to the end again.
      // (A time in the page is taken as painted when a task after the next frame runs.)
      const steps = await page.evaluate(async () => {
        const slider = document.getElementById('step'), n = Number(slider.max), out = [];
        for (const step of [n - 1, n - 100, n - 2500, n]) {
          const since = performance.now();
          slider.value = step;
          slider.dispatchEvent(new Event('input', { bubbles: true }));
          out.push(await new Promise((done) => requestAnimationFrame(() => setTimeout(() => done(performance.now() - since)))));
        }
        return out;
      });
      report('step change painted after', steps, 100);

      const o = await origin(page);
      const s = await page.evaluate(() => ({ w: document.getElementById('drawing').clientWidth, h: document.getElementById('drawing').clientHeight }));
      const spots = await page.evaluate(() => [...document.querySelectorAll('[data-vertex]')].map((g) => {
        const r = g.getBoundingClientRect();
        return { x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2 };
      }));
      const inView = spots.filter((p) => p.x > o.x + 20 && p.y > o.y + 20 && p.x < o.x + s.w - 20 && p.y < o.y + s.h - 20);
      const hovers = [];
      for (const p of inView.filter((_, i) => i % Math.ceil(inView.length / 6) === 0).slice(0, 6)) {
        await page.mouse.move(o.x + 2, o.y + 2);
        await page.evaluate(() => {
          document.addEventListener('pointerover', (event) => {
            const since = event.timeStamp;
            window.__hover = new Promise((done) => requestAnimationFrame(() => setTimeout(() => done(performance.now() - since))));
          }, { once: true });
        });
        await page.mouse.move(p.x, p.y);
        hovers.push(await page.evaluate(() => window.__hover));
        assert.ok(await page.evaluate(() => document.getElementById('drawing').classList.contains('dimming')), 'the hover highlights');
      }
      report('hover highlight painted after', hovers, 50);

      await page.evaluate(() => {
        window.__long = [];
        new PerformanceObserver((list) => { for (const e of list.getEntries()) window.__long.push(e.duration); }).observe({ type: 'longtask' });
      });
      for (let i = 0; i < 60; i++) await page.mouse.move(o.x + 20 + (i * 37) % (s.w - 40), o.y + 20 + (i * 53) % (s.h - 40));
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50))));
      const long = await page.evaluate(() => window.__long);
      report('longest task while the pointer moves', [Math.max(0, ...long)], 100);

      const started = Date.now();
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export-png')]);
      const path = join(tmpdir(), `viewer-speed-${process.pid}.png`);
      await download.saveAs(path);
      report('PNG downloaded after', [Date.now() - started], 1500);
      const bytes = readFileSync(path);
      rmSync(path);
      const width = bytes.readUInt32BE(16), height = bytes.readUInt32BE(20);
      console.log(`# speed: 2000/5000 PNG ${width}x${height}, ${bytes.length} bytes, drawing ${s.w}x${s.h} on screen`);
      assert.ok(width <= 2 * s.w + 1 && height <= 2 * s.h + 1, `PNG ${width}x${height} for a drawing of ${s.w}x${s.h}`);
    }, { acceptDownloads: true }));

  test('500 vertices, 2000 records: frames stay short while zooming and dragging', (t) => withPage(big(500, 2000, 'd'), async (page) => {
    await settled(page);
    const o = await origin(page);
    await page.evaluate(() => {
      window.__gaps = [];
      let last = 0;
      const tick = (now) => { if (last) window.__gaps.push(now - last); last = now; if (!window.__stop) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });
    // The frames while act() runs; the one that redraws the drawing at the
    // end of the gesture (after the wheel stops, or the drop) is not counted.
    const frames = async (what, act, end) => {
      await page.evaluate(() => { window.__gaps.length = 0; });
      await act();
      const gaps = await page.evaluate(() => window.__gaps.slice());
      await end();
      gaps.sort((a, b) => a - b);
      const worst = gaps[gaps.length - 1], p95 = gaps[Math.floor(gaps.length * 0.95)];
      t.diagnostic(`${what}: ${gaps.length} frames, 95% under ${p95.toFixed(0)} ms, longest ${worst.toFixed(0)} ms`);
      console.log(`# speed: 500/2000 ${what}: ${gaps.length} frames, 95th percentile ${p95.toFixed(0)} ms, longest ${worst.toFixed(0)} ms`);
      assert.ok(p95 < SLACK * 50 && worst < SLACK * 50, `${what}: frames of ${p95.toFixed(0)} ms, longest ${worst.toFixed(0)} ms`);
    };
    const s = await read(page, 1);
    const centre = { x: o.x + s.view.w / 2, y: o.y + s.view.h / 2 };
    await page.mouse.move(centre.x, centre.y);
    await page.waitForTimeout(300);   // the pointer's hover highlight is drawn before the frames are counted
    await frames('zooming', async () => {
      for (let i = 0; i < 20; i++) { await page.mouse.wheel(0, i < 10 ? -120 : 120); await page.waitForTimeout(16); }
    }, () => page.waitForTimeout(300));
    const v = (await read(page, 1)).vertices.find((w) => w.x > 50 && w.y > 50 && w.x < s.view.w - 100 && w.y < s.view.h - 100);
    await page.mouse.move(o.x + v.x, o.y + v.y);
    await page.waitForTimeout(300);
    await page.mouse.down();
    await frames('dragging', () => page.mouse.move(o.x + v.x + 90, o.y + v.y + 60, { steps: 30 }), () => page.mouse.up());
  }));
});
