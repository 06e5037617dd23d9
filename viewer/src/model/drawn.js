// What of a view gets drawn, and the texts and box of what is drawn. A view is
// { directed, count, records, listed }, each record { i, a, b, w, key, state,
// reasons }; listed[v] is the number of records on vertex v's list.
// Every record with an end in range is drawn: a curve between two vertices, a
// self-loop, or, when its other end is out of range, a stub leaving its
// vertex. Records with both ends out of range are undrawable. Pure: no DOM.
import { R } from './curves.js';
import { stubLabelBox } from './labels.js';
import { cut } from './link.js';

export const LABEL_MAX = 14;   // longer weights are cut on the label, with the full text in the tooltip

const inRange = (v, count) => v >= 0 && v < count;

// Sorts the view's records into drawn ones (with kind and end) and undrawable ones.
export function classify({ count, records }) {
  const drawn = [], undrawable = [];
  for (const r of records) {
    const okA = inRange(r.a, count), okB = inRange(r.b, count);
    if (okA && okB) drawn.push({ r, a: r.a, b: r.b, kind: r.a === r.b ? 'loop' : 'pair', end: r.a });
    else if (okA || okB) drawn.push({ r, a: r.a, b: r.b, kind: 'stub', end: okA ? r.a : r.b, missing: okA ? r.b : r.a });
    else undrawable.push(r);
  }
  return { drawn, undrawable };
}

// "3 → 4, weight 1e+06", then the record's state and reasons, one a line.
export function describe(r, directed) {
  const lines = [`${r.a} ${directed ? '\u2192' : '\u2014'} ${r.b}, weight ${r.w}`];
  if (r.state && r.state !== 'linked') lines.push(`(${r.state})`);
  return [...lines, ...(r.reasons || [])].join('\n');
}

// A label: the weight, cut to LABEL_MAX. A stub's label also says which end
// is no vertex, set apart from the weight so that it cannot be read as a
// vertex id: ['3', '\u2192 7 (no such vertex)'] ('from 7 ...' for a directed
// record arriving from it).
export function labelParts(d, view) {
  const w = cut(d.r.w, LABEL_MAX);
  if (d.kind !== 'stub') return [w];
  const id = cut(String(d.missing), 8);
  return [w, `${view.directed && d.missing === d.a ? 'from' : '\u2192'} ${id} (no such vertex)`];
}

export const LABEL_GAP = '\u2002';   // an en space between a stub label's parts
export const labelText = (d, view) => labelParts(d, view).join(LABEL_GAP);

// A vertex's accessible name, with the number of records on its own list.
export const vertexName = (v, listed) => `vertex ${v}, ${listed} record${listed === 1 ? '' : 's'} on its list`;

// The box holding everything drawn: vertices, curves (inside their control
// points) and a margin for the labels.
export function extent(parts, at) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  const take = (p, r) => {
    x0 = Math.min(x0, p.x - r); y0 = Math.min(y0, p.y - r); x1 = Math.max(x1, p.x + r); y1 = Math.max(y1, p.y + r);
  };
  for (const p of at) take(p, R);
  for (const item of parts.items) {
    const { shape } = item;
    for (const p of [shape.s, shape.e, shape.c || shape.c1, shape.c2 || shape.e]) take(p, 16);
    if (shape.tip) {   // and a stub's label, beyond its far end
      const b = stubLabelBox(shape, item.width);
      take({ x: b.x0, y: b.y0 }, 0); take({ x: b.x1, y: b.y1 }, 0);
    }
  }
  return x0 > x1 ? null : { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
}
