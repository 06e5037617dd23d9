// Framing part of a picture in a view: the zoom transform that fits a box
// into the view, and the smallest pan that brings a box into view.
// A transform { k, x, y } shows the picture's point (px, py) at
// (x + k * px, y + k * py) in a view of width W and height H.
// Pure; constant time.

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
