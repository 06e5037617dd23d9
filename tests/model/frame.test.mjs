// Fit fills the drawing (viewer/src/model/frame.js, drawn.js's extent): the
// box Fit frames holds what is drawn and little more, and a small graph is
// laid out spread to the drawing's shape, so that framed it fills the
// drawing, wide or tall, but for Fit's margin; spreading moves no two
// vertices nearer, and keeps every record off the vertices not its ends;
// and there the weights are drawn readable, wherever they fit.
// The layout is d3-force's simulation, so the tests of whole layouts need
// the viewer's npm packages (layoutMissing says why they are skipped).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fitTransform, spreadToAspect } from '../../viewer/src/model/frame.js';
import { extent, classify } from '../../viewer/src/model/drawn.js';
import { ShapeStore } from '../../viewer/src/model/shape-store.js';
import { shapes, pointAt, loopShape, pairShape, stubShape, R, CLEAR } from '../../viewer/src/model/curves.js';
import { recordsNear } from '../../viewer/src/model/clearance.js';
import { labelFont, placeLabels } from '../../viewer/src/model/labels.js';
import { parseQuery } from '../../viewer/src/model/link.js';
import { random } from './sessions.mjs';
import { layoutSession, distinctPairs, layoutMissing as missing } from './layout-sessions.mjs';

const { startLayout, spreadToDrawing } = missing ? {} : await import('../../viewer/src/model/layout.js');

const MARGIN = 24, MAX_SCALE = 3;   // as view/interact.js fits
const LABEL_ROOM = 10;              // half a label's box high, at its largest at Fit (labels.js)

// Items as view/draw.js makes them, their shapes kept in a ShapeStore.
function itemsOf(shapeList, widths) {
  const store = new ShapeStore();
  return shapeList.map((shape, k) => {
    const slot = store.add();
    store.put(slot, shape);
    return { shape, ...widths(k), box: (out) => store.box(slot, out), stub: store.stub(slot) };
  });
}

// The box of what is drawn: the circles, the paths (sampled densely) and the stubs' notes.
function drawnBox(items, at) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  const take = (x, y) => { x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x); y1 = Math.max(y1, y); };
  for (const p of at) { take(p.x - R, p.y - R); take(p.x + R, p.y + R); }
  for (const { shape } of items) for (let i = 0; i <= 400; i++) { const p = pointAt(shape, i / 400); take(p.x, p.y); }
  return { x0, y0, x1, y1 };
}

test('the box Fit frames holds what is drawn, with room for a label around it and no more', () => {
  const P = { x: 0, y: 0 }, Q = { x: 200, y: 40 };
  const ways = [{ x: 1, y: 0 }, { x: 0, y: 1 }, { x: -1, y: 0 }, { x: 0, y: -1 }, { x: 0.6, y: -0.8 }];
  const cases = {
    'a straight record': [pairShape(P, Q, { x: 0, y: 1 }, 0)],
    'a record bowed out': [pairShape(P, Q, { x: -0.196, y: 0.981 }, 40)],
    'two records on a pair': [pairShape(P, Q, { x: -0.196, y: 0.981 }, 15), pairShape(P, Q, { x: -0.196, y: 0.981 }, -15)],
    ...Object.fromEntries(ways.map((u) => [`a self-loop towards ${u.x},${u.y}`, [loopShape(P, u, 0)]])),
    'three self-loops': [0, 1, 2].map((n) => loopShape(P, ways[3], n)),
  };
  for (const [name, list] of Object.entries(cases)) {
    const items = itemsOf(list, () => ({ width: 8, endWidth: 0 }));
    const at = [P, Q], b = extent({ items }, at), d = drawnBox(items, at);
    const near = (got, want, side) => assert.ok(Math.abs(got - want) <= LABEL_ROOM + 0.01 && (side < 0 ? got <= want + 1e-6 : got >= want - 1e-6),
      `${name}: the box's ${side < 0 ? 'low' : 'high'} side at ${got.toFixed(1)}, what is drawn at ${want.toFixed(1)}`);
    near(b.x, d.x0, -1); near(b.y, d.y0, -1); near(b.x + b.width, d.x1, 1); near(b.y + b.height, d.y1, 1);
  }
  // A stub and its note lie inside it too, pointing out or in.
  for (const [out, u] of [[true, { x: 1, y: 0 }], [false, { x: 0.6, y: 0.8 }]]) {
    const stub = stubShape(P, u, out), items = itemsOf([stub], () => ({ width: 8, endWidth: 100 }));
    const b = extent({ items }, [P]), d = drawnBox(items, [P]);
    assert.ok(b.x <= d.x0 && b.y <= d.y0 && b.x + b.width >= d.x1 && b.y + b.height >= d.y1, `the stub ${out ? 'out' : 'in'} is inside the box`);
    assert.ok(b.x + b.width >= stub.tip.x + 100, `the stub ${out ? 'out' : 'in'}'s note is inside the box`);
  }
});

test('points spread to a shape: the box around them, padded, takes it, as far as the most allowed, no two nearer', () => {
  const ring = (n, rx, ry) => Array.from({ length: n }, (_, i) => ({ x: rx * Math.cos(2 * Math.PI * i / n), y: ry * Math.sin(2 * Math.PI * i / n) }));
  const rnd = random(5), cloud = Array.from({ length: 40 }, () => ({ x: 300 * rnd(), y: 200 * rnd() }));
  const pad = R, most = 3;
  const boxOf = (ps) => ps.reduce((b, p) => ({ x0: Math.min(b.x0, p.x), y0: Math.min(b.y0, p.y), x1: Math.max(b.x1, p.x), y1: Math.max(b.y1, p.y) }),
    { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity });
  const c = boxOf(cloud), cloudShape = (c.x1 - c.x0 + 2 * pad) / (c.y1 - c.y0 + 2 * pad);
  const cases = [
    { name: 'a circle in a wide view', points: ring(12, 100, 100), aspect: 2, axis: 'x' },
    { name: 'a circle in a tall view', points: ring(12, 100, 100), aspect: 0.8, axis: 'y' },
    { name: 'a flat ellipse in a tall view, spread the most', points: ring(9, 300, 40), aspect: 0.8, axis: 'y', most: true },
    { name: 'a cloud in a wide view', points: cloud.map((p) => ({ ...p })), aspect: 2.3, axis: 'x' },
    { name: 'a cloud that has the view\'s shape already', points: cloud.map((p) => ({ ...p })), aspect: cloudShape, axis: null },
    { name: 'a cloud wider than the view', points: cloud.map((p) => ({ ...p })), aspect: 1.2, axis: 'y' },
    { name: 'points in a row, in a tall view (no height to spread)', points: ring(2, 100, 0), aspect: 0.5, axis: null },
    { name: 'one point', points: [{ x: 3, y: 4 }], aspect: 2, axis: null },
  ];
  for (const { name, points, aspect, axis, most: atMost } of cases) {
    const before = points.map((p) => ({ ...p })), was = boxOf(before);
    const got = spreadToAspect(points, aspect, pad, most);
    assert.equal(got?.axis ?? null, axis, `${name}: the axis spread`);
    const b = boxOf(points), shape = (b.x1 - b.x0 + 2 * pad) / (b.y1 - b.y0 + 2 * pad);
    if (!axis) assert.deepEqual(points, before, `${name}: unmoved`);
    else if (atMost) assert.ok(Math.abs(got.f - most) < 1e-9 && (axis === 'x' ? shape < aspect : shape > aspect), `${name}: spread ${got.f}, to ${shape}`);
    else assert.ok(Math.abs(shape - aspect) < 1e-9, `${name}: the box's shape ${shape}, the view's ${aspect}`);
    assert.ok(Math.abs((b.x0 + b.x1) - (was.x0 + was.x1)) < 1e-9 && Math.abs((b.y0 + b.y1) - (was.y0 + was.y1)) < 1e-9, `${name}: about the middle`);
    for (let i = 0; i < points.length; i++) {
      for (let j = i + 1; j < points.length; j++) {
        const d0 = Math.hypot(before[i].x - before[j].x, before[i].y - before[j].y), d1 = Math.hypot(points[i].x - points[j].x, points[i].y - points[j].y);
        assert.ok(d1 >= d0 - 1e-9, `${name}: points ${i} and ${j} came nearer`);
      }
    }
  }
});

// Graphs laid out for a drawing of a size, and framed in it as Fit does.
function framed(query, W, H) {
  const g = parseQuery(query), layout = startLayout(g.count, g.records), at = layout.nodes;
  spreadToDrawing(layout, W / H);
  const { drawn } = classify({ count: g.count, records: g.records });
  const items = itemsOf(shapes(drawn, at), (k) => ({ width: 7.2 * drawn[k].r.w.length, endWidth: 100 }));
  return { g, layout, at, drawn, items, t: fitTransform(extent({ items }, at), W, H, MARGIN, MAX_SCALE) };
}
const pairsOf = (n, m, seed) => `?u&w&graph=${n},${distinctPairs(n, m, seed)}`;
const GRAPHS = {
  '6 vertices, 11 records, a self-loop among them': '?u&w&graph=6,0,5,8,2,4,7,2,2,0,3,5,1,4,5,6,3,4,2,2,3,4,1,3,2,1,2,1,0,2,3,0,1,4',
  '20 vertices, 35 records': pairsOf(20, 35, 7),
  '25 vertices, 45 records': pairsOf(25, 45, 11),
  '25 vertices, 45 records, laid out tall': pairsOf(25, 45, 3),
  'a path of 8': '?u&w&graph=8,' + Array.from({ length: 7 }, (_, i) => `${i},${i + 1},${i}`).join(','),
  'the complete graph on 6': '?u&w&graph=6,' + [...Array(6).keys()].flatMap((a) => [...Array(6).keys()].filter((b) => b > a).map((b) => `${a},${b},${a + b}`)).join(','),
};

// (The tall one, in a wide drawing, takes all the spread a layout gets and still leaves room.)
test('framed at Fit, a small graph fills the drawing, wide or tall, but for the margin', { skip: missing }, () => {
  for (const [W, H] of [[720, 360], [793, 425], [366, 420]]) {
    for (const [name, q] of Object.entries(GRAPHS)) {
      const { items, at, t } = framed(q, W, H), d = drawnBox(items, at);
      const wide = (d.x1 - d.x0) * t.k / W, high = (d.y1 - d.y0) * t.k / H, least = /tall/.test(name) && W > H ? 0.7 : 0.8;
      assert.ok(Math.max(wide, high) >= 0.8 && Math.min(wide, high) >= least,
        `${name} in ${W}×${H}: ${(100 * wide).toFixed(0)} % of the width, ${(100 * high).toFixed(0)} % of the height`);
    }
  }
});

// The weights at Fit: as many as find room, at least 8 px high on screen
// (all of them in the smallest graph here, at least half in the others).
test('framed at Fit, a small graph\'s weights are drawn at least 8 px high, wherever they fit', { skip: missing }, () => {
  for (const [W, H] of [[720, 360], [793, 425], [366, 420]]) {
    for (const [name, q] of Object.entries(GRAPHS)) {
      const { items, at, t } = framed(q, W, H), font = labelFont(t.k);
      assert.ok(font !== null && font * t.k >= 8, `${name} in ${W}×${H}: the weights ${font && (font * t.k).toFixed(1)} px high at Fit`);
      const placed = placeLabels(items, at, font).weights.filter(Boolean).length;
      assert.ok(placed >= (items.length <= 11 ? items.length : items.length / 2), `${name} in ${W}×${H}: ${placed} of ${items.length} weights placed`);
    }
  }
});

test('spread to the drawing\'s shape, no record runs through a vertex', { skip: missing }, () => {
  for (let seed = 1; seed <= 60; seed++) {
    const { count, records } = layoutSession(seed);
    for (const aspect of [2.2, 0.8]) {
      const layout = startLayout(count, records, seed % 3);
      spreadToDrawing(layout, aspect);
      const { drawn } = classify({ count, records });
      const near = recordsNear(drawn, shapes(drawn, layout.nodes), layout.nodes, CLEAR)
        .map(({ k, v, distance }) => `${drawn[k].r.key} ${distance.toFixed(1)} from vertex ${v}`);
      assert.deepEqual(near, [], `seed ${seed}, aspect ${aspect}`);
    }
  }
});
