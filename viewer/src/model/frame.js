// Framing part of a picture in a view: the zoom transform that fits a box
// into the view, the smallest pan that brings a box into view, and a
// layout spread to the view's shape, so that fitting it fills the view.
// A transform { k, x, y } shows the picture's point (px, py) at
// (x + k * px, y + k * py) in a view of width W and height H.
// Pure; constant time, but for the spread (linear in the points).

// The transform that shows box b = { x, y, width, height } whole, centred,
// with margin pixels around it, at a scale of at most maxScale.
export function fitTransform(b, W, H, margin, maxScale) {
  const k = Math.min(maxScale, (W - 2 * margin) / Math.max(b.width, 1), (H - 2 * margin) / Math.max(b.height, 1));
  return { k, x: W / 2 - k * (b.x + b.width / 2), y: H / 2 - k * (b.y + b.height / 2) };
}

// t moved as little as it takes for box b to lie margin pixels inside the
// view (its top left corner, when b is larger than the view); t itself when it already does.
export function revealTransform(t, b, W, H, margin) {
  const shift = (lo, hi, size) => {
    if (lo >= margin && hi <= size - margin) return 0;
    if (hi - lo > size - 2 * margin || lo < margin) return margin - lo;
    return size - margin - hi;
  };
  const dx = shift(t.x + t.k * b.x, t.x + t.k * (b.x + b.width), W);
  const dy = shift(t.y + t.k * b.y, t.y + t.k * (b.y + b.height), H);
  return dx || dy ? { k: t.k, x: t.x + dx, y: t.y + dy } : t;
}

// Spreads points ({ x, y }, moved in place) along one axis, about their
// middle, so that the box around them, pad wider on every side, comes as
// near the view's aspect (its width / height) as spreading them at most
// most times takes: a round layout in a wide view grows wide, a wide one
// in a tall view grows tall. Points only move apart, never nearer.
// Returns the factor and the axis ('x' or 'y'), or null when none was spread.
export function spreadToAspect(points, aspect, pad, most) {
  if (points.length < 2 || !(aspect > 0)) return null;
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const p of points) { x0 = Math.min(x0, p.x); y0 = Math.min(y0, p.y); x1 = Math.max(x1, p.x); y1 = Math.max(y1, p.y); }
  const w = x1 - x0, h = y1 - y0, wide = (w + 2 * pad) / (h + 2 * pad) < aspect;
  const [axis, size, wanted] = wide ? ['x', w, aspect * (h + 2 * pad) - 2 * pad] : ['y', h, (w + 2 * pad) / aspect - 2 * pad];
  const f = Math.min(most, wanted / size);
  if (!(size > 0) || !(f > 1.001)) return null;
  const mid = axis === 'x' ? (x0 + x1) / 2 : (y0 + y1) / 2;
  for (const p of points) p[axis] = mid + f * (p[axis] - mid);
  return { axis, f };
}
