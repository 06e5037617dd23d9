// No record is drawn through a vertex. Once a layout rests, the path of
// every drawn record (its shape from curves.js, measured by clearance.js,
// which clearance.test.mjs tests) keeps farther than CLEAR (the vertex
// radius and 2) from every vertex that is not one of its ends, in every
// layout the page makes: a graph opened from a link (startLayout: the force
// layout or the circle, at any Re-layout seed), typed record by record as
// the console's program prints its links (growLayout), and typed on from a
// link opened (Continue this graph). A record typed moves the vertices
// placed before it by at most MOVE_BOUND.
// The layout is d3-force's simulation, so these tests need the viewer's
// npm packages (layoutMissing says why they are skipped).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery } from '../../viewer/src/model/link.js';
import { classify } from '../../viewer/src/model/drawn.js';
import { shapes, CLEAR, ROOM } from '../../viewer/src/model/curves.js';
import { recordsNear } from '../../viewer/src/model/clearance.js';
import { TYPED_THROUGH, CIRCLE_30_60, typedRecords, layoutSession, denseSession, crowdedSession, layoutMissing as missing } from './layout-sessions.mjs';

const { startLayout, atRest } = missing ? {} : await import('../../viewer/src/model/layout.js');
const { growLayout } = missing ? {} : await import('../../viewer/src/model/grow-layout.js');

// A vertex in a record's way moves off it to ROOM past its path (and half
// a unit more), the least way: by at most about ROOM for each record it
// gives way to. The bound allows for two at once; most records typed move
// no vertex placed before them at all (12 of 18,159 did, over 600 sessions,
// by 26 units at most).
const MOVE_BOUND = 2 * ROOM;

describe('no record is drawn through a vertex once the layout rests', { skip: missing }, () => {
  // What settle.js does with a layout too big to be laid out before its first paint.
  const rest = (layout) => {
    if (layout.settled) return layout;
    while (layout.sim.alpha() >= layout.sim.alphaMin()) layout.sim.tick();
    atRest(layout);
    return layout;
  };
  // The records drawn within CLEAR of a vertex not their end, as text.
  const through = (layout, records) => {
    const { drawn } = classify({ count: layout.nodes.length, records });
    return recordsNear(drawn, shapes(drawn, layout.nodes), layout.nodes, CLEAR)
      .map(({ k, v, distance }) => `${drawn[k].r.key} (${drawn[k].kind}) ${distance.toFixed(1)} from vertex ${v}`);
  };
  const places = (layout) => layout.nodes.map((n) => (n.lone ? null : { x: n.x, y: n.y }));

  // Lays records out as the console's program prints them, from the first
  // `opened` of them opened as a link (1: the first link printed): after
  // each, no record through a vertex, and the vertices placed before moved
  // by at most MOVE_BOUND. Returns the layout.
  function typed(count, records, name, opened = 1) {
    const layout = rest(startLayout(count, records.slice(0, opened)));
    assert.deepEqual(through(layout, records.slice(0, opened)), [], `${name}, opened with ${opened} records`);
    for (let k = opened + 1; k <= records.length; k++) {
      const was = places(layout), now = records.slice(0, k);
      growLayout(layout, now);
      rest(layout);
      assert.deepEqual(through(layout, now), [], `${name}, after record ${k} (${records[k - 1].key})`);
      layout.nodes.forEach((n, v) => {
        if (!was[v]) return;
        const moved = Math.hypot(n.x - was[v].x, n.y - was[v].y);
        assert.ok(moved <= MOVE_BOUND, `${name}, after record ${k}: vertex ${v} moved ${moved.toFixed(1)}`);
      });
    }
    return layout;
  }

  for (const [name, { count, lines }] of Object.entries(TYPED_THROUGH)) {
    test(`typed: ${name}`, () => { typed(count, typedRecords(lines), name); });
  }

  test('opened: the circle of 30 vertices and 60 records, at every seed', () => {
    const g = parseQuery(CIRCLE_30_60);
    for (const seed of [0, 1, 2, 3]) {
      const layout = rest(startLayout(g.count, g.records, seed));
      if (seed === 0) assert.ok(layout.circle, 'laid out as a circle');
      assert.deepEqual(through(layout, g.records), [], `seed ${seed}`);
    }
  });

  test('opened: 150 random graphs of up to 60 vertices and 100 dense ones, in the force layout and the circle', () => {
    const kept = { circle: 0, force: 0 };
    const graphs = [...Array.from({ length: 150 }, (_, i) => [`graph ${i + 1}`, layoutSession(i + 1)]),
                    ...Array.from({ length: 100 }, (_, i) => [`dense graph ${i + 1}`, denseSession(i + 1)])];
    for (const [name, g] of graphs) {
      const layout = rest(startLayout(g.count, g.records));
      kept[layout.circle ? 'circle' : 'force']++;
      assert.deepEqual(through(layout, g.records), [], `${name} (${g.count} vertices, ${g.records.length} records)`);
    }
    // Both layouts are among them, many times over.
    assert.ok(kept.circle >= 50 && kept.force >= 100, JSON.stringify(kept));
  });

  test('opened: 6 crowded graphs of 50 to 60 vertices, which settle after the first paint', () => {
    for (let seed = 1; seed <= 6; seed++) {
      const g = crowdedSession(seed), layout = startLayout(g.count, g.records);
      assert.equal(layout.settled, false, `crowded graph ${seed} is laid out after the first paint`);
      assert.deepEqual(through(rest(layout), g.records), [], `crowded graph ${seed} (${g.count} vertices, ${g.records.length} records)`);
    }
  });

  test('laid out anew: 24 of those graphs at Re-layout\'s seeds 1 and 2', () => {
    for (let i = 1; i <= 24; i++) {
      const [name, g] = i % 2 ? [`graph ${i}`, layoutSession(i)] : [`dense graph ${i}`, denseSession(i)];
      for (const seed of [1, 2]) {
        assert.deepEqual(through(rest(startLayout(g.count, g.records, seed)), g.records), [], `${name}, seed ${seed}`);
      }
    }
  });

  test('typed: 150 random sessions of up to 60 vertices, record by record', () => {
    for (let seed = 1001; seed <= 1150; seed++) {
      const g = layoutSession(seed);
      typed(g.count, g.records, `session ${seed}`);
    }
  });

  test('typed on: 100 dense graphs opened at three quarters of their records, then typed on', () => {
    let circles = 0;
    for (let seed = 2001; seed <= 2100; seed++) {
      const g = denseSession(seed);
      if (typed(g.count, g.records, `dense graph ${seed}`, Math.ceil(g.records.length * 3 / 4)).circle) circles++;
    }
    assert.ok(circles >= 25, `${circles} of them grew on from a circle`);
  });
});

describe('Re-layout', { skip: missing }, () => {
  const at = (layout) => layout.nodes.map((n) => [n.x, n.y]);

  test('the same link and seed give the same layout; another seed gives another', () => {
    const graphs = {
      'the circle of 30 and 60': parseQuery(CIRCLE_30_60),
      'the 6-cycle with chords': { count: 6, records: typedRecords(TYPED_THROUGH['a 6-cycle with chords'].lines) },
    };
    for (const [name, g] of Object.entries(graphs)) {
      const layouts = [0, 0, 1, 1, 2].map((seed) => at(startLayout(g.count, g.records, seed)));
      assert.deepEqual(layouts[0], layouts[1], `${name}: seed 0 twice`);
      assert.deepEqual(layouts[2], layouts[3], `${name}: seed 1 twice`);
      assert.notDeepEqual(layouts[0], layouts[2], `${name}: seeds 0 and 1`);
      assert.notDeepEqual(layouts[2], layouts[4], `${name}: seeds 1 and 2`);
    }
  });
});
