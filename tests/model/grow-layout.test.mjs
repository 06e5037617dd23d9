// The layout that grows with the graph the console's program builds
// (viewer/src/model/grow-layout.js). The layout is d3-force's simulation, so
// these tests need the viewer's own npm packages (npm ci --prefix viewer,
// which the ctest fixture viewer.modules runs first); without them they
// are skipped, with the reason, except in CI (CI=true), where that fails.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery } from '../../viewer/src/model/link.js';
import { shapes, ROOM } from '../../viewer/src/model/curves.js';
import { classify } from '../../viewer/src/model/drawn.js';
import { distanceTo } from '../../viewer/src/model/clearance.js';
import { layoutMissing as missing } from './layout-sessions.mjs';

const { startLayout, GAP } = missing ? {} : await import('../../viewer/src/model/layout.js');
const { growLayout } = missing ? {} : await import('../../viewer/src/model/grow-layout.js');

describe('a layout growing with its graph', { skip: missing }, () => {
  const graph = (query) => parseQuery(query);
  const at = (layout) => layout.nodes.map((n) => (n.lone ? null : [n.x, n.y]));

  test('keeps the vertices placed and puts a new one a record\'s length from its partner', () => {
    const before = graph('u&w&graph=6,1,2,7,0,1,5');
    const layout = startLayout(before.count, before.records);
    const was = at(layout);
    const after = graph('u&w&graph=6,2,3,4,1,2,7,0,1,5');
    assert.deepEqual(growLayout(layout, after.records), [3]);
    const now = at(layout);
    for (const v of [0, 1, 2]) assert.deepEqual(now[v], was[v], `vertex ${v} moved`);
    const d = Math.hypot(now[3][0] - now[2][0], now[3][1] - now[2][1]);
    assert.ok(d > GAP * 0.5 && d < GAP * 2, `vertex 3 is ${d} from vertex 2`);
    for (const v of [0, 1]) assert.ok(Math.hypot(now[3][0] - now[v][0], now[3][1] - now[v][1]) > GAP * 0.5);
    assert.deepEqual(layout.sim.nodes().map((n) => n.vertex).sort(), [0, 1, 2, 3]);
    assert.equal(layout.pairs.length, 3);
  });

  test('places a pair of new vertices apart from the rest, and nothing for records that link no new pair', () => {
    const start = graph('u&w&graph=8,0,1,5');
    const layout = startLayout(start.count, start.records);
    const right = Math.max(layout.nodes[0].x, layout.nodes[1].x);
    assert.deepEqual(growLayout(layout, graph('u&w&graph=8,4,5,1,0,1,5').records).sort(), [4, 5]);
    assert.ok(Math.min(layout.nodes[4].x, layout.nodes[5].x) > right, 'the new pair is right of the old one');
    const was = at(layout);
    // A duplicate, a self-loop and an out-of-range end link no new pair.
    assert.deepEqual(growLayout(layout, graph('u&w&graph=8,1,0,2,6,6,3,7,9,1,4,5,1,0,1,5').records), []);
    assert.deepEqual(at(layout), was);
  });

  test('a first record of a graph with nothing placed goes in the middle', () => {
    const empty = graph('d&w&graph=4,');
    const layout = startLayout(empty.count, empty.records);
    growLayout(layout, graph('d&w&graph=4,2,3,1').records);
    const [two, three] = [layout.nodes[2], layout.nodes[3]];
    assert.ok(!two.lone && !three.lone);
    assert.ok(Math.hypot(two.x, two.y) < GAP * 1.5 && Math.hypot(three.x - two.x, three.y - two.y) > GAP * 0.5);
  });

  // The shapes drawn for a graph's records at the layout's places.
  const drawnShapes = (layout, g) => {
    const { drawn } = classify(g);
    return drawn.map((d, k) => ({ key: d.r.key, shape: shapes(drawn, layout.nodes)[k] }));
  };

  test('a record between vertices placed bends around those in its way, and none of them moves', () => {
    // 0 and 2, then 4 and 5, are put right of the rest, in a row: 5-0 runs along it.
    const layout = startLayout(6, graph('u&w&graph=6,1,3,4').records);
    growLayout(layout, graph('u&w&graph=6,0,2,6,1,3,4').records);
    growLayout(layout, graph('u&w&graph=6,4,5,3,0,2,6,1,3,4').records);
    const was = at(layout), last = graph('u&w&graph=6,5,0,1,4,5,3,0,2,6,1,3,4');
    assert.deepEqual(growLayout(layout, last.records), []);
    assert.deepEqual(at(layout), was, 'no vertex moved');
    const { shape } = drawnShapes(layout, last).find((d) => d.key === '5,0,1');
    assert.ok(!shape.straight, '5-0 is bent');
    for (const v of [1, 2, 3, 4]) {
      const d = distanceTo(shape, layout.nodes[v]);
      assert.ok(d > ROOM, `5-0 passes ${d.toFixed(1)} from vertex ${v}`);
    }
  });

  test('a new vertex goes where no record drawn runs, and its own record runs by no vertex', () => {
    // 2 has neighbours above it and the record 0-1 just below: the most
    // room beside 2 is on that record.
    const start = graph('u&w&graph=7,2,5,1,2,4,1,2,3,1,0,1,1');
    const layout = startLayout(start.count, start.records);
    const spots = { 0: [0, 40], 1: [180, 40], 2: [90, -60], 3: [90, -150], 4: [0, -100], 5: [180, -100] };
    for (const [v, [x, y]] of Object.entries(spots)) Object.assign(layout.nodes[v], { x, y });
    const was = at(layout), grown = graph('u&w&graph=7,2,6,1,2,5,1,2,4,1,2,3,1,0,1,1');
    assert.deepEqual(growLayout(layout, grown.records), [6]);
    const now = at(layout);
    for (const v of [0, 1, 2, 3, 4, 5]) assert.deepEqual(now[v], was[v], `vertex ${v} moved`);
    for (const { key, shape } of drawnShapes(layout, grown)) {
      assert.ok(shape.straight, `${key} is drawn straight`);
      for (const [v, n] of layout.nodes.entries()) {
        if (key.split(',').slice(0, 2).includes(String(v))) continue;
        const d = distanceTo(shape, n);
        assert.ok(d > ROOM, `${key} passes ${d.toFixed(1)} from vertex ${v}`);
      }
    }
  });
});
