// Where the weight labels go. Each label sits on its own record's curve (its
// halo hides the line under it), at the first of a few points along the
// curve, or just beside it, where its box meets no vertex and no label placed
// before it. A label with no such place is left out, as maps do: zooming in
// makes labels smaller against the drawing (labelFont), so room appears;
// zoomed out, they grow against it, to stay readable where they are shown.
// A stub also has a note at its far end, naming its missing vertex: placed
// there first, before any weight, or left out where it would meet a vertex.
// A spatial grid keeps this linear in the number of labels.
// Pure geometry: the labels' widths come in measured (view/text-width.js) at
// the font size FONT.
import { pointAt, R } from './curves.js';

export const FONT = 13;        // label font size (layout units) at the zooms that show it MIN_PX to √2 × MAX_PX high
const MIN_PX = 8, MAX_PX = 14;  // (screen px) no label or id is drawn smaller than MIN_PX
const ID_MAX_FONT = 1.45 * R;   // the largest id a vertex's circle holds
const HEIGHT = 16, PAD = 2, CELL = 48;   // a label's box at FONT: its width, HEIGHT high, PAD around
const SIDE_PAD = 4;   // a weight's box is padded more at its sides: two weights side by side never read as one
const SPOTS = [0.5, 0.38, 0.62, 0.28, 0.72, 0.2, 0.8, 0.45, 0.55, 0.33, 0.67, 0.24, 0.76, 0.42, 0.58];
const BESIDE_SPOTS = 5;   // beside the curve, only the first few spots are tried

// Boxes { x0, y0, x1, y1 } filed by the square cells they touch.
class Grid {
  constructor() { this.cells = new Map(); }
  add(b) {
    const i1 = Math.floor(b.x1 / CELL), j0 = Math.floor(b.y0 / CELL), j1 = Math.floor(b.y1 / CELL);
    for (let i = Math.floor(b.x0 / CELL); i <= i1; i++) {
      for (let j = j0; j <= j1; j++) {
        const k = i * 100003 + j, cell = this.cells.get(k);
        if (cell) cell.push(b); else this.cells.set(k, [b]);
      }
    }
  }
  // Whether b meets a box filed by more than a sliver (overlaps of
  // width and height both above eps).
  meets(b, eps) {
    const i1 = Math.floor(b.x1 / CELL), j0 = Math.floor(b.y0 / CELL), j1 = Math.floor(b.y1 / CELL);
    for (let i = Math.floor(b.x0 / CELL); i <= i1; i++) {
      for (let j = j0; j <= j1; j++) {
        const cell = this.cells.get(i * 100003 + j);
        if (!cell) continue;
        for (const o of cell) {
          if (Math.min(b.x1, o.x1) - Math.max(b.x0, o.x0) > eps && Math.min(b.y1, o.y1) - Math.max(b.y0, o.y0) > eps) return true;
        }
      }
    }
    return false;
  }
}

// The labels' font size (layout units) at zoom k, or null where they would
// not be readable: FONT while that shows between MIN_PX and √2 × MAX_PX
// high on screen; zoomed in further, smaller in steps of √2, so that they stay
// between MAX_PX and √2 × MAX_PX high; zoomed out further, larger in steps
// of ∜2, so that they stay between MIN_PX and ∜2 × MIN_PX high, as far out
// as the ids are written (no larger than ID_MAX_FONT), then null. Each step
// places the labels afresh (placeLabels): with more room between them
// zoomed in, with less zoomed out, where fewer find a place.
export function labelFont(k) {
  const px = FONT * k;
  if (px > MAX_PX) return FONT / 2 ** (Math.floor(2 * Math.log2(px / MAX_PX)) / 2);
  if (px >= MIN_PX) return FONT;
  const font = Math.min(ID_MAX_FONT, FONT * 2 ** (Math.ceil(4 * Math.log2(MIN_PX / px)) / 4));
  return font * k >= MIN_PX ? font : null;
}

// The vertex ids' font size (layout units) at zoom k, or null when they
// would not be readable there: FONT while that is MIN_PX on screen, then
// larger (up to what a circle holds), so that ids stay readable as far out
// as the weights do.
export function idFont(k) {
  const font = Math.max(FONT, MIN_PX / k);
  return font <= ID_MAX_FONT ? font : null;
}

// Where a stub's note of width w (at FONT) goes, at font: against its far
// end (tip), the way the stub points (u), as text that starts just past it
// (or ends there, pointing left; or is centred above or below it, pointing
// up or down), never over the stub: { x, y, anchor } for the text, and its
// box (with PAD).
export function stubEndAt({ tip, u }, w, font = FONT) {
  const s = font / FONT, width = w * s, height = HEIGHT * s, pad = PAD * s, gap = 3 * s;
  if (Math.abs(u.x) >= 0.4) {   // beside the end: the box starts gap past it, sideways
    const side = Math.sign(u.x), x = tip.x + side * (gap + pad), y = tip.y + gap * u.y;
    const x0 = side > 0 ? x - pad : x - width - pad;
    return { x, y, anchor: side > 0 ? 'start' : 'end',
             box: { x0, x1: x0 + width + 2 * pad, y0: y - height / 2 - pad, y1: y + height / 2 + pad } };
  }
  const x = tip.x + gap * u.x, y = tip.y + Math.sign(u.y || 1) * (gap + height / 2 + pad);   // above or below it
  return { x, y, anchor: 'middle', box: { x0: x - width / 2 - pad, x1: x + width / 2 + pad, y0: y - height / 2 - pad, y1: y + height / 2 + pad } };
}

// items: [{ shape, width, endWidth }] (widths at FONT; endWidth for a stub's
// note); vertices: [{ x, y }]; font: the labels' size. Returns { weights,
// ends }: a centre { x, y } per item for its weight, and a stub's note as
// stubEndAt places it (ends[k] is undefined for other records); null for
// one left out. The stubs' notes are placed first, where they must be.
export function placeLabels(items, vertices, font = FONT) {
  const s = font / FONT, height = HEIGHT * s, pad = PAD * s, sides = SIDE_PAD * s;
  const box = (p, w) => ({ x0: p.x - w / 2 - sides, x1: p.x + w / 2 + sides, y0: p.y - height / 2 - pad, y1: p.y + height / 2 + pad });
  const grid = new Grid();
  for (const v of vertices) if (v) grid.add({ x0: v.x - R, x1: v.x + R, y0: v.y - R, y1: v.y + R });
  const free = (b) => !grid.meets(b, 0.01 * s);
  const ends = items.map(({ shape, endWidth }) => {
    if (!shape.tip) return undefined;
    const end = stubEndAt(shape, endWidth, font);
    if (!free(end.box)) return null;
    grid.add(end.box);
    return end;
  });
  const weights = items.map(({ shape, width: w0 }) => {
    const width = w0 * s;
    const take = (p) => { grid.add(box(p, width)); return p; };
    // On the curve at the first free spot, else beside it nearest the middle.
    let beside = null;
    for (let n = 0; n < SPOTS.length; n++) {
      const t = SPOTS[n], p = pointAt(shape, t);
      if (free(box(p, width))) return take(p);
      if (beside || n >= BESIDE_SPOTS) continue;
      const q = pointAt(shape, Math.min(1, t + 0.01));
      const nl = Math.hypot(p.y - q.y, q.x - p.x) || 1, nx = (p.y - q.y) / nl, ny = (q.x - p.x) / nl;
      for (const side of [1, -1]) {
        // Far enough along the curve's normal that the box clears the line.
        const shift = side * (Math.abs(nx) * width / 2 + Math.abs(ny) * height / 2 + pad + 2 * s);
        const at = { x: p.x + shift * nx, y: p.y + shift * ny };
        if (free(box(at, width))) { beside = at; break; }
      }
    }
    return beside ? take(beside) : null;
  });
  return { weights, ends };
}
