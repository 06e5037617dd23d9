// The keys of the memory view, in plain node: from a box, where each key
// goes in a real layout (model/memory-layout.js) of a small graph, and
// the sentence that names what the view holds. Run:
//   node --test tests/model/memory-moves.test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { layout } from '../../viewer/src/model/memory-layout.js';
import { boxToward } from '../../viewer/src/model/memory-moves.js';
import { memorySummary } from '../../viewer/src/model/memory-summary.js';

const storeOf = (query, step) => { const graph = parseQuery(query); return replay(graph, step ?? graph.records.length); };

describe('moving through the memory view with the keys', () => {
  // Undirected: #1 0-1, #2 1-2, #3 0-2, #4 2-3. Rows: adj[0] #1 #3; adj[1] #1' #2;
  // adj[2] #2' #3' #4; adj[3] #4'.
  const QUERY = '?u&w&graph=4,2,3,4,0,2,3,1,2,2,0,1,1';
  const cases = [
    ['4', 'Home', "2'"], ['4', 'End', '4'], ['4', 'ArrowLeft', "3'"], ['4', 'ArrowRight', '4'],
    ['4', 'ArrowUp', '2'], ['4', 'ArrowDown', "4'"], ["4'", 'ArrowDown', "4'"], ["4'", 'ArrowUp', "2'"],
    ['1', 'ArrowUp', '1'], ['1', 'ArrowRight', '3'], ['1', 'ArrowDown', "1'"], ["3'", 'ArrowUp', '2'],
    ['1', 'Enter', '1'],
  ];
  for (const [name, view] of [['one row a chain', null], ['fitted to a small view', { width: 200, height: 90, maxScale: 1.25 }]]) {
    const placed = layout(storeOf(QUERY), view);
    test(`${name}: each key from a box`, () => {
      const keys = placed.boxes.map((b) => b.key);
      const moved = cases.map(([from, key]) => [from, key, keys[boxToward(placed.boxes, keys.indexOf(from), key)]]);
      if (!view) assert.deepEqual(moved, cases);
      // However the rows are set, Left and Right stay in the row, and a key never leaves the boxes.
      for (const [from, key, to] of moved) {
        const a = placed.boxes[keys.indexOf(from)], b = placed.boxes[keys.indexOf(to)];
        assert.ok(b, `${from} ${key}`);
        if (/Left|Right|Home|End/.test(key)) assert.equal(a.y, b.y, `${from} ${key} -> ${to}: in the row`);
        if (key === 'ArrowDown') assert.ok(b.y >= a.y, `${from} ${key} -> ${to}`);
        if (key === 'ArrowUp') assert.ok(b.y <= a.y, `${from} ${key} -> ${to}`);
      }
    });
  }

  test('every box can be reached from any with the arrow keys', () => {
    const placed = layout(storeOf('?d&w&graph=5,4,0,1,3,4,2,1,3,5,0,4,6,0,1,7,2,2,8'));
    const seen = new Set([0]), todo = [0];
    while (todo.length) {
      const from = todo.pop();
      for (const key of ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown']) {
        const to = boxToward(placed.boxes, from, key);
        if (!seen.has(to)) { seen.add(to); todo.push(to); }
      }
    }
    assert.equal(seen.size, placed.boxes.length);
  });
});

describe('the sentence that names the memory view', () => {
  const cases = [
    ['?u&w&graph=4,2,3,4,0,2,3,1,2,2,0,1,1', 4, /after 4 of the records typed: allEdges and 4 adjacency heads, 8 records held, the longest chain 3 long\./],
    ['?u&w&graph=4,2,3,4,0,2,3,1,2,2,0,1,1', 1, /after 1 of the records typed: .* 2 records held, the longest chain 1 long\./],
    ['?d&w&graph=3,0,1,5,0,1,4,5,0,2', 3, /3 records held, the longest chain 1 long, 2 on no chain\./],
    ['?d&w&graph=3,', 0, /after 0 of the records typed: allEdges and 3 adjacency heads, 0 records held, the longest chain 0 long\./],
  ];
  for (const [query, step, expected] of cases) {
    test(`${query} at step ${step}`, () => {
      const placed = layout(storeOf(query));
      const held = placed.boxes.filter((b) => b.record.i <= step);
      assert.match(memorySummary(storeOf(query).count, step, held), expected);
    });
  }
});
