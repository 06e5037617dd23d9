// Where the weight labels go. Each label sits on its own record's curve (its
// halo hides the line under it), at the first of a few points along the
// curve, or just beside it, where its box meets no vertex and no label placed
// before it. A spatial grid keeps this linear in the number of labels.
// Pure geometry: the labels' widths come in measured (view/text-width.js).
import { pointAt, R } from './curves.js';

const HEIGHT = 16, PAD = 2, CELL = 48;
const SPOTS = [0.5, 0.38, 0.62, 0.28, 0.72, 0.2, 0.8, 0.45, 0.55, 0.33, 0.67, 0.24, 0.76, 0.42, 0.58];
const SIDES = [0, 1, -1];

// Boxes { x0, y0, x1, y1 } filed by the square cells they touch.
class Grid {
  constructor() { this.cells = new Map(); this.stamp = 0; }
  each(b, fn) {
    const i1 = Math.floor(b.x1 / CELL), j0 = Math.floor(b.y0 / CELL), j1 = Math.floor(b.y1 / CELL);
    for (let i = Math.floor(b.x0 / CELL); i <= i1; i++) {
      for (let j = j0; j <= j1; j++) fn(i * 100003 + j);
    }
  }
  add(b) {
    this.each(b, (k) => { const cell = this.cells.get(k); if (cell) cell.push(b); else this.cells.set(k, [b]); });
  }
  // The area of b that boxes already filed cover (0: free).
  overlap(b) {
    let sum = 0;
    const stamp = ++this.stamp;
    this.each(b, (k) => {
      for (const o of this.cells.get(k) || []) {
        if (o.stamp === stamp) continue;
        o.stamp = stamp;
        const w = Math.min(b.x1, o.x1) - Math.max(b.x0, o.x0), h = Math.min(b.y1, o.y1) - Math.max(b.y0, o.y0);
        if (w > 0 && h > 0) sum += w * h * (o.weight || 1);
      }
    });
    return sum;
  }
}

// The centre of a label of the given width just past a stub's far end.
function beyond({ tip, u }, width) {
  const d = Math.abs(u.x) * width / 2 + Math.abs(u.y) * HEIGHT / 2 + PAD + 2;
  return { x: tip.x + d * u.x, y: tip.y + d * u.y };
}

const box = (p, w) => ({ x0: p.x - w / 2 - PAD, x1: p.x + w / 2 + PAD, y0: p.y - HEIGHT / 2 - PAD, y1: p.y + HEIGHT / 2 + PAD });

// items: [{ shape, width }]; vertices: [{ x, y }]. Returns a centre { x, y } per item.
// With quick = true every label takes its first spot (used while the layout moves).
export function placeLabels(items, vertices, quick = false) {
  if (quick) return items.map((it) => it.shape.tip ? beyond(it.shape, it.width) : pointAt(it.shape, SPOTS[0]));
  const grid = new Grid();
  // A label on a vertex is worse than one on another label.
  for (const v of vertices) if (v) grid.add({ x0: v.x - R, x1: v.x + R, y0: v.y - R, y1: v.y + R, weight: 10 });
  return items.map(({ shape, width }) => {
    let best = null, bestCost = Infinity;
    if (shape.tip) {   // a stub: just beyond its far end, or else along it as any record
      best = beyond(shape, width);
      bestCost = grid.overlap(box(best, width));
      if (bestCost < 1) { grid.add(box(best, width)); return best; }
    }
    for (const t of SPOTS) {
      const p = pointAt(shape, t), q = pointAt(shape, Math.min(1, t + 0.01));
      const nl = Math.hypot(p.y - q.y, q.x - p.x) || 1, nx = (p.y - q.y) / nl, ny = (q.x - p.x) / nl;
      for (const side of SIDES) {
        // Beside the curve: far enough along its normal that the box clears the line.
        const shift = side * (Math.abs(nx) * width / 2 + Math.abs(ny) * HEIGHT / 2 + PAD + 2);
        const at = { x: p.x + shift * nx, y: p.y + shift * ny };
        const cost = grid.overlap(box(at, width)) + (side ? 1 : 0) + Math.abs(t - 0.5) * 0.1;
        if (cost < bestCost) { best = at; bestCost = cost; }
        if (cost < 1) break;
      }
      if (bestCost < 1) break;
    }
    grid.add(box(best, width));
    return best;
  });
}
