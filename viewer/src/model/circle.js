// Scoring a layout of a small graph against the plain circle: records that
// run close past other vertices and records that cross. Costs O(pairs ×
// (vertices + pairs)), so it is asked only for small graphs; and how
// cluttered a layout is drawn, to pick the best of a few, O(records²).
import { R, shapes, pointAt } from './curves.js';
import { classify } from './drawn.js';

const MIDS_APART = 2 * R;   // records whose middles (where their labels go first) are nearer clutter the drawing

// How cluttered a layout (nodes[v] = { x, y }) of records is drawn: each
// two records that cross count 1, each two whose middles are nearer than
// MIDS_APART (crossing there, or a self-loop's tip on another record) 10.
export function clutter(nodes, records) {
  const { drawn } = classify({ count: nodes.length, records });
  const sh = shapes(drawn, nodes), mids = sh.map((s) => pointAt(s, 0.5));
  const cross = (p, q, s) => (q.x - p.x) * (s.y - p.y) - (q.y - p.y) * (s.x - p.x);
  let score = 0;
  drawn.forEach((d, i) => {
    for (let j = i + 1; j < drawn.length; j++) {
      if (Math.hypot(mids[i].x - mids[j].x, mids[i].y - mids[j].y) < MIDS_APART) score += 10;
      const e = drawn[j];
      if (d.kind !== 'pair' || e.kind !== 'pair' || d.a === e.a || d.a === e.b || d.b === e.a || d.b === e.b) continue;
      const A = sh[i].s, B = sh[i].e, C = sh[j].s, E = sh[j].e;
      if (cross(A, B, C) * cross(A, B, E) < 0 && cross(C, E, A) * cross(C, E, B) < 0) score += 1;
    }
  });
  return score;
}

// For small graphs: if the simulation's result has more records running
// through vertices or crossing than the plain circle, use the circle.
export function keepCircleIfBetter(layout, linked) {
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
