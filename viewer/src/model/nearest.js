// Moving between points with the arrow keys: the point to go to from one
// point in a direction, as a reader of the picture would expect.

// The index of the point of points (each { x, y }, y down) nearest to
// points[from] in the direction (dx, dy) (one of the four axes), or -1 when
// there is none on that side. Points off the axis count as further away
// (twice their sideways distance), so a point straight ahead wins over a
// slightly nearer one far to the side. O(n).
export function nearestToward(points, from, dx, dy) {
  const p = points[from];
  let best = -1, bestScore = Infinity;
  points.forEach((q, k) => {
    if (k === from) return;
    const ahead = (q.x - p.x) * dx + (q.y - p.y) * dy;
    if (ahead <= 0) return;
    const aside = Math.abs((q.x - p.x) * dy - (q.y - p.y) * dx);
    const score = ahead + 2 * aside;
    if (score < bestScore) { best = k; bestScore = score; }
  });
  return best;
}
