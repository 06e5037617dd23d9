// Finding a vertex from a place: the one to go to with an arrow key, and
// the one a pointer is near.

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

// The vertex a pointer is on or near, on screen: of the vertices at points
// (layout coordinates, each a circle of radius r), the one whose rim is
// nearest the pointer at p (screen coordinates, in a view of width W and
// height H shown with the zoom t = { k, x, y }), if that rim is within near
// screen pixels and the vertex's centre is in view; else -1. O(n).
export function vertexNear(points, r, p, t, [W, H], near) {
  let best = -1, bestGap = near;
  points.forEach((q, k) => {
    if (!q) return;
    const x = t.x + t.k * q.x, y = t.y + t.k * q.y;
    if (x < 0 || y < 0 || x > W || y > H) return;   // off screen: never
    const gap = Math.hypot(x - p.x, y - p.y) - r * t.k;
    if (gap <= bestGap) { best = k; bestGap = gap; }
  });
  return best;
}
