// Making room where a record runs through a vertex. curves.js bends a
// record around the vertices in its way where it can; where it cannot (a
// vertex close to a record's end, a crowd), the layout gives way: the vertex
// a record comes within CLEAR of is moved off it, to ROOM, the least way
// that clears it. A vertex that may not move (one dragged, or one set in the
// rows under the rest) stays, and the record's own ends move instead; and a
// vertex placed just now moves before any placed earlier, so a growing
// layout keeps what was there. The moves are repeated until no record comes
// within CLEAR of a vertex not its end, for ROUNDS rounds at most (fewer
// when they stop clearing more); a layout still not clear then (a crowd:
// many times more records than vertices) is spread out, all of it, and the
// rounds begin again.
// Costs: per round, the shapes of all records and O(records × vertices) box
// tests (clearance.js), so it is asked only of layouts of up to CLEAR_MAX
// vertices (curves.js); a round or two, mostly none, at rest.
import { shapes, CLEAR, ROOM, CLEAR_MAX } from './curves.js';
import { recordsNear, closest } from './clearance.js';
import { classify } from './drawn.js';
import { isVertex } from './replay.js';

const ROUNDS = 30, STUCK = 5;
const PAST = 0.5;               // how far past ROOM a vertex is moved, so that the next round finds it clear
const SPREAD = 1.25, SPREADS = 6;

/**
 * Moves vertices of nodes (nodes[v] = { x, y, lone, fx }) so that no drawn
 * record of records ({ a, b }, as in a link) comes within CLEAR of a vertex
 * not its end. fresh: the vertices placed just now, moved first (none for
 * a layout made whole). Where moving vertices one by one does not clear it,
 * the layout is spread out, SPREAD times wider, up to SPREADS times.
 * Returns the vertices moved (a Set of ids).
 */
export function makeRoom(nodes, records, fresh = new Set()) {
  const moved = new Set();
  if (nodes.length > CLEAR_MAX) return moved;
  const { drawn } = classify({ count: nodes.length, records });
  const still = (v) => nodes[v].lone || nodes[v].fx != null;
  // The records on each pair: a vertex gives way to all of them at once.
  const groups = new Map(), pair = (d) => Math.min(d.a, d.b) * nodes.length + Math.max(d.a, d.b);
  drawn.forEach((d, k) => {
    if (d.kind !== 'pair') return;
    if (groups.has(pair(d))) groups.get(pair(d)).push(k); else groups.set(pair(d), [k]);
  });
  const round = () => giveWay(nodes, drawn, (d) => groups.get(pair(d)), still, fresh, moved);
  for (let spreads = 0; ; spreads++) {
    let left = round(), least = left, since = 0;
    // (Rounds that leave no fewer records in the way for a while are given up: a crowd.)
    for (let r = 1; r < ROUNDS && left && since < STUCK; r++) {
      left = round();
      if (left < least) { least = left; since = 0; } else since++;
    }
    if (!left || spreads === SPREADS) break;
    spread(nodes.filter((n, v) => !still(v)), moved);
  }
  return moved;
}

// One round: each vertex a drawn record comes within CLEAR of, not its
// end, moves out of its way (or the record's ends do; see makeRoom).
// Returns how many records came within CLEAR of a vertex (0: none did).
function giveWay(nodes, drawn, groupOf, still, fresh, moved) {
  const sh = shapes(drawn, nodes);
  const found = recordsNear(drawn, sh, nodes, CLEAR);
  if (!found.length) return 0;
  const push = new Map();   // vertex -> the move summed over the records it gives way to
  const add = (v, x, y) => {
    const p = push.get(v) || { x: 0, y: 0 };
    push.set(v, { x: p.x + x, y: p.y + y });
  };
  const done = new Set();   // (a vertex gives way to a pair's records once)
  for (const { k, v } of found) {
    const d = drawn[k], group = d.kind === 'pair' ? groupOf(d) : [k];
    if (done.has(`${group[0]},${v}`)) continue;
    done.add(`${group[0]},${v}`);
    const way = d.kind === 'pair' ? outOfBand(group.map((j) => sh[j]), nodes[Math.min(d.a, d.b)], nodes[Math.max(d.a, d.b)], nodes[v])
      : d.kind === 'loop' ? outward(sh[k], nodes[d.end], nodes[v]) : away(sh[k], nodes[v]);
    const ends = [...new Set([d.a, d.b])].filter((u) => isVertex(u, nodes.length) && !still(u));
    const freshEnds = ends.filter((u) => fresh.has(u));
    // The vertex in the way moves, unless it may not, or it was there before and an end is new.
    if (!still(v) && (fresh.has(v) || !freshEnds.length)) add(v, way.x, way.y);
    else for (const u of freshEnds.length ? freshEnds : ends) add(u, -way.x, -way.y);
  }
  for (const [v, p] of push) {
    nodes[v].x += p.x; nodes[v].y += p.y;
    moved.add(v);
  }
  return found.length;
}

// Spreads the nodes out SPREAD times wider about their middle.
function spread(nodes, moved) {
  const mx = nodes.reduce((sum, n) => sum + n.x, 0) / nodes.length, my = nodes.reduce((sum, n) => sum + n.y, 0) / nodes.length;
  for (const n of nodes) {
    n.x = mx + (n.x - mx) * SPREAD; n.y = my + (n.y - my) * SPREAD;
    moved.add(n.vertex);
  }
}

// The least move that takes P to ROOM (and PAST) from a shape's path: away
// from its nearest point, or across the path where P is on it.
function away(sh, P) {
  const q = closest(sh, P), need = ROOM + PAST - q.distance;
  if (q.distance > 1e-6) return { x: (P.x - q.x) / q.distance * need, y: (P.y - q.y) / q.distance * need };
  const dx = sh.e.x - sh.s.x, dy = sh.e.y - sh.s.y, l = Math.hypot(dx, dy) || 1;
  return { x: -dy / l * need, y: dx / l * need };
}

// The move that takes P off the curves of the records on the pair A, B (A
// the lower id): away from the nearest, or, from between them, across the
// pair's line to ROOM past the outermost curve on the nearer side (each
// curve, bowed off the line by off, passes about 4t(1 - t) off off it at t along it).
function outOfBand(shs, A, B, P) {
  const dx = B.x - A.x, dy = B.y - A.y, l2 = dx * dx + dy * dy || 1, l = Math.sqrt(l2);
  const nx = -dy / l, ny = dx / l, mx = (A.x + B.x) / 2, my = (A.y + B.y) / 2;
  const t = Math.max(0, Math.min(1, ((P.x - A.x) * dx + (P.y - A.y) * dy) / l2)), bow = 4 * t * (1 - t);
  const offs = shs.map((sh) => bow * ((sh.c.x - mx) * nx + (sh.c.y - my) * ny) / 2);
  const at = (P.x - A.x) * nx + (P.y - A.y) * ny, low = Math.min(...offs), high = Math.max(...offs);
  if (!(at > low && at < high)) {
    const nearest = shs.reduce((a, b) => (closest(a, P).distance <= closest(b, P).distance ? a : b));
    return away(nearest, P);
  }
  const up = high + ROOM + PAST - at, down = at - (low - ROOM - PAST);
  const move = up < down ? up : -down;
  return { x: nx * move, y: ny * move };
}

// The move that takes P out from a self-loop at V: away from V, by what it lacks of ROOM (and PAST).
function outward(sh, V, P) {
  const need = ROOM + PAST - closest(sh, P).distance, dx = P.x - V.x, dy = P.y - V.y, l = Math.hypot(dx, dy) || 1;
  return { x: dx / l * need, y: dy / l * need };
}
