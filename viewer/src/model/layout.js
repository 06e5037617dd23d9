// Where the vertices go: d3-force's simulation over the vertices that have
// records, with the vertices that have none set in rows under them.
// Small graphs are laid out in full before the first paint (so they never
// move by themselves); bigger ones are painted first at their start
// positions and settle after (view/settle.js runs their steps between frames).
// Once it rests, a layout of up to CLEAR_MAX vertices (curves.js) makes room where
// a record would run through a vertex (make-room.js).
// A small graph is then spread to the drawing's shape (spreadToDrawing).
// Everything is deterministic: the same link and seed give the same
// picture in a drawing of the same shape; another seed starts the vertices
// in another order.
import { forceSimulation, forceLink, forceManyBody, forceCollide, forceX, forceY } from 'd3-force';
import { R, ROOM, ownReach } from './curves.js';
import { keepCircleIfBetter, clutter } from './circle.js';
import { makeRoom } from './make-room.js';
import { isVertex } from './replay.js';
import { spreadToAspect } from './frame.js';

export const GAP = 90;               // wanted length of a record
const SMALL = 400;             // vertices + linked pairs laid out in full before the first paint
const BIG = 3000;              // vertices + pairs above which the settling takes fewer steps
const CIRCLE_CHECK = 120;      // up to this many vertices a plain circle is kept when it is better
const STARTS = 4;              // starts tried when a small graph is laid out anew
const SPREAD_MOST = 3;         // a small graph is spread at most this much towards the drawing's shape

// Returns { nodes, pairs, records, sim, settled, circle, coarse, seed }:
// nodes[v] = { vertex: v, x, y, lone, reach } for every vertex (d3 gives
// each node an index of its own, its place among the linked ones, so that
// is not the vertex; reach is how far its self-loops and stubs reach, see
// ownReach), and nodes.settling is true until the layout rests; pairs are
// the linked pairs [a, b] (a < b); records those laid out; circle tells that
// a plain circle was kept, coarse that the graph is big enough for coarser
// steps. seed 0 sets the vertices out in the order of their ids; another
// seed (Re-layout's) in orders of its own: for a small graph, the least
// cluttered (circle.js) of STARTS orders, at STARTS times the cost.
export function startLayout(count, records, seed = 0) {
  const pairs = linkedPairs(count, records);
  if (!seed || count + pairs.length > SMALL) return layOut(count, records, pairs, seed, seed);
  // A small graph laid out anew: the least cluttered of a few starts of its own.
  let best = null, least = Infinity;
  for (let k = 1; k <= STARTS; k++) {
    const layout = layOut(count, records, pairs.map((p) => [...p]), (seed - 1) * STARTS + k, seed);
    const score = clutter(layout.nodes, records);
    if (score < least) { best = layout; least = score; }
  }
  return best;
}

// startLayout's layout, from the start that start (a seed) sets; seed is the layout's own.
function layOut(count, records, pairs, start, seed) {
  const nodes = Array.from({ length: count }, (_, v) => ({ vertex: v, x: 0, y: 0, lone: true, reach: 0 }));
  for (const [a, b] of pairs) nodes[a].lone = nodes[b].lone = false;
  setReach(nodes, records);
  const linked = shuffle(nodes.filter((n) => !n.lone), start);
  const small = count + pairs.length <= SMALL;
  place(linked, small);
  // Busy vertices get longer records, so that their labels find room.
  const degree = new Array(count).fill(0);
  for (const [a, b] of pairs) { degree[a]++; degree[b]++; }
  const length = (l) => GAP + 10 * Math.min(12, Math.max(degree[l.source.vertex], degree[l.target.vertex]) - 1);
  const sim = forceSimulation(linked)
    .force('link', forceLink(pairs.map(([a, b]) => ({ source: nodes[a], target: nodes[b] }))).distance(length))
    .force('charge', forceManyBody().strength(-GAP * 4).distanceMax(GAP * 8))
    .force('collide', forceCollide(R * 2.4))
    .force('x', forceX().strength(0.05))
    .force('y', forceY().strength(0.05))
    .stop();
  const coarse = count + pairs.length > BIG;
  if (coarse) {   // coarser and fewer steps: good enough, and done in seconds
    sim.alphaDecay(1 - Math.pow(sim.alphaMin(), 1 / 100));
    sim.force('charge').theta(1.2);
  }
  const layout = { nodes, pairs, records, sim, settled: false, circle: false, coarse, seed };
  if (small) {
    sim.tick(Math.ceil(Math.log(sim.alphaMin()) / Math.log(1 - sim.alphaDecay())));
    sim.alpha(0);
    if (linked.length <= CIRCLE_CHECK && linked.length >= 3) keepCircleIfBetter(layout, linked);
    atRest(layout);
  } else {
    nodes.settling = true;
    parkLone(nodes);
  }
  return layout;
}

// A layout laid out in full before its first paint (a small graph; a big
// one is not at rest yet, and keeps its shape) spread towards the shape of
// the drawing, aspect (its width / height), so that Fit fills the drawing
// with it (frame.js); then at rest again, as room may be wanted elsewhere
// now. A single record (the first a console's run prints) is left as it is.
export function spreadToDrawing(layout, aspect) {
  if (!layout.settled || !aspect || layout.nodes.filter((n) => !n.lone).length < 3) return;
  parkLone(layout.nodes);   // (the vertices without records, in their rows, take room too)
  if (spreadToAspect(layout.nodes, aspect, R, SPREAD_MOST)) atRest(layout);
}

// What a layout gets once its simulation rests: the vertices the coarse
// steps left overlapping pushed apart, those without records set in rows,
// and room made where a record would run through a vertex (fresh: when the
// layout grew, the vertices placed just now, which give way first).
export function atRest(layout, fresh = new Set()) {
  if (layout.coarse) separate(layout.sim.nodes());
  layout.nodes.settling = false;   // (curves.js now bends records around the vertices in their way)
  parkLone(layout.nodes);
  if (makeRoom(layout.nodes, layout.records, fresh).size) parkLone(layout.nodes);
  layout.settled = true;
}

// Sets each node's reach: how far its own self-loops and stubs reach (curves.js).
export function setReach(nodes, records) {
  const count = nodes.length, loops = new Map(), stubs = new Set();
  for (const { a, b } of records) {
    const inA = isVertex(a, count), inB = isVertex(b, count);
    if (inA && inB && a === b) loops.set(a, (loops.get(a) || 0) + 1);
    else if (inA !== inB) stubs.add(inA ? a : b);
  }
  for (const v of new Set([...loops.keys(), ...stubs])) nodes[v].reach = ownReach(loops.get(v) || 0, stubs.has(v));
}

// The nodes in the order seed sets them out in: as they are for seed 0,
// else shuffled by a small generator seeded with it (mulberry32).
function shuffle(nodes, seed) {
  if (!seed) return nodes;
  let a = seed >>> 0;
  const random = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = Math.imul(a ^ (a >>> 15), a | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const order = [...nodes];
  for (let i = order.length - 1; i > 0; i--) {
    const j = Math.floor(random() * (i + 1));
    [order[i], order[j]] = [order[j], order[i]];
  }
  return order;
}

// Pushes apart vertices that the coarse steps left overlapping (dragged ones stay).
export function separate(nodes) {
  const collide = forceCollide(R * 2.2).iterations(4);
  collide.initialize(nodes);
  for (let round = 0; round < 3; round++) {
    for (const n of nodes) n.vx = n.vy = 0;
    collide(1);
    for (const n of nodes) if (n.fx == null) { n.x += n.vx; n.y += n.vy; }
  }
  for (const n of nodes) n.vx = n.vy = 0;
}

export function linkedPairs(count, records) {
  const seen = new Set(), pairs = [];
  for (const { a, b } of records) {
    if (a === b || a < 0 || b < 0 || a >= count || b >= count) continue;
    const lo = Math.min(a, b), hi = Math.max(a, b), k = lo * count + hi;
    if (!seen.has(k)) { seen.add(k); pairs.push([lo, hi]); }
  }
  return pairs;
}

// Start positions: evenly on a circle for small graphs (symmetric graphs
// stay symmetric), a sunflower disc for big ones (compact, so few steps
// bring it near its final shape).
function place(linked, small) {
  const n = linked.length;
  if (small) {
    const r = Math.max(GAP, n * GAP / (2 * Math.PI) / 2);
    linked.forEach((node, i) => {
      const t = 2 * Math.PI * i / n - Math.PI / 2;
      node.x = r * Math.cos(t); node.y = r * Math.sin(t);
    });
  } else {
    const s = GAP / 2.5, golden = Math.PI * (3 - Math.sqrt(5));
    linked.forEach((node, i) => {
      const r = s * Math.sqrt(i + 0.5), t = i * golden;
      node.x = r * Math.cos(t); node.y = r * Math.sin(t);
    });
  }
}

// Vertices without records to other vertices, unless dragged somewhere, sit
// in rows under the rest, far enough apart, and from the rest, that their
// self-loops and stubs (within reach of them) keep ROOM from other vertices.
export function parkLone(nodes) {
  const placed = nodes.filter((n) => !n.lone || n.pinned);
  const lone = nodes.filter((n) => n.lone && !n.pinned);
  if (!lone.length) return;
  const xs = placed.map((n) => n.x), ys = placed.map((n) => n.y);
  const left = placed.length ? Math.min(...xs) : 0, right = placed.length ? Math.max(...xs) : 0;
  let far = 0, below = -Infinity;
  for (const n of lone) far = Math.max(far, n.reach || 0);
  for (const n of placed) below = Math.max(below, n.y + (n.reach || 0));
  const bottom = placed.length ? Math.max(Math.max(...ys) + GAP, below + far + ROOM + 1) : 0;
  const step = Math.max(R * 4, far + ROOM + 1);
  const perRow = Math.max(Math.ceil(Math.sqrt(lone.length)), Math.floor((right - left) / step) + 1);
  lone.forEach((n, i) => { n.x = left + (i % perRow) * step; n.y = bottom + Math.floor(i / perRow) * step; });
}
