// What of a view gets drawn, and the texts and box of what is drawn. A view is
// { directed, count, records, listed }, each record { i, a, b, w, key, state,
// reasons }; listed[v] is the number of records on vertex v's list.
// Every record with an end in range is drawn: a curve between two vertices, a
// self-loop, or, when its other end is out of range, a stub leaving its
// vertex. Records with both ends out of range are undrawable. Pure: no DOM.
import { R } from './curves.js';
import { stubEndAt } from './labels.js';
import { cut } from './link.js';
import { isVertex } from './replay.js';

export const LABEL_MAX = 14;   // longer weights are cut on the label, with the full text in the tooltip

// The records drawn at a step: the graph's first store.step records, each
// with what became of it in the store (replay's), and each vertex's list length.
export function viewAt(graph, store) {
  const records = graph.records.slice(0, store.step).map((r) => {
    const { state, reasons } = store.fates[r.i - 1];
    return { ...r, state, reasons };
  });
  return { directed: graph.directed, count: graph.count, records, listed: store.chains.map((chain) => chain.length) };
}

// Sorts the view's records into drawn ones (with kind and end) and undrawable ones.
export function classify({ count, records }) {
  const drawn = [], undrawable = [];
  for (const r of records) {
    const okA = isVertex(r.a, count), okB = isVertex(r.b, count);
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

// A label: the weight, cut to LABEL_MAX, as every record shows it. A stub
// also has a note at its far end, where its missing vertex would be, naming
// it: ['3', '7: no such vertex'].
export function labelParts(d) {
  const w = cut(d.r.w, LABEL_MAX);
  return d.kind === 'stub' ? [w, `${cut(String(d.missing), 8)}: no such vertex`] : [w];
}

export const labelText = (d) => labelParts(d)[0];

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
    if (shape.tip) {   // and a stub's note, at its far end
      const { box } = stubEndAt(shape, item.endWidth);
      take({ x: box.x0, y: box.y0 }, 0); take({ x: box.x1, y: box.y1 }, 0);
    }
  }
  return x0 > x1 ? null : { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
}

// { records, byVertex } of what is drawn ({ view, drawn }, drawView's):
// the records by number (a string, as data-record has it), and each
// vertex's record numbers.
export function recordIndex({ view, drawn }) {
  const records = new Map(view.records.map((r) => [String(r.i), r])), byVertex = new Map();
  const add = (v, i) => { const list = byVertex.get(v); if (list) list.push(i); else byVertex.set(v, [i]); };
  for (const d of drawn) {
    add(d.end, String(d.r.i));
    if (d.kind === 'pair') add(d.b, String(d.r.i));
  }
  return { records, byVertex };
}
