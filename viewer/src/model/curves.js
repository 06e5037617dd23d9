// The shape of every drawn record, from the vertices' positions.
// A shape is { s, c, e } (a quadratic curve from s to e bent towards c) or
// { s, c1, c2, e } (a cubic one, for self-loops); straight records and stubs
// are quadratics with c on the line.

export const R = 14;             // vertex radius
const SPREAD = 30;               // gap between curves of records on one pair
const LOOP = 36, LOOP_STEP = 26; // size of the first self-loop, and how much each further one grows
const STUB = 3.5 * R;            // length of a record whose other end is out of range

export const unit = (x, y) => {
  const l = Math.hypot(x, y);
  return l > 1e-9 ? { x: x / l, y: y / l } : { x: 0, y: -1 };
};
const along = (p, u, d) => ({ x: p.x + d * u.x, y: p.y + d * u.y });

// The point at t (0..1) of a shape.
export function pointAt(sh, t) {
  const u = 1 - t;
  if (sh.c1) {
    const a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return { x: a * sh.s.x + b * sh.c1.x + c * sh.c2.x + d * sh.e.x, y: a * sh.s.y + b * sh.c1.y + c * sh.c2.y + d * sh.e.y };
  }
  const a = u * u, b = 2 * u * t, d = t * t;
  return { x: a * sh.s.x + b * sh.c.x + d * sh.e.x, y: a * sh.s.y + b * sh.c.y + d * sh.e.y };
}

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
  const th = Math.atan2(u.y, u.x), L = LOOP + LOOP_STEP * n;
  const pt = (ang, d) => ({ x: P.x + d * Math.cos(ang), y: P.y + d * Math.sin(ang) });
  return { s: pt(th - 0.45, R), c1: pt(th - 0.8, R + 2 * L), c2: pt(th + 0.8, R + 2 * L), e: pt(th + 0.45, R + 1) };
}

// A record with one end out of range: a short straight line at P along u,
// leaving P (out = true) or arriving at it.
// Its label goes beyond its far end (tip), along u.
export function stubShape(P, u, out) {
  const near = along(P, u, out ? R : R + 1), far = along(P, u, R + STUB);
  const [s, e] = out ? [near, far] : [far, near];
  return { s, c: { x: (s.x + e.x) / 2, y: (s.y + e.y) / 2 }, e, tip: far, u, straight: true };
}

// Shapes for all drawn records of a view. at[v] is vertex v's position;
// records are { a, b, kind } with kind 'pair', 'loop' or 'stub'.
// Returns an array of shapes in the order of records.
export function shapes(records, at) {
  const mid = centre(at);
  const groups = new Map(), seen = new Map(), loops = new Map(), stubs = new Map();
  const pairKey = (r) => `${Math.min(r.a, r.b)},${Math.max(r.a, r.b)}`;
  for (const r of records) if (r.kind === 'pair') groups.set(pairKey(r), (groups.get(pairKey(r)) || 0) + 1);
  // Stubs keep clear of the other lines at their vertex: loops and records to neighbours.
  const lines = new Map(), addLine = (v, u) => { if (!lines.has(v)) lines.set(v, []); lines.get(v).push(u); };
  if (records.some((r) => r.kind === 'stub')) {
    for (const r of records) {
      if (r.kind === 'pair') {
        const A = at[r.a], B = at[r.b];
        addLine(r.a, unit(B.x - A.x, B.y - A.y)); addLine(r.b, unit(A.x - B.x, A.y - B.y));
      } else if (r.kind === 'loop') addLine(r.end, unit(at[r.end].x - mid.x, at[r.end].y - mid.y));
    }
  }
  return records.map((r) => {
    if (r.kind === 'pair') {
      const k = pairKey(r), i = seen.get(k) || 0, n = groups.get(k);
      seen.set(k, i + 1);
      const lo = at[Math.min(r.a, r.b)], hi = at[Math.max(r.a, r.b)];
      return pairShape(at[r.a], at[r.b], unit(lo.y - hi.y, hi.x - lo.x), (i - (n - 1) / 2) * SPREAD);
    }
    const P = at[r.end], away = unit(P.x - mid.x, P.y - mid.y);
    if (r.kind === 'loop') {
      const i = loops.get(r.end) || 0;
      loops.set(r.end, i + 1);
      return loopShape(P, away, i);
    }
    const taken = stubs.get(r.end) || lines.get(r.end) || [];
    const u = stubDirection(P, away, taken, at);
    stubs.set(r.end, [...taken, u]);
    return stubShape(P, u, r.end === r.a);
  });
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
// other vertices and from the stubs already there, preferring away from the middle.
function stubDirection(P, away, taken, at) {
  const reach = R + STUB, near = at.filter((q) => q !== P && Math.hypot(q.x - P.x, q.y - P.y) < reach + 2 * R);
  let best = away, bestScore = -Infinity;
  for (let k = 0; k < 24; k++) {
    const th = Math.atan2(away.y, away.x) + Math.PI * (k % 2 ? -1 : 1) * Math.ceil(k / 2) / 12;
    const u = { x: Math.cos(th), y: Math.sin(th) };
    let clear = reach;   // distance from the stub to the nearest other vertex
    for (const q of near) {
      const t = Math.max(0, Math.min(reach, (q.x - P.x) * u.x + (q.y - P.y) * u.y));
      clear = Math.min(clear, Math.hypot(P.x + t * u.x - q.x, P.y + t * u.y - q.y) - R);
    }
    const spread = Math.min(Math.PI, ...taken.map((v) => Math.acos(Math.max(-1, Math.min(1, u.x * v.x + u.y * v.y)))));
    const score = Math.min(clear, 2 * R) + 10 * Math.min(spread, 0.6) - k * 0.01;
    if (score > bestScore) { best = u; bestScore = score; }
  }
  return best;
}

export function centre(at) {
  let x = 0, y = 0, n = 0;
  for (const p of at) if (p) { x += p.x; y += p.y; n++; }
  return n ? { x: x / n, y: y / n } : { x: 0, y: 0 };
}
