// How near a drawn record comes to a vertex. A record is drawn as its shape
// from curves.js: a quadratic { s, c, e } (a line when marked straight) or
// a cubic { s, c1, c2, e }. The drawing keeps every record farther than a
// clearance (curves.js's CLEAR) from each vertex that is not one of its
// ends, so that no record reads as passing through a vertex; this module is
// that rule, for the layout that keeps to it and the tests that check it:
// distanceTo and closest measure a shape's path, passesNear and nearness
// apply the rule to one shape, recordsNear to a whole drawing. A quadratic
// is measured exactly; a cubic as the polyline of points sampled along it
// at most STEP apart, within a few hundredths of a unit of the curve.
// Costs: a box test of O(1) turns most record and vertex pairs away; the
// rest cost O(1) (a cubic equation solved), or O(samples), a hundred or
// so, for a self-loop.

const STEP = 3;                 // greatest gap between the points sampled along a curve
const MIN_SAMPLES = 8, MAX_SAMPLES = 512;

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

// The shape's control points: the curve lies inside their hull.
const controls = (sh) => (sh.c1 ? [sh.s, sh.c1, sh.c2, sh.e] : [sh.s, sh.c, sh.e]);

// The point of the segment from a to b nearest to p: { x, y, distance }.
function segmentClosest(p, a, b) {
  const dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const t = len2 > 0 ? Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2)) : 0;
  const x = a.x + t * dx, y = a.y + t * dy;
  return { x, y, distance: Math.hypot(x - p.x, y - p.y) };
}

// The box around a shape's control points (and so around its path).
export function shapeBox(sh) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const q of controls(sh)) {
    x0 = Math.min(x0, q.x); y0 = Math.min(y0, q.y); x1 = Math.max(x1, q.x); y1 = Math.max(y1, q.y);
  }
  return { x0, y0, x1, y1 };
}

// The points a cubic shape (a self-loop) is measured by: points along it at
// most STEP apart (its control polygon is longer than its path).
function pathPoints(sh) {
  const cs = controls(sh);
  let length = 0;
  for (let i = 1; i < cs.length; i++) length += Math.hypot(cs[i].x - cs[i - 1].x, cs[i].y - cs[i - 1].y);
  const n = Math.max(MIN_SAMPLES, Math.min(MAX_SAMPLES, Math.ceil(length / STEP)));
  return Array.from({ length: n + 1 }, (_, i) => pointAt(sh, i / n));
}

// The point of the path of a shape nearest to p, { x, y, distance }: exact
// for a straight one and a quadratic, along the points of pathPoints for a
// cubic.
export function closest(sh, p, points = null) {
  if (sh.straight) return segmentClosest(p, sh.s, sh.e);
  if (!sh.c1) return quadraticClosest(sh, p);
  points ||= pathPoints(sh);
  let best = null;
  for (let i = 1; i < points.length; i++) {
    const q = segmentClosest(p, points[i - 1], points[i]);
    if (!best || q.distance < best.distance) best = q;
  }
  return best;
}

// The least distance from p to the path of a shape.
export const distanceTo = (sh, p, points = null) => closest(sh, p, points).distance;

// The point of the quadratic s + 2tA + t²B (t in 0..1, A = c - s,
// B = s - 2c + e) nearest to p: at one of its ends, or where the derivative
// of the squared distance, a cubic in t, is 0.
function quadraticClosest({ s, c, e }, p) {
  const A = { x: c.x - s.x, y: c.y - s.y }, B = { x: s.x - 2 * c.x + e.x, y: s.y - 2 * c.y + e.y };
  const M = { x: s.x - p.x, y: s.y - p.y }, dot = (u, v) => u.x * v.x + u.y * v.y;
  let best = null;
  const take = (t) => {
    const x = M.x + 2 * t * A.x + t * t * B.x, y = M.y + 2 * t * A.y + t * t * B.y, distance = Math.hypot(x, y);
    if (!best || distance < best.distance) best = { x: x + p.x, y: y + p.y, distance };
  };
  take(0); take(1);
  for (const t of cubicRoots(dot(B, B), 3 * dot(A, B), 2 * dot(A, A) + dot(M, B), dot(M, A))) if (t > 0 && t < 1) take(t);
  return best;
}

// The real roots of a t³ + b t² + c t + d (of the lower degree when a, or a and b, are about 0).
function cubicRoots(a, b, c, d) {
  const scale = Math.max(Math.abs(a), Math.abs(b), Math.abs(c), Math.abs(d));
  if (scale === 0) return [];
  if (Math.abs(a) < 1e-9 * scale) {
    if (Math.abs(b) < 1e-9 * scale) return Math.abs(c) < 1e-12 * scale ? [] : [-d / c];
    const disc = c * c - 4 * b * d;
    if (disc < 0) return [];
    const r = Math.sqrt(disc);
    return [(-c + r) / (2 * b), (-c - r) / (2 * b)];
  }
  // t = x - b / 3a turns it into x³ + px + q.
  const B = b / a, C = c / a, D = d / a, shift = B / 3;
  const p = C - B * B / 3, q = 2 * B * B * B / 27 - B * C / 3 + D;
  const disc = q * q / 4 + p * p * p / 27;
  if (disc > 0) {
    const r = Math.sqrt(disc);
    return [Math.cbrt(-q / 2 + r) + Math.cbrt(-q / 2 - r) - shift];
  }
  if (p === 0) return [-shift];
  // Three real roots (two or three of them equal when disc is 0).
  const m = 2 * Math.sqrt(-p / 3), th = Math.acos(Math.max(-1, Math.min(1, 3 * q / (p * m)))) / 3;
  return [0, 1, 2].map((k) => m * Math.cos(th - 2 * Math.PI * k / 3) - shift);
}

// Whether the path of a shape comes within d of p (d or nearer).
export function passesNear(sh, p, d) {
  return nearness(sh)(p, d);
}

// passesNear for one shape and many points: (p, d) => whether the path of
// sh comes within d of p, the shape's box and points worked out once.
export function nearness(sh) {
  const b = shapeBox(sh);
  let points = null;
  return (p, d) => {
    if (p.x < b.x0 - d || p.x > b.x1 + d || p.y < b.y0 - d || p.y > b.y1 + d) return false;
    if (sh.c1) points ||= pathPoints(sh);
    return distanceTo(sh, p, points) <= d;
  };
}

// Every drawn record that comes within d of a vertex not its end:
// [{ k, v, distance }] for drawn[k] (with its ends a and b, as drawn.js
// classifies them) shaped shapes[k], and vertex v at at[v]. O(records ×
// vertices) box tests, so it is asked only of small drawings.
export function recordsNear(drawn, shapes, at, d) {
  const found = [];
  shapes.forEach((sh, k) => {
    const { a, b } = drawn[k], box = shapeBox(sh);
    let points = null;
    at.forEach((p, v) => {
      if (v === a || v === b || p.x < box.x0 - d || p.x > box.x1 + d || p.y < box.y0 - d || p.y > box.y1 + d) return;
      if (sh.c1) points ||= pathPoints(sh);
      const distance = distanceTo(sh, p, points);
      if (distance <= d) found.push({ k, v, distance });
    });
  });
  return found;
}
