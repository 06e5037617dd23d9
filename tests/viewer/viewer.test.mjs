// Browser tests for viewer/index.html, opened from disk (file://) in headless
// Chromium. Run:  node tests/viewer/viewer.test.mjs   (or tests/viewer/run.sh)
// Exits 77 (skipped) when Chromium or playwright-core is missing.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisites, launch, viewerUrl, SKIP } from './browser.mjs';

const env = await prerequisites();
if (env.skip) {
  console.log(`SKIP: ${env.skip}`);
  process.exit(SKIP);
}

let browser;
before(async () => { browser = await launch(env.chromium, env.executablePath); });
after(async () => { await browser?.close(); });

// Opens the viewer with a query, runs fn(page), then fails on any console
// error or warning, uncaught page error, dialog (alert from injected markup)
// or request that left the local file.
async function withPage(query, fn) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 800 } });
  const problems = [];
  page.on('console', (m) => { if (['error', 'warning'].includes(m.type())) problems.push(`console ${m.type()}: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('dialog', (d) => { problems.push(`dialog: ${d.message()}`); d.dismiss().catch(() => {}); });
  page.on('request', (r) => { if (!r.url().startsWith('file:')) problems.push(`request: ${r.url()}`); });
  try {
    await page.goto(viewerUrl(query));
    await fn(page);
    assert.deepEqual(problems, [], `problems on ${query}`);
  } finally {
    await page.close();
  }
}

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
    const vertices = [...document.querySelectorAll('[data-vertex]')].map((g) => {
      const c = g.querySelector('circle').getBoundingClientRect();
      return { id: g.dataset.vertex, label: g.textContent, ...centre(c), r: c.width / 2, name: g.getAttribute('aria-label') };
    });
    const edges = [...document.querySelectorAll('[data-edge]')].map((p) => {
      const t = document.querySelector(`#labels [data-record="${p.dataset.record}"]`), len = p.getTotalLength();
      const m = p.getScreenCTM(), pts = [];
      for (let i = 0; i <= samples; i++) {
        const q = p.getPointAtLength(len * i / samples);
        pts.push({ x: m.a * q.x + m.c * q.y + m.e - frame.left, y: m.b * q.x + m.d * q.y + m.f - frame.top });
      }
      const lb = t.getBoundingClientRect();
      return { key: p.dataset.edge, record: p.dataset.record, state: p.dataset.state, cls: p.getAttribute('class'),
               markerEnd: p.getAttribute('marker-end'), markerStart: p.getAttribute('marker-start'),
               label: t.textContent, labelAt: centre(lb), labelBox: boxOf(lb), pts };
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
const settled = (page, timeout = 20000) => page.waitForSelector('#drawing[data-settled]', { state: 'attached', timeout });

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
    if (A) assert.ok(Math.abs(dist(first, A) - A.r) < 2, `${name}: ${e.key} does not start at the rim of ${a}`);
    if (B) assert.ok(Math.abs(dist(last, B) - B.r) < 3, `${name}: ${e.key} does not end at the rim of ${b}`);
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
    assert.ok(dist(e.labelAt, f.labelAt) > 12, `${name}: labels of ${e.key} and ${f.key} overlap`);
  }));
}

describe('links the program prints', () => {
  const cases = [
    { q: '?u&w&graph=3,1,2,7,0,1,5', directed: false, n: 3, edges: ['1,2,7', '0,1,5'], head: /^Undirected graph: 3 vertices, 2 records$/ },
    { q: '?d&w&graph=4,2,3,10', directed: true, n: 4, edges: ['2,3,10'], head: /^Directed graph: 4 vertices, 1 record$/ },
    { q: '?u&w&graph=2,0,1,5', directed: false, n: 2, edges: ['0,1,5'] },
    { q: '?u&w&graph=3,1,0,9,2,2,3,0,1,5', directed: false, n: 3, edges: ['1,0,9', '2,2,3', '0,1,5'], head: /3 records$/ },
    { q: '?u&w&graph=5,7,1,4', directed: false, n: 5, edges: ['7,1,4'], head: /5 vertices, 1 record \(1 with an end out of range\)/ },
    { q: '?u&w&graph=0,0,1,5', directed: false, n: 0, edges: [], bad: ['0,1,5'], head: /0 vertices, 1 record \(1 not drawable\)/ },
    { q: '?u&w&graph=3,', directed: false, n: 3, edges: [], head: /3 vertices, 0 records$/ },
    { q: '?d&w&graph=3', directed: true, n: 3, edges: [], head: /3 vertices, 0 records$/ },
    { q: '?d&w&graph=3,0,1,1e+06,1,2,1.5e+07,2,0,-4,1,1,0.5', directed: true, n: 3, edges: ['0,1,1e+06', '1,2,1.5e+07', '2,0,-4', '1,1,0.5'] },
    { q: '?d&w&graph=3,0,1,5,1,0,9,0,1,9,2,2,3,2,2,4,0,5,1,-1,2,2,3,3,3', directed: true, n: 3,
      edges: ['0,1,5', '1,0,9', '0,1,9', '2,2,3', '2,2,4', '0,5,1', '-1,2,2'], bad: ['3,3,3'],
      head: /8 records \(2 with an end out of range, 1 not drawable\)/ },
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
        // The weight as written; a stub also names its missing vertex.
        const want = missing === undefined ? w : c.directed && missing === a ? `${w} ${a}\u2192` : `${w} \u2192${missing}`;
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

describe('layout', () => {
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

// Tags the page itself is made of; anything else would have come from a link.
const OWN_TAGS = new Set(['html', 'head', 'meta', 'title', 'style', 'body', 'header', 'h1', 'h2', 'form', 'label',
  'textarea', 'button', 'p', 'svg', 'defs', 'marker', 'path', 'g', 'circle', 'text', 'section', 'ul', 'li', 'script',
  'main', 'aside', 'div', 'span']);

function assertNothingInjected(s) {
  assert.deepEqual(s.tags.filter((t) => !OWN_TAGS.has(t)), []);
  assert.deepEqual(s.onAttrs, []);
  assert.equal(s.scripts, 1);
  assert.equal(s.pwned, undefined);
}

describe('malformed and hostile links', () => {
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
    ['?u&w&graph=100000', /100000 vertices; this page draws at most 2000/],
    ['?u&w&graph=2001,', /2001 vertices; this page draws at most 2000/],
    ['?u&w&graph=2,' + Array(5001).fill('0,1,1').join(','), /5001 records; this page draws at most 5000/],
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

describe('paste box', () => {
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

  test('a real clipboard paste draws the link', () => withPage('', async (page) => {
    await page.fill('#link', '');
    await page.focus('#link');
    await page.evaluate(() => {
      // Put the text on the clipboard the way a copy would, then paste with the keyboard.
      document.addEventListener('copy', (ev) => {
        ev.clipboardData.setData('text/plain', 'https://plotvex.example/index.html?d&w&graph=3,2,2,3,0,1,5');
        ev.preventDefault();
      }, { once: true });
      document.execCommand('copy');
    });
    await page.keyboard.press('Control+V');
    const s = await read(page);
    assert.deepEqual(sorted(s.edges.map((e) => e.key)), ['0,1,5', '2,2,3']);
    assert.ok(s.edges.every((e) => e.markerEnd === 'url(#arrow)'));
  }));

  test('pasting hostile text after a good link clears the drawing and shows a message', () =>
    withPage('?u&w&graph=3,1,2,7,0,1,5', async (page) => {
      await page.fill('#link', `${site}?u&w&graph=2,0,1,<img src=x onerror=alert(1)><script>window.__pwned=1</script>`);
      let s = await read(page);
      assert.match(s.message ?? '', /is not a number/);
      assert.ok(s.message.includes('<img src=x onerror=alert(1)>'), 'the markup is shown as text');
      assert.equal(s.edges.length + s.vertices.length, 0);
      assertNothingInjected(s);
      assert.equal(await page.evaluate(() => location.search), '?u&w&graph=3,1,2,7,0,1,5', 'a bad link is not put in the address');
      await page.fill('#link', `${site}?u&w&graph=2,0,1,5`);
      s = await read(page);
      assert.equal(s.message, null);
      assert.deepEqual(s.edges.map((e) => e.key), ['0,1,5']);
    }));
});
