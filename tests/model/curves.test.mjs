// The records' shapes (viewer/src/model/curves.js): a step or a drag
// reshapes only the records at the vertices it touched, and that must give
// each of them the shape that shaping every record gives it; a self-loop
// goes where its vertex's records are not; and a shape's box is its path's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { shapes, shapesAround, pathBox, pointAt, loopShape, pairShape, stubShape, CLEAR_MAX, ROOM } from '../../viewer/src/model/curves.js';
import { passesNear } from '../../viewer/src/model/clearance.js';
import { placeLabels, FONT } from '../../viewer/src/model/labels.js';
import { classify } from '../../viewer/src/model/drawn.js';

// A small random drawing crowded with what bends records: records on one
// pair both ways, self-loops, and stubs (ends out of range).
function crowded(seed) {
  let x = seed;
  const rand = (n) => { x = (x * 1103515245 + 12345) % 2147483648; return x % n; };
  const n = 6 + rand(6), at = Array.from({ length: n }, () => ({ x: rand(400), y: rand(400) }));
  const records = Array.from({ length: 10 + rand(30) }, (_, k) => ({ i: k + 1, a: rand(n + 2), b: rand(n + 2), w: '1' }));
  return { at, n, drawn: classify({ count: n, records }).drawn, rand };
}

test('the shapes of the records at some vertices are those that shaping all records gives them', () => {
  for (let seed = 1; seed <= 300; seed++) {
    const { at, n, drawn, rand } = crowded(seed);
    const all = shapes(drawn, at);
    const vertices = new Set(Array.from({ length: 1 + rand(3) }, () => rand(n)));
    const [ks, sh] = shapesAround(drawn, at, vertices);
    const expected = drawn.map((d, k) => [d, k]).filter(([d]) => vertices.has(d.end) || (d.kind === 'pair' && vertices.has(d.b)));
    assert.deepEqual(ks, expected.map(([, k]) => k), `seed ${seed}: the records at ${[...vertices]}`);
    ks.forEach((k, j) => assert.deepEqual(sh[j], all[k], `seed ${seed}, record ${drawn[k].r.i} (${drawn[k].kind})`));
  }
});

// Hundreds of records on one pair or at one vertex (a long paste of the same
// edge) crowd into a band a little wider than two dozen: each curve its own,
// the drawing of a bounded size.
test('many records on one pair or one vertex stay apart and within a bounded reach', () => {
  const at = [{ x: 0, y: 0 }, { x: 200, y: 0 }, { x: 100, y: 300 }];
  for (const [what, a, b] of [['self-loops at 0', 0, 0], ['records on 0-1', 0, 1]]) {
    const records = Array.from({ length: 2000 }, (_, k) => ({ i: k + 1, a: k % 2 ? a : b, b: k % 2 ? b : a, w: '1' }));
    const sh = shapes(classify({ count: 3, records }).drawn, at);
    const far = Math.max(...sh.flatMap((s) => [s.c, s.c1, s.c2].filter(Boolean).map((p) => Math.hypot(p.x - 100, p.y))));
    assert.ok(far < 10000, `${what}: the farthest control point is ${far.toFixed(0)} units out`);   // (a hundred thousand, each growing as the first)
    const distinct = new Set(sh.map((s) => JSON.stringify([s.c, s.c1, s.c2])));
    assert.equal(distinct.size, sh.length, `${what}: every curve has a shape of its own`);
  }
});

// A self-loop goes where its vertex's records are not: into the widest gap
// between them that it can take without coming near another vertex, about
// its middle, and its label (at the loop's far end) clear of the other
// labels, so that it reads as the loop's own. Vertex 0 has the loop; gap is
// the pair of its neighbours between which the loop should point.
test('a self-loop points into the widest gap between its vertex\'s records, clear of other vertices, its label apart', () => {
  const polar = (deg, d) => ({ x: d * Math.cos(deg * Math.PI / 180), y: d * Math.sin(deg * Math.PI / 180) });
  const cases = [
    { name: 'in the middle of five records (its label once read with its neighbour\'s as "0 3")',
      at: [{ x: 0, y: 0 }, { x: 88, y: -138 }, { x: 326, y: -8 }, { x: 50, y: 123 }, { x: -313, y: 92 }, { x: -200, y: -38 }],
      pairs: [[0, 1], [0, 2], [0, 3], [0, 4], [0, 5]], gap: [5, 1] },
    { name: 'on the rim, with a record straight out from the middle',
      at: [{ x: 300, y: 0 }, { x: 420, y: 0 }, { x: 0, y: 0 }, { x: 150, y: 150 }, { x: 150, y: -150 }, { x: -100, y: 80 }],
      pairs: [[0, 1], [0, 3], [2, 3], [2, 4], [2, 5]], gap: [3, 1] },
    { name: 'two records close together, one across',
      at: [{ x: 0, y: 0 }, polar(-20, 120), polar(20, 120), polar(200, 120)], pairs: [[0, 1], [0, 2], [0, 3]], gap: [2, 3] },
    { name: 'the widest gap taken by another vertex, so the next widest',
      at: [{ x: 0, y: 0 }, { x: 88, y: -138 }, { x: 326, y: -8 }, { x: 50, y: 123 }, { x: -313, y: 92 }, { x: -200, y: -38 }, polar(-113, 60)],
      pairs: [[0, 1], [0, 2], [0, 3], [0, 4], [0, 5], [6, 5]], gap: [3, 4] },
    { name: 'one record, in a graph too big to keep loops off vertices',
      at: [{ x: 0, y: 0 }, { x: -300, y: 0 }, ...Array.from({ length: CLEAR_MAX }, (_, v) => ({ x: 1000 + 60 * v, y: 0 }))],
      pairs: [[0, 1]], gap: [1, 1] },
  ];
  for (const { name, at, pairs, gap } of cases) {
    const records = [{ i: 1, a: 0, b: 0, w: '0' }, ...pairs.map(([a, b], k) => ({ i: k + 2, a, b, w: String(k + 1) }))];
    const { drawn } = classify({ count: at.length, records });
    const sh = shapes(drawn, at), tip = pointAt(sh[0], 0.5);
    const angle = (p) => Math.atan2(p.y - at[0].y, p.x - at[0].x);
    // The loop's turn from the gap's first side, and the gap's width, both counterclockwise on screen (y down: clockwise).
    const turn = (from, to) => ((to - from) % (2 * Math.PI) + 2 * Math.PI) % (2 * Math.PI) || 2 * Math.PI;
    const width = turn(angle(at[gap[0]]), angle(at[gap[1]])), into = turn(angle(at[gap[0]]), angle(tip));
    assert.ok(into > 0.35 * width && into < 0.65 * width,
      `${name}: the loop is ${(into * 180 / Math.PI).toFixed(0)}° into a gap of ${(width * 180 / Math.PI).toFixed(0)}°`);
    if (at.length <= CLEAR_MAX) {
      at.forEach((p, v) => assert.ok(v === 0 || !passesNear(sh[0], p, ROOM), `${name}: the loop comes near vertex ${v}`));
    }
    const { weights } = placeLabels(sh.map((shape) => ({ shape, width: 8 })), at, FONT);
    assert.ok(weights[0], `${name}: the loop's label is placed`);
    for (const p of weights.slice(1)) {
      if (p) assert.ok(Math.hypot(p.x - weights[0].x, p.y - weights[0].y) > 2.5 * FONT, `${name}: the loop's label is ${Math.hypot(p.x - weights[0].x, p.y - weights[0].y).toFixed(0)} from another`);
    }
  }
});

test('a shape\'s box is its path\'s: every point of the path inside, every side touched', () => {
  let x = 7;
  const rand = (n) => { x = (x * 1103515245 + 12345) % 2147483648; return x % n; };
  const P = { x: 0, y: 0 }, dir = () => { const t = rand(360) * Math.PI / 180; return { x: Math.cos(t), y: Math.sin(t) }; };
  for (let i = 0; i < 200; i++) {
    const Q = { x: rand(400) - 200, y: rand(400) - 200 }, u = dir();
    const kinds = { pair: pairShape(P, Q, u, rand(120) - 60), loop: loopShape(P, u, rand(3)), stub: stubShape(P, u, rand(2) === 0) };
    for (const [kind, sh] of Object.entries(kinds)) {
      const b = pathBox(sh), pts = Array.from({ length: 2001 }, (_, j) => pointAt(sh, j / 2000));
      const xs = pts.map((p) => p.x), ys = pts.map((p) => p.y);
      const gaps = [Math.min(...xs) - b.x0, Math.min(...ys) - b.y0, b.x1 - Math.max(...xs), b.y1 - Math.max(...ys)];
      assert.ok(gaps.every((g) => g >= -1e-9 && g < 0.01), `${kind} ${i}: the box is off its path by ${gaps.map((g) => g.toFixed(3))}`);
    }
  }
});

// Past two dozen, a vertex's loops are looked at only where they differ; a
// vertex sitting in the band of the crowded ones between must still turn them away.
test('hundreds of self-loops turn away from a vertex that sits among them', () => {
  for (const d of [400, 900, 1500]) {   // in the band of 300 loops (from about 1,300 units out)... and inside it
    const at = [{ x: 0, y: 0 }, { x: 0, y: -d }, { x: 60, y: 2000 }];   // vertex 1 in the way of loops pointing up
    const records = [...Array.from({ length: 300 }, (_, k) => ({ i: k + 1, a: 0, b: 0, w: '1' })), { i: 301, a: 1, b: 2, w: '1' }];
    const sh = shapes(classify({ count: 3, records }).drawn, at);
    const near = sh.slice(0, 300).filter((s) => passesNear(s, at[1], ROOM)).length;
    assert.equal(near, 0, `vertex 1 at ${d} units: ${near} loops pass it`);
  }
});
