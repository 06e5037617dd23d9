// The records' shapes (viewer/src/model/curves.js): a step or a drag
// reshapes only the records at the vertices it touched, and that must give
// each of them the shape that shaping every record gives it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { shapes, shapesAround } from '../../viewer/src/model/curves.js';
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
