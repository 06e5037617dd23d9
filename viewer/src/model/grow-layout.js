// Growing a layout (layout.js) as its graph grows, record by record, as
// the console's program prints it: the vertices already placed keep their
// places, and a vertex that gets its first record is put beside the vertex
// it is linked to, on the side with the most room where no record runs
// near it and its own record runs near no vertex (or, with both ends new,
// to the right of everything), then settled among its neighbours, which
// hold still. Vertices that still have no records are set in rows again.
// Then room is made where a record would run through a vertex
// (make-room.js), the new vertices giving way first: what curves.js cannot
// bend around moves a vertex placed earlier only when no new one can.
// Costs: O(new vertices × vertices) to place them, plus a few dozen steps
// of a small simulation of the new vertices and those near them, when the
// layout is at rest: well under a millisecond in a 300-vertex graph. Up to
// CLEAR_MAX vertices (curves.js), the records' shapes too: O(records × vertices).
import { forceSimulation, forceLink, forceManyBody, forceCollide } from 'd3-force';
import { GAP, linkedPairs, parkLone, setReach, atRest } from './layout.js';
import { R, ROOM, CLEAR_MAX, shapes, pairShape, unit } from './curves.js';
import { nearness } from './clearance.js';
import { classify } from './drawn.js';

const TRIES = 16;        // directions tried around the vertex linked to
const SETTLE_STEPS = 30; // steps given to the new vertices, the others fixed
const REACH = 3 * GAP;   // how near a vertex must be to a new one to take part in them

/**
 * Adds to layout (startLayout's result for the same vertices) the pairs
 * that records link and it does not have yet. Returns the vertices placed
 * now (their ids), empty when none was.
 */
export function growLayout(layout, records) {
  const { nodes, sim } = layout;
  const count = nodes.length, small = count <= CLEAR_MAX;
  const was = layout.records;
  layout.records = records;
  setReach(nodes, records);
  const known = new Set(layout.pairs.map(([a, b]) => a * count + b));
  const added = linkedPairs(count, records).filter(([a, b]) => !known.has(a * count + b));
  if (!added.length) {
    if (small && layout.settled) atRest(layout);   // a self-loop, stub or curve more may need room
    else parkLone(nodes);
    return [];
  }
  // The records drawn so far, where a new vertex should not go (null: not looked at in a big graph).
  const lines = small ? drawnShapes(nodes, was) : null;
  const fresh = [], spots = new Map();
  for (const [a, b] of added) {
    for (const [v, u] of [[a, b], [b, a]]) {
      if (!nodes[v].lone) continue;
      const spot = nodes[u].lone ? apart(nodes) : beside(nodes, nodes[u], nodes[v], lines);
      const clear = lines && !nodes[u].lone && clearSpot(placed(nodes), nodes[v], spot, nodes[u], lines);
      if (clear) spots.set(nodes[v], { ...spot, partner: nodes[u] });
      Object.assign(nodes[v], spot);
      nodes[v].lone = false;
      fresh.push(nodes[v]);
    }
  }
  layout.pairs.push(...added);
  sim.nodes(nodes.filter((n) => !n.lone));
  sim.force('link').links(layout.pairs.map(([a, b]) => ({ source: nodes[a], target: nodes[b] })));
  if (layout.settled && fresh.length) {
    settleAmong(layout, fresh);
    // A new vertex settled where a record runs goes back to the clear spot it was given.
    for (const [n, spot] of spots) if (!clearSpot(placed(nodes), n, n, spot.partner, lines)) Object.assign(n, { x: spot.x, y: spot.y });
  }
  if (small && layout.settled) atRest(layout, new Set(fresh.map((n) => n.vertex)));
  else parkLone(nodes);
  return fresh.map((n) => n.vertex);
}

const placed = (nodes) => nodes.filter((n) => !n.lone);

// The tests of nearness (clearance.js) of the records drawn in records at
// the nodes' places now, but for those at vertices in the rows (which move
// when they are placed).
function drawnShapes(nodes, records) {
  const { drawn } = classify({ count: nodes.length, records: records || [] });
  return shapes(drawn, nodes).filter((_, k) => !nodes[drawn[k].end].lone).map(nearness);
}

// The spot at a record's length from u with the most room around it for v,
// among those where it keeps ROOM from the lines drawn, and its record to u
// keeps ROOM from every vertex, if there are such spots (lines null: any).
function beside(nodes, u, v, lines) {
  const others = placed(nodes);
  let best = null, room = -Infinity;
  for (let k = 0; k < TRIES; k++) {
    const t = 2 * Math.PI * k / TRIES;
    const spot = { x: u.x + GAP * Math.cos(t), y: u.y + GAP * Math.sin(t) };
    const near = Math.min(...others.map((n) => Math.hypot(n.x - spot.x, n.y - spot.y)));
    const score = near + (lines && clearSpot(others, v, spot, u, lines) ? 1e6 : 0);
    if (score > room + 1e-6) { best = spot; room = score; }
  }
  return best;
}

// Whether v at spot keeps ROOM (and its own loops and stubs' reach) from
// the lines drawn and the other vertices, and its record to u keeps ROOM
// from every vertex but the two.
function clearSpot(others, v, spot, u, lines) {
  if (lines.some((near) => near(spot, ROOM))) return false;
  if (others.some((n) => n !== v && n !== u && Math.hypot(n.x - spot.x, n.y - spot.y) <= ROOM + (v.reach || 0))) return false;
  const line = nearness(pairShape(u, spot, unit(u.y - spot.y, spot.x - u.x), 0));
  return !others.some((n) => n !== v && n !== u && line(n, ROOM));
}

// A spot to the right of everything placed (the middle, when nothing is).
function apart(nodes) {
  const others = placed(nodes);
  if (!others.length) return { x: 0, y: 0 };
  const right = Math.max(...others.map((n) => n.x));
  const middle = others.reduce((sum, n) => sum + n.y, 0) / others.length;
  return { x: right + GAP, y: middle };
}

// A few steps of a simulation of copies of the fresh vertices and the
// placed ones near them, in which only the fresh ones move (copies, so
// that the layout's own simulation keeps its numbering of the nodes).
function settleAmong({ nodes, pairs }, fresh) {
  const moving = new Set(fresh.map((n) => n.vertex));
  const near = (n) => fresh.some((f) => Math.hypot(f.x - n.x, f.y - n.y) < REACH);
  const copies = new Map();
  for (const n of nodes) {
    if (n.lone || !(moving.has(n.vertex) || near(n))) continue;
    copies.set(n.vertex, moving.has(n.vertex) ? { x: n.x, y: n.y } : { x: n.x, y: n.y, fx: n.x, fy: n.y });
  }
  const links = pairs.filter(([a, b]) => (moving.has(a) || moving.has(b)) && copies.has(a) && copies.has(b))
    .map(([a, b]) => ({ source: copies.get(a), target: copies.get(b) }));
  forceSimulation([...copies.values()])
    .force('link', forceLink(links).distance(GAP))
    .force('charge', forceManyBody().strength(-GAP * 4).distanceMax(REACH))
    .force('collide', forceCollide(R * 2.4))
    .stop()
    .alpha(0.3)
    .tick(SETTLE_STEPS);
  for (const n of fresh) Object.assign(n, { x: copies.get(n.vertex).x, y: copies.get(n.vertex).y });
}
