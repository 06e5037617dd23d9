// What the browser tests of the drawing read from the live page, the
// waits they share, and the geometry every drawing must satisfy.
import assert from 'node:assert/strict';

// Everything the tests look at, read from the live page. Positions are in
// screen pixels relative to the drawing's top left corner, whatever the
// zoom, so they are what a user sees.
export function read(page, samples = 40) {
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
      const t = document.querySelector(`#labels .weight[data-record="${p.dataset.record}"]`), len = p.getTotalLength();
      const end = document.querySelector(`#labels .stub-end[data-record="${p.dataset.record}"]`);
      const m = p.getScreenCTM(), pts = [];
      for (let i = 0; i <= samples; i++) {
        const q = p.getPointAtLength(len * i / samples);
        pts.push({ x: m.a * q.x + m.c * q.y + m.e - frame.left, y: m.b * q.x + m.d * q.y + m.f - frame.top });
      }
      const lb = t?.getBoundingClientRect();   // a label left out has no element
      const marker = (name) => { const m = getComputedStyle(p)[name]; return m === 'none' ? null : m.replace(/"/g, ''); };
      return { key: p.dataset.edge, record: p.dataset.record, state: p.dataset.state, cls: p.getAttribute('class'),
               markerEnd: marker('markerEnd'), markerStart: marker('markerStart'),
               label: t ? t.textContent : null, labelAt: t && centre(lb), labelBox: t && boxOf(lb), pts,
               end: end ? end.textContent : null, endBox: end && boxOf(end.getBoundingClientRect()) };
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
// (The bound only catches a layout that never rests: 2000/5000 rests in about
// 3 s here, and took over a minute on two cores shared with a CPU hog and the
// other tests.)
export const settled = (page, timeout = 180000) => page.waitForSelector('#drawing[data-settled]', { state: 'attached', timeout });

// Waits until a zoom or pan has ended and the drawing is redrawn for it: the
// wheel's gesture ends a moment after its last turn.
export const gestureOver = (page) => page.waitForSelector('#drawing:not([data-gesture])', { state: 'attached' });

// Pages open side by side within a file.
export const PARALLEL = Number(process.env.PAR || 4);

export const dist = (p, q) => Math.hypot(p.x - q.x, p.y - q.y);
export const sorted = (xs) => [...xs].sort();

// Geometry every drawing must satisfy: edges start at a and end at b (so arrow
// heads point the right way), loops leave their vertex, no curve runs through
// a vertex that is not its end, nothing is outside the canvas, and no two
// records share a curve or a label position.
export function assertGeometry(s, name) {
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

// Tags the page itself is made of; anything else would have come from a link.
const OWN_TAGS = new Set(['html', 'head', 'meta', 'title', 'style', 'body', 'header', 'h1', 'h2', 'form', 'label',
  'textarea', 'button', 'p', 'svg', 'defs', 'marker', 'path', 'g', 'circle', 'text', 'section', 'ul', 'li', 'script',
  'main', 'aside', 'div', 'span', 'input', 'pre', 'code', 'rect', 'tspan',
  'select', 'option', 'table', 'colgroup', 'col', 'thead', 'tbody', 'tr', 'th', 'td']);

export function assertNothingInjected(s) {
  assert.deepEqual(s.tags.filter((t) => !OWN_TAGS.has(t)), []);
  assert.deepEqual(s.onAttrs, []);
  assert.equal(s.scripts, 1);
  assert.equal(s.pwned, undefined);
}

export const SQUARE = '?u&w&graph=4,2,3,10,1,2,7,0,1,5,0,3,2';
export const centreOf = (s, id) => s.vertices.find((v) => v.id === id);
// The drawing's top left corner on the page, to turn read()'s positions into mouse positions.
export const origin = (page) => page.locator('#drawing').evaluate((e) => { const r = e.getBoundingClientRect(); return { x: r.left, y: r.top }; });

// Typed: #1 (0,1:5) linked, #2 (1,2:7) linked, #3 (1,0:9) refused, #4 (5,2:3) partial, a stub.
export const STATES = '?u&w&graph=4,5,2,3,1,0,9,1,2,7,0,1,5';
