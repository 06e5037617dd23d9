// When the memory view can keep what it built as records are typed
// (model/memory-growth.js), in plain node: a table of records added to a
// graph, each with whether the layout keeps every box where it was; and,
// over whole sessions, that where it says so, everything built for the
// records before is what the grown layout would build for them. Run:
//   node --test tests/model/memory-growth.test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { replay } from '../../viewer/src/model/replay.js';
import { layout, pointers } from '../../viewer/src/model/memory-layout.js';
import { keepsPlaces } from '../../viewer/src/model/memory-growth.js';

const VIEW = { width: 525, height: 370, maxScale: 1.25 };   // the view at 1400 x 850
// A graph as parseQuery gives it, of triples oldest first.
const graph = (directed, count, triples) => ({
  directed, count, records: triples.map(([a, b, w], k) => ({ i: k + 1, a, b, w, key: `${a},${b},${w}` })),
});
const star = (n) => Array.from({ length: n }, (_, i) => [0, i + 1, i]);
const ring = (n, times) => Array.from({ length: n * times }, (_, i) => [i % n, (i % n + 1 + Math.floor(i / n)) % n, i]);
// 20 records on no chain (their first end out of range), then vertex 0's chain.
const looseThenStar = [...Array.from({ length: 20 }, (_, i) => [99, 0, i]), ...star(30)];

// The layouts of the graph of triples before and after its last one.
function grown(directed, count, triples, view) {
  const g = graph(directed, count, triples);
  return [layout(replay(g, triples.length - 1), view), layout(replay(g), view)];
}

describe('a record typed keeps the boxes shown where they were', () => {
  const cases = [
    // name, directed, vertices, triples (the last one the record typed), view, kept
    ['a record at the tail of a chain', true, 3, [[0, 1, 5], [0, 2, 3]], null, true],
    ['undirected: at the tails of both chains', false, 3, [[0, 1, 5], [1, 2, 7]], null, true],
    ['a duplicate, refused, goes on no chain', true, 3, [[0, 1, 5], [0, 1, 9]], null, true],
    ['an undirected duplicate, reversed, refused on both chains', false, 3, [[0, 1, 5], [1, 0, 2]], null, true],
    ['an undirected self-loop, held once', false, 3, [[0, 1, 5], [2, 2, 1]], null, true],
    ['a first end out of range: after the records on no chain', true, 3, [[0, 1, 5], [7, 0, 1], [9, 1, 2]], null, true],
    ['a chain grown within the rows of records on no chain', true, 31, looseThenStar.slice(0, 23), null, true],
    ['a chain grown past the end of the rows of records on no chain: they wrap again', true, 31, looseThenStar.slice(0, 24), null, false],
    ['a long chain with room on its last row', true, 41, star(6), VIEW, true],
    ['a long chain that wraps onto a row more, pushing the rows below it down', true, 41, star(5), VIEW, false],
    ['in two columns, a record within the longest row', true, 30, ring(30, 2).slice(0, 9), VIEW, true],
    ['in two columns, the longest row longer: the second column moves right', true, 30, ring(30, 2).slice(0, 10), VIEW, false],
    ['two columns become one', false, 30, ring(30, 2).slice(0, 33), VIEW, false],
    ['the first record: one column becomes two', true, 30, ring(30, 2).slice(0, 1), VIEW, false],
  ];
  for (const [name, directed, count, triples, view, kept] of cases) {
    test(name, () => {
      const [was, now] = grown(directed, count, triples, view);
      assert.equal(keepsPlaces(was, now), kept);
      if (!kept) return;
      const at = new Map(now.boxes.map((b) => [b.key, b]));
      for (const b of was.boxes) assert.deepEqual([at.get(b.key).x, at.get(b.key).y], [b.x, b.y], `box ${b.key}`);
    });
  }
});

// What the view builds for a record, from a layout: its boxes, the pointers
// held from its step and the label of the records on no chain.
function builtFor(store, placed) {
  const byStep = new Map();
  const add = (i, what) => { if (!byStep.has(i)) byStep.set(i, []); byStep.get(i).push(what); };
  for (const b of placed.boxes) add(b.record.i, `box ${b.key} ${b.x},${b.y},${b.w}`);
  for (const p of pointers(store, placed)) add(p.since, `${p.kind} ${p.from?.key ?? p.head.vertex} ${p.to.key} ${p.d}`);
  const heads = placed.heads.map((h) => `${h.vertex} ${h.x},${h.y}`).join(' ');
  return { byStep, heads, noChain: placed.noChain };
}

describe('where the places are kept, what was built stays right', () => {
  const sessions = {
    'a directed ring, 30 vertices, 60 records': [true, 30, ring(30, 2)],
    'an undirected ring, 30 vertices, 60 records': [false, 30, ring(30, 2)],
    'a star of 40 records': [true, 41, star(40)],
    'records on no chain, then a long chain': [true, 31, looseThenStar],
    'undirected, duplicates, self-loops and ends out of range': [false, 6,
      [[0, 1, 5], [1, 0, 2], [2, 2, 1], [7, 1, 3], [1, 9, 4], [0, 1, 5], [3, 4, 1], [4, 3, 8], [5, 5, 5], [0, 5, 2]]],
  };
  for (const [name, [directed, count, triples]] of Object.entries(sessions)) {
    test(`${name}: each record typed, the boxes, pointers, heads and label built before are as the grown layout has them`, () => {
      const g = graph(directed, count, triples);
      for (const view of [null, VIEW]) {
        let kept = 0;
        for (let k = 1; k < triples.length; k++) {
          const before = replay(g, k), after = replay(g, k + 1);
          const was = layout(before, view), now = layout(after, view);
          if (!keepsPlaces(was, now)) continue;
          kept += 1;
          const a = builtFor(before, was), b = builtFor(after, now);
          for (let s = 1; s <= k; s++) assert.deepEqual(b.byStep.get(s), a.byStep.get(s), `step ${s} of ${k + 1}`);
          assert.equal(b.heads, a.heads);
          if (a.noChain) assert.deepEqual(b.noChain, a.noChain);
        }
        assert.ok(kept > 0, 'some record kept the places');
      }
    });
  }
});
