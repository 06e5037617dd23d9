// The shape of every drawn record, from the vertices' positions.
// A shape is { s, c, e } (a quadratic curve from s to e bent towards c) or
// { s, c1, c2, e } (a cubic one, for self-loops); straight records and stubs
// are quadratics with c on the line. A vertex's self-loops go where its
// other records are not (the widest gap between them), so that neither
// they nor their labels are taken for another record's.
// In drawings of up to CLEAR_MAX vertices at rest, no record is drawn
// through a vertex that is not its end where a shape can help it: the
// records on a pair bend around the vertices in their way (by the least
// that clears them), a vertex's self-loops turn to where they meet no
// vertex, and stubs point where they meet none. What no shape clears is
// left to the layout (make-room.js). Costs: O(records × vertices) box
// tests, and, for each record near a vertex, a cubic equation solved (a
// few dozen samples for a self-loop) for each of a few bends; above
// CLEAR_MAX vertices, or while the layout settles, records are shaped from
// their ends alone (self-loops from their vertex's records, and stubs from
// the vertices near them too), in O(records).
import { pointAt, passesNear, nearness, shapeBox, distanceTo } from './clearance.js';

export { pointAt };
export const R = 14;             // vertex radius
export const CLEAR = R + 2;      // no record comes this near to a vertex not its end
export const ROOM = CLEAR + 3;   // the room kept, so that CLEAR holds on screen too when Fit shrinks the drawing to 0.4
export const CLEAR_MAX = 100;    // up to this many vertices, records keep ROOM from the vertices in their way
const SPREAD = 30;               // gap between curves of records on one pair
const LOOP = 36, LOOP_STEP = 26; // size of the first self-loop, and how much each further one grows
const NEST_MAX = 24, NEST_TAIL = 0.05;   // past this many nested curves, each further one grows by this share of a step

// How many steps out the n-th of a vertex's nested loops, or of a pair's
// curves from their middle, lies: n, up to NEST_MAX; beyond, the curves
// crowd in a band only a little wider, so that hundreds of records on one
// pair or one vertex (a long paste) still make a drawing of a bounded size
// (every curve drawn costs its length, and a dotted one each of its dots).
export const nest = (n) => (Math.abs(n) <= NEST_MAX ? n : Math.sign(n) * (NEST_MAX + (Math.abs(n) - NEST_MAX) * NEST_TAIL));
const STUB = 3.5 * R;            // length of a record whose other end is out of range
const TURNS = 24;                // directions tried for a vertex's self-loops and stubs

export const unit = (x, y) => {
  const l = Math.hypot(x, y);
  return l > 1e-9 ? { x: x / l, y: y / l } : { x: 0, y: -1 };
};
const along = (p, u, d) => ({ x: p.x + d * u.x, y: p.y + d * u.y });

// A coordinate to one decimal, as the drawing writes it.
export const f1 = (v) => Math.round(v * 10) / 10;

// The path of a shape; a straight one is a line (shorter to write and to draw).
export function pathData(sh) {
  const p = (q) => `${f1(q.x)},${f1(q.y)}`;
  if (sh.c1) return `M${p(sh.s)} C${p(sh.c1)} ${p(sh.c2)} ${p(sh.e)}`;
  return sh.straight ? `M${p(sh.s)} L${p(sh.e)}` : `M${p(sh.s)} Q${p(sh.c)} ${p(sh.e)}`;
}

// A record between two distinct vertices; off is its sideways bow (0: straight),
// measured in the frame from the lower id to the higher, so that reversed
// records get curves of their own.
export function pairShape(A, B, nrm, off) {
  const c = { x: (A.x + B.x) / 2 + 2 * off * nrm.x, y: (A.y + B.y) / 2 + 2 * off * nrm.y };
  const s = along(A, unit(c.x - A.x, c.y - A.y), R), e = along(B, unit(c.x - B.x, c.y - B.y), R + 1);
  return off ? { s, c, e } : { s, c: { x: (s.x + e.x) / 2, y: (s.y + e.y) / 2 }, e, straight: true };
}

// The n-th self-loop at P: a teardrop pointing along the unit vector u.
export function loopShape(P, u, n) {
  const th = Math.atan2(u.y, u.x), L = LOOP + LOOP_STEP * nest(n);
  const pt = (ang, d) => ({ x: P.x + d * Math.cos(ang), y: P.y + d * Math.sin(ang) });
  return { s: pt(th - 0.45, R), c1: pt(th - 0.8, R + 2 * L), c2: pt(th + 0.8, R + 2 * L), e: pt(th + 0.45, R + 1) };
}

// The box { x0, y0, x1, y1 } around a shape's path: its ends and the points
// where it turns back along x or y (its control points lie further out).
// Written into out, if given (a big graph's fit then makes no object a record).
export function pathBox(sh, out = {}) {
  const { s, e } = sh;
  out.x0 = Math.min(s.x, e.x); out.y0 = Math.min(s.y, e.y); out.x1 = Math.max(s.x, e.x); out.y1 = Math.max(s.y, e.y);
  if (sh.straight) return out;
  const cs = sh.c1 ? [s, sh.c1, sh.c2, e] : [s, sh.c, e];
  for (const t of [...turns(cs.map((q) => q.x)), ...turns(cs.map((q) => q.y))]) {
    if (!(t > 0 && t < 1)) continue;
    const p = pointAt(sh, t);
    out.x0 = Math.min(out.x0, p.x); out.y0 = Math.min(out.y0, p.y); out.x1 = Math.max(out.x1, p.x); out.y1 = Math.max(out.y1, p.y);
  }
  return out;
}

// Where a quadratic or cubic Bézier of coordinates p turns back: the t at
// which its derivative is 0 (some may lie outside 0..1).
function turns(p) {
  if (p.length === 3) {
    const d = p[0] - 2 * p[1] + p[2];
    return Math.abs(d) > 1e-9 ? [(p[0] - p[1]) / d] : [];
  }
  const a = -p[0] + 3 * p[1] - 3 * p[2] + p[3], b = 2 * (p[0] - 2 * p[1] + p[2]), c = p[1] - p[0];
  if (Math.abs(a) < 1e-9) return Math.abs(b) > 1e-9 ? [-c / b] : [];
  const disc = b * b - 4 * a * c;
  return disc < 0 ? [] : [(-b + Math.sqrt(disc)) / (2 * a), (-b - Math.sqrt(disc)) / (2 * a)];
}

// How far from its vertex its own records reach: its loops self-loops (the
// biggest holds the others) and its stubs, if it has any (0 for none).
export function ownReach(loops, stubs) {
  let far = stubs ? R + STUB : 0;
  if (loops) {
    const sh = loopShape({ x: 0, y: 0 }, { x: 1, y: 0 }, loops - 1);
    for (let i = 0; i <= 32; i++) { const p = pointAt(sh, i / 32); far = Math.max(far, Math.hypot(p.x, p.y) + 1); }
  }
  return far;
}

// A record with one end out of range: a short straight line at P along u,
// leaving P (out = true) or arriving at it.
// Its label goes beyond its far end (tip), along u.
export function stubShape(P, u, out) {
  const near = along(P, u, out ? R : R + 1), far = along(P, u, R + STUB);
  const [s, e] = out ? [near, far] : [far, near];
  return { s, c: { x: (s.x + e.x) / 2, y: (s.y + e.y) / 2 }, e, tip: far, u, straight: true };
}

// Shapes for all drawn records of a view. at[v] is vertex v's position (and
// at.settling is true while the layout has not come to rest, see
// layout.js); records are { a, b, kind } with kind 'pair', 'loop' or 'stub'.
// Returns an array of shapes in the order of records.
export function shapes(records, at) {
  const mid = centre(at), small = at.length <= CLEAR_MAX && !at.settling;
  const counts = new Map(), groups = new Map(), seen = new Map(), bends = new Map();
  const loops = new Map(), nth = new Map(), turned = new Map(), stubs = new Map();
  const pairKey = (r) => `${Math.min(r.a, r.b)},${Math.max(r.a, r.b)}`;
  for (const r of records) {
    if (r.kind === 'pair') {
      const k = pairKey(r);
      counts.set(k, (counts.get(k) || 0) + 1);
      if (!small) continue;
      if (groups.has(k)) groups.get(k).push(r); else groups.set(k, [r]);   // (the records a bend keeps clear)
    } else if (r.kind === 'loop') loops.set(r.end, (loops.get(r.end) || 0) + 1);
  }
  // The ways the records at each vertex leave it, towards their other ends:
  // a vertex's self-loops go where its records are not, its stubs where
  // neither those nor its loops are.
  const lines = new Map(), addLine = (v, u) => { if (!lines.has(v)) lines.set(v, []); lines.get(v).push(u); };
  if (loops.size || records.some((r) => r.kind === 'stub')) {
    for (const r of records) {
      if (r.kind !== 'pair') continue;
      const A = at[r.a], B = at[r.b];
      addLine(r.a, unit(B.x - A.x, B.y - A.y)); addLine(r.b, unit(A.x - B.x, A.y - B.y));
    }
  }
  // The way a vertex's self-loops point.
  const loopWay = (v) => {
    if (!turned.has(v)) {
      const P = at[v], away = unit(P.x - mid.x, P.y - mid.y);
      turned.set(v, loopDirection(v, away, loops.get(v), at, lines.get(v) || [], small));
    }
    return turned.get(v);
  };
  for (const v of loops.keys()) addLine(v, loopWay(v));
  return records.map((r) => {
    if (r.kind === 'pair') {
      const k = pairKey(r), i = seen.get(k) || 0, n = counts.get(k);
      seen.set(k, i + 1);
      if (small && !bends.has(k)) bends.set(k, bendOf(groups.get(k), at));
      const lo = at[Math.min(r.a, r.b)], hi = at[Math.max(r.a, r.b)];
      return pairShape(at[r.a], at[r.b], unit(lo.y - hi.y, hi.x - lo.x), (small ? bends.get(k) : 0) + nest(i - (n - 1) / 2) * SPREAD);
    }
    const P = at[r.end];
    if (r.kind === 'loop') {
      const i = nth.get(r.end) || 0;
      nth.set(r.end, i + 1);
      return loopShape(P, loopWay(r.end), i);
    }
    const taken = stubs.get(r.end) || lines.get(r.end) || [];
    const u = stubDirection(P, unit(P.x - mid.x, P.y - mid.y), taken, at, r.end === r.a);
    stubs.set(r.end, [...taken, u]);
    return stubShape(P, u, r.end === r.a);
  });
}

// Whether shapes keep ROOM from every vertex of ids.
function clearOf(shs, ids, at) {
  const tests = shs.map(nearness);
  return !ids.some((v) => tests.some((near) => near(at[v], ROOM)));
}

// The sideways shift, in pairShape's off, of the curves of the records on
// one pair (group, in order) that keeps them all ROOM from the other
// vertices: 0 when they keep it as they are, else the least shift found,
// away from the vertex in the way nearest to the pair's middle first (0
// when none is found: the layout has to make room). A curve bowed by off
// passes about 4t(1 - t) off off the line at t along it, so each vertex
// beside the pair rules out a range of shifts; the ends of those ranges, a
// few of them, are tried, up to BEND_REACH × the pair's length.
const BEND_REACH = 0.6, STEEP = 1.15, TRIES = 8;
function bendOf(group, at) {
  const a = Math.min(group[0].a, group[0].b), b = Math.max(group[0].a, group[0].b), A = at[a], B = at[b];
  const nrm = unit(A.y - B.y, B.x - A.x), n = group.length, mid = { x: (A.x + B.x) / 2, y: (A.y + B.y) / 2 };
  const spread = (i) => nest(i - (n - 1) / 2) * SPREAD;
  const curves = (base) => group.map((r, i) => pairShape(at[r.a], at[r.b], nrm, base + spread(i)));
  const straight = curves(0), box = straight.map(shapeBox).reduce((p, q) => ({
    x0: Math.min(p.x0, q.x0), y0: Math.min(p.y0, q.y0), x1: Math.max(p.x1, q.x1), y1: Math.max(p.y1, q.y1) }));
  let inWay = -1, nearest = Infinity;
  for (let v = 0; v < at.length; v++) {
    const p = at[v];
    if (v === a || v === b || p.x < box.x0 - ROOM || p.x > box.x1 + ROOM || p.y < box.y0 - ROOM || p.y > box.y1 + ROOM) continue;
    if (!straight.some((sh) => distanceTo(sh, p) <= ROOM)) continue;
    const d = Math.hypot(p.x - mid.x, p.y - mid.y);
    if (d < nearest) { inWay = v; nearest = d; }
  }
  if (inWay < 0) return 0;
  // (A curve with shift o keeps within |o| of the line and at most R + 1 beyond its ends.)
  const length = Math.hypot(B.x - A.x, B.y - A.y), most = BEND_REACH * length, wide = nest((n - 1) / 2) * SPREAD + ROOM;
  const within = length / 2 + R + 1 + most + wide, ids = [], banned = [];
  for (let v = 0; v < at.length; v++) {
    const p = at[v];
    if (v === a || v === b || Math.hypot(p.x - mid.x, p.y - mid.y) > within) continue;
    ids.push(v);
    const t = ((p.x - A.x) * (B.x - A.x) + (p.y - A.y) * (B.y - A.y)) / (length * length);
    const h = (p.x - A.x) * nrm.x + (p.y - A.y) * nrm.y;
    if (t <= 0 || t >= 1 || Math.abs(h) > most + wide) continue;
    const f = 4 * t * (1 - t);
    for (let i = 0; i < n; i++) banned.push([(h - STEEP * ROOM) / f - spread(i), (h + STEEP * ROOM) / f - spread(i)]);
  }
  const side = (at[inWay].x - mid.x) * nrm.x + (at[inWay].y - mid.y) * nrm.y > 0 ? -1 : 1;
  for (const base of shiftsToTry(merged(banned), side, most)) if (clearOf(curves(base), ids, at)) return base;
  return 0;
}

// The shifts bendOf tries, nearest to 0 first (side first of two as near):
// just outside the ranges ruled out (ranges, joined and in order), or ±ROOM
// where they rule out none near 0. At most TRIES of them, none beyond most.
function shiftsToTry(ranges, side, most) {
  const out = [], up = [], down = [];
  for (const [lo, hi] of ranges) {
    if (hi + 0.5 > 0) up.push(hi + 0.5);
    if (lo - 0.5 < 0) down.push(lo - 0.5);
  }
  down.reverse();
  if (!ranges.some(([lo, hi]) => lo < ROOM && hi > -ROOM)) { up.unshift(ROOM); down.unshift(-ROOM); }
  // (A range's upper end lies below 0 only if the range does, and then it is not in up.)
  let i = 0, j = 0;
  while (out.length < TRIES && (i < up.length || j < down.length)) {
    const u = i < up.length ? up[i] : Infinity, d = j < down.length ? -down[j] : Infinity;
    const pick = u < d || (u === d && side > 0) ? up[i++] : down[j++];
    if (Math.abs(pick) > most) break;
    if (!ranges.some(([lo, hi]) => pick > lo && pick < hi)) out.push(pick);
  }
  return out;
}

// Ranges [lo, hi], overlapping ones joined, in order.
function merged(ranges) {
  const out = [];
  for (const [lo, hi] of ranges.sort((p, q) => p[0] - q[0])) {
    const last = out[out.length - 1];
    if (last && lo <= last[1]) last[1] = Math.max(last[1], hi); else out.push([lo, hi]);
  }
  return out;
}

// The way the n self-loops at vertex v point: where v's own records
// (leaving it along the unit vectors own) are not, the middle of the widest
// gap between them first, and (clear: in a small graph at rest) keeping
// them all ROOM from the other vertices. Of the middles of the gaps and a
// ring of directions from away (from the drawing's middle) turning further
// each side in turn, the one farthest from the records among those that
// keep ROOM, or from all of them when none does.
// Whether the n nested self-loops at P pointing along u keep ROOM from the
// vertices ids: the first NEST_MAX and the last are looked at each; the
// ones between crowd a band (they lie closer together than ROOM), so a
// vertex inside the last loop and outside the NEST_MAX-th is near one of
// them. So a vertex's thousand loops cost a few dozen looks, not a thousand.
function loopsKeepRoom(P, u, n, ids, at) {
  const inner = Math.min(n, NEST_MAX), shs = Array.from({ length: inner }, (_, i) => loopShape(P, u, i));
  if (n > inner) shs.push(loopShape(P, u, n - 1));
  if (!clearOf(shs, ids, at)) return false;
  if (n === inner) return true;
  const outline = (sh) => [P, ...Array.from({ length: 33 }, (_, j) => pointAt(sh, j / 32))];
  const outer = outline(shs[shs.length - 1]), within = outline(shs[inner - 1]);
  return !ids.some((v) => inPolygon(at[v], outer) && !inPolygon(at[v], within));
}

// Whether p is inside the polygon of points pts (ray casting).
function inPolygon(p, pts) {
  let inside = false;
  for (let i = 0, j = pts.length - 1; i < pts.length; j = i++) {
    const a = pts[i], b = pts[j];
    if ((a.y > p.y) !== (b.y > p.y) && p.x < a.x + ((p.y - a.y) * (b.x - a.x)) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

function loopDirection(v, away, n, at, own, clear) {
  const P = at[v], th = Math.atan2(away.y, away.x), reach = R + 2 * (LOOP + LOOP_STEP * nest(n - 1)) + ROOM;
  const ids = [];
  if (clear) at.forEach((q, w) => { if (w !== v && Math.hypot(q.x - P.x, q.y - P.y) <= reach) ids.push(w); });
  const ring = Array.from({ length: TURNS }, (_, k) => th + Math.PI * (k % 2 ? -1 : 1) * Math.ceil(k / 2) / (TURNS / 2));
  let best = away, bestScore = -Infinity;
  for (const t of [...gapMiddles(own), ...ring]) {
    const u = { x: Math.cos(t), y: Math.sin(t) };
    const keeps = !clear || loopsKeepRoom(P, u, n, ids, at);
    const score = angleToNearest(u, own) + (keeps ? 10 : 0);
    if (score > bestScore + 1e-9) { best = u; bestScore = score; }
  }
  return best;
}

// The angles of the middles of the gaps between directions (unit vectors), widest first.
function gapMiddles(dirs) {
  const a = dirs.map((u) => Math.atan2(u.y, u.x)).sort((p, q) => p - q);
  return a.map((t, i) => {
    const next = i + 1 < a.length ? a[i + 1] : a[0] + 2 * Math.PI;
    return [next - t, (t + next) / 2];
  }).sort((p, q) => q[0] - p[0]).map(([, middle]) => middle);
}

// The angle between u and the nearest of dirs (π when there are none).
function angleToNearest(u, dirs) {
  let least = Math.PI;
  for (const d of dirs) least = Math.min(least, Math.acos(Math.max(-1, Math.min(1, u.x * d.x + u.y * d.y))));
  return least;
}

// The shapes of the records at some vertices (a Set of ids): [ks, shapes],
// the indices in records of those with an end among them, and their shapes,
// the same as shapes(records, at) gives them. (Records on one pair, the
// loops at a vertex and the lines a stub keeps clear of all share a vertex,
// so none of them is left out.)
export function shapesAround(records, at, vertices) {
  const ks = [];
  records.forEach((r, k) => { if (vertices.has(r.end) || (r.kind === 'pair' && vertices.has(r.b))) ks.push(k); });
  return [ks, shapes(ks.map((k) => records[k]), at)];
}

// The way a stub at P points: of a ring of directions, the one farthest from
// other vertices and from the stubs already there, preferring away from the
// middle; one that keeps ROOM from every other vertex before any that does not.
function stubDirection(P, away, taken, at, out) {
  const reach = R + STUB, near = at.filter((q) => q !== P && Math.hypot(q.x - P.x, q.y - P.y) < reach + 2 * R);
  let best = away, bestScore = -Infinity;
  for (let k = 0; k < TURNS; k++) {
    const th = Math.atan2(away.y, away.x) + Math.PI * (k % 2 ? -1 : 1) * Math.ceil(k / 2) / (TURNS / 2);
    const u = { x: Math.cos(th), y: Math.sin(th) };
    let clear = reach;   // distance from the stub to the nearest other vertex
    for (const q of near) {
      const t = Math.max(0, Math.min(reach, (q.x - P.x) * u.x + (q.y - P.y) * u.y));
      clear = Math.min(clear, Math.hypot(P.x + t * u.x - q.x, P.y + t * u.y - q.y) - R);
    }
    const spread = Math.min(Math.PI, ...taken.map((v) => Math.acos(Math.max(-1, Math.min(1, u.x * v.x + u.y * v.y)))));
    const through = near.some((q) => passesNear(stubShape(P, u, out), q, ROOM));
    const score = Math.min(clear, 2 * R) + 10 * Math.min(spread, 0.6) - k * 0.01 - (through ? 1000 : 0);
    if (score > bestScore) { best = u; bestScore = score; }
  }
  return best;
}

export function centre(at) {
  let x = 0, y = 0, n = 0;
  for (const p of at) if (p) { x += p.x; y += p.y; n++; }
  return n ? { x: x / n, y: y / n } : { x: 0, y: 0 };
}
