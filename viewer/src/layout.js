// Where the vertices go: d3-force's simulation over the vertices that have
// records, with the vertices that have none set in rows under them.
// Small graphs are laid out in full before the first paint (so they never
// move by themselves); bigger ones are painted first at their start
// positions and settle after. Everything is deterministic: the same link
// gives the same picture.
import { forceSimulation, forceLink, forceManyBody, forceCollide, forceX, forceY } from 'd3-force';
import { R } from './curves.js';

const GAP = 90;                // wanted length of a record
const SMALL = 400;             // vertices + linked pairs laid out in full before the first paint
const BIG = 3000;              // vertices + pairs above which the settling takes fewer steps
const FRAME_MS = 25;           // time given to the simulation per frame while settling
const CIRCLE_CHECK = 120;      // up to this many vertices a plain circle is kept when it is better

// Returns { nodes, pairs, sim, settled, circle, coarse }: nodes[v] =
// { vertex: v, x, y, lone } for every vertex (d3 gives each node an index of
// its own, its place among the linked ones, so that is not the vertex); pairs are the linked pairs
// [a, b] (a < b); circle tells that a plain circle was kept, coarse that the
// graph is big enough for coarser steps.
export function startLayout(count, records) {
  const pairs = linkedPairs(count, records);
  const nodes = Array.from({ length: count }, (_, v) => ({ vertex: v, x: 0, y: 0, lone: true }));
  for (const [a, b] of pairs) nodes[a].lone = nodes[b].lone = false;
  const linked = nodes.filter((n) => !n.lone);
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
  const layout = { nodes, pairs, sim, settled: false, circle: false, coarse };
  if (small) {
    sim.tick(Math.ceil(Math.log(sim.alphaMin()) / Math.log(1 - sim.alphaDecay())));
    sim.alpha(0);
    if (linked.length <= CIRCLE_CHECK && linked.length >= 3) keepCircleIfBetter(layout, linked);
    layout.settled = true;
  }
  parkLone(nodes);
  return layout;
}

// Runs the simulation until it comes to rest, calling onTick to show the
// positions and onRest once at the end. Returns { wake, stop }. Dragging
// reheats it through sim.alphaTarget. With redrawMs = 0 it steps on every
// animation frame and shows each one; otherwise it steps in short slices
// between frames (not waiting for them) and shows the positions on a frame
// at most every redrawMs.
export function settle(layout, onTick, onRest, redrawMs = 0) {
  const { sim } = layout;
  let timer = 0, frame = 0, drawn = performance.now();
  const moving = () => sim.alpha() >= sim.alphaMin() || sim.alphaTarget() > 0;
  const show = () => { frame = 0; drawn = performance.now(); parkLone(layout.nodes); onTick(); };
  const step = () => {
    timer = 0;
    const until = performance.now() + FRAME_MS;
    do sim.tick(); while (sim.alpha() >= sim.alphaMin() && performance.now() < until);
    if (moving()) {
      if (!redrawMs) { show(); frame = requestAnimationFrame(step); return; }
      if (!frame && performance.now() - drawn >= redrawMs) frame = requestAnimationFrame(show);
      timer = setTimeout(step, 0);
      return;
    }
    cancelAnimationFrame(frame);
    frame = 0;
    if (layout.coarse) separate(sim.nodes());
    parkLone(layout.nodes);
    layout.settled = true;
    onRest();
  };
  const running = () => timer || frame;
  const wake = () => {
    if (running()) return;
    layout.settled = false;
    frame = requestAnimationFrame(step);
  };
  // The first steps wait for the frame after the first paint.
  if (!layout.settled) frame = requestAnimationFrame(() => { frame = requestAnimationFrame(step); });
  return { wake, stop: () => { cancelAnimationFrame(frame); clearTimeout(timer); frame = timer = 0; } };
}

// Pushes apart vertices that the coarse steps left overlapping (dragged ones stay).
function separate(nodes) {
  const collide = forceCollide(R * 2.2).iterations(4);
  collide.initialize(nodes);
  for (let round = 0; round < 3; round++) {
    for (const n of nodes) n.vx = n.vy = 0;
    collide(1);
    for (const n of nodes) if (n.fx == null) { n.x += n.vx; n.y += n.vy; }
  }
  for (const n of nodes) n.vx = n.vy = 0;
}

function linkedPairs(count, records) {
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

// Vertices without records, unless dragged somewhere, sit in rows under the rest.
function parkLone(nodes) {
  const placed = nodes.filter((n) => !n.lone || n.pinned);
  const lone = nodes.filter((n) => n.lone && !n.pinned);
  if (!lone.length) return;
  const xs = placed.map((n) => n.x), ys = placed.map((n) => n.y);
  const left = placed.length ? Math.min(...xs) : 0, right = placed.length ? Math.max(...xs) : 0;
  const bottom = placed.length ? Math.max(...ys) + GAP : 0;
  const step = R * 4, perRow = Math.max(Math.ceil(Math.sqrt(lone.length)), Math.floor((right - left) / step) + 1);
  lone.forEach((n, i) => { n.x = left + (i % perRow) * step; n.y = bottom + Math.floor(i / perRow) * step; });
}

// For small graphs: if the simulation's result has more records running
// through vertices or crossing than the plain circle, use the circle.
function keepCircleIfBetter(layout, linked) {
  const spread = linked.map((n) => ({ x: n.x, y: n.y }));
  // d3 has renumbered the nodes' index within linked, so look them up by object.
  const slot = new Map(linked.map((n, i) => [n, i]));
  const pairs = layout.pairs.map(([a, b]) => [slot.get(layout.nodes[a]), slot.get(layout.nodes[b])]);
  // As wide as the simulation's closest pair, or wider when there are many labels to fit inside.
  const n = linked.length, scale = Math.max(Math.max(closest(spread), R * 5) / (2 * Math.sin(Math.PI / n)),
                                            32 * Math.sqrt(pairs.length));
  const round = linked.map((_, i) => {
    const t = 2 * Math.PI * i / n - Math.PI / 2;
    return { x: scale * Math.cos(t), y: scale * Math.sin(t) };
  });
  if (badness(round, pairs) < badness(spread, pairs)) {
    linked.forEach((node, i) => Object.assign(node, round[i]));
    layout.circle = true;
  }
}

function closest(pos) {
  let best = Infinity;
  pos.forEach((p, i) => pos.slice(i + 1).forEach((q) => { best = Math.min(best, Math.hypot(p.x - q.x, p.y - q.y)); }));
  return best;
}

// Straight records passing close to other vertices weigh most, then records crossing each other.
function badness(pos, pairs) {
  const r = Math.max(closest(pos) * 0.3, R * 1.5), cross = (p, q, s) => (q.x - p.x) * (s.y - p.y) - (q.y - p.y) * (s.x - p.x);
  let score = 0;
  pairs.forEach(([a, b], i) => {
    const A = pos[a], B = pos[b], len2 = (B.x - A.x) ** 2 + (B.y - A.y) ** 2;
    pos.forEach((P, v) => {
      if (v === a || v === b) return;
      const t = Math.max(0, Math.min(1, ((P.x - A.x) * (B.x - A.x) + (P.y - A.y) * (B.y - A.y)) / len2));
      if (Math.hypot(A.x + t * (B.x - A.x) - P.x, A.y + t * (B.y - A.y) - P.y) < r) score += 100;
    });
    for (const [c, e] of pairs.slice(i + 1)) {
      if (c === a || c === b || e === a || e === b) continue;
      const C = pos[c], E = pos[e];
      if (cross(A, B, C) * cross(A, B, E) < 0 && cross(C, E, A) * cross(C, E, B) < 0) score += 1;
    }
  });
  return score;
}
