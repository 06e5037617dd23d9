// What of a view gets drawn, and the texts and box of what is drawn. A view is
// { directed, count, records, listed }, each record { i, a, b, w, key, state,
// fate } (or reasons in place of fate); listed[v] is the number of records on vertex v's list.
// Every record with an end in range is drawn: a curve between two vertices, a
// self-loop, or, when its other end is out of range, a stub leaving its
// vertex. Records with both ends out of range are undrawable. Pure: no DOM.
import { R } from './curves.js';
import { stubEndAt } from './labels.js';
import { cut } from './link.js';
import { isVertex } from './replay.js';
import { stateOf } from './states.js';

export const LABEL_MAX = 14;   // longer weights are cut on the label, with the full text in the tooltip

// The records drawn at a step: the graph's first store.step records, each
// with what became of it in the store (replay's: its state, and its fate,
// whose refusal lines are made only when read), and each vertex's list length.
// A record's fate is settled when it is typed, so the records of every
// step are the first ones of the graph's: they are made once per graph, as
// far as a step asks, sorted as classify sorts them, and a step takes a
// copy of as many (its sorting is kept for classify to give back).
export function viewAt(graph, store) {
  const m = madeUpTo(graph, store), step = store.step;
  const view = { directed: graph.directed, count: graph.count, records: m.records.slice(0, step),
                 listed: store.chains.map((chain) => chain.length) };
  sortedViews.set(view, { drawn: m.drawn.slice(0, m.drawnUpTo[step]), undrawable: m.undrawable.slice(0, step - m.drawnUpTo[step]) });
  return view;
}

const made = new WeakMap();         // graph -> { records, drawn, undrawable, drawnUpTo }: drawnUpTo[k] of the first k records are drawn
const sortedViews = new WeakMap();  // a view viewAt made -> its classify()

function madeUpTo(graph, store) {
  let m = made.get(graph);
  if (!m) made.set(graph, m = { records: [], drawn: [], undrawable: [], drawnUpTo: [0] });
  for (let k = m.records.length; k < store.step; k++) {
    const fate = store.fates[k], r = { ...graph.records[k], state: fate.state, fate };
    m.records.push(r);
    sortInto(r, graph.count, m.drawn, m.undrawable);
    m.drawnUpTo.push(m.drawn.length);
  }
  return m;
}

// Sorts the view's records into drawn ones (with kind and end) and undrawable ones.
export function classify(view) {
  if (sortedViews.has(view)) return sortedViews.get(view);
  const drawn = [], undrawable = [];
  for (const r of view.records) sortInto(r, view.count, drawn, undrawable);
  return { drawn, undrawable };
}

// The kinds of record drawn shows, as the legend names them: each
// record's state, and 'stub' where one is drawn as a stub.
export function kindsOf(drawn) {
  const kinds = new Set();
  for (const d of drawn) {
    kinds.add(stateOf(d.r));
    if (d.kind === 'stub') kinds.add('stub');
  }
  return kinds;
}

function sortInto(r, count, drawn, undrawable) {
  const okA = isVertex(r.a, count), okB = isVertex(r.b, count);
  if (okA && okB) drawn.push({ r, a: r.a, b: r.b, kind: r.a === r.b ? 'loop' : 'pair', end: r.a });
  else if (okA || okB) drawn.push({ r, a: r.a, b: r.b, kind: 'stub', end: okA ? r.a : r.b, missing: okA ? r.b : r.a });
  else undrawable.push(r);
}

// "3 → 4, weight 1e+06", then the record's state and reasons, one a line:
// the tooltip's text.
export const describe = (r, directed) => {
  const out = [];
  headlineInto(out, r, directed);
  for (const line of reasons(r)) out.push('\n', line);
  return out.join('');
};

// The program's refusal lines for r.
const reasons = (r) => r.reasons || r.fate?.reasons || [];

// describe's text without the reasons, as pieces pushed onto out: a
// record's title in an SVG file, where thousands of refused records would
// otherwise make most of a big graph's file (the page's tooltip gives the
// program's words). For a file's markup (model/drawing-markup.js),
// markup(text) escapes the weight (what is not the page's own words and
// numbers), and the arrow is written as arrows gives it, a reference: then
// no piece holds a character beyond ASCII (a string holding one takes two
// bytes a character, and so would the file's text it is joined into).
export const ARROWS = { directed: '\u2192', undirected: '\u2014' };
export function headlineInto(out, r, directed, markup = (text) => text, arrows = ARROWS) {
  out.push(r.a, ' ', directed ? arrows.directed : arrows.undirected, ' ', r.b, ', weight ', markup(r.w));
  if (r.state && r.state !== 'linked') out.push('\n(', r.state, ')');
}

// headlineInto's text.
export const headline = (r, directed) => { const out = []; headlineInto(out, r, directed); return out.join(''); };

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

// The box holding everything drawn: vertices, the records' paths with room
// for a label on them (LABEL_ROOM, half a label's height at FONT, and its
// padding, labels.js), and stubs' notes. parts.items are view/draw.js's:
// each gives its path's box (box(out)), whether it is a stub, and for a
// stub its shape and its note's width.
const LABEL_ROOM = 10;
export function extent(parts, at) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  const take = (x, y, r) => {
    x0 = Math.min(x0, x - r); y0 = Math.min(y0, y - r); x1 = Math.max(x1, x + r); y1 = Math.max(y1, y + r);
  };
  for (const p of at) take(p.x, p.y, R);
  const b = {};
  for (const item of parts.items) {   // (an item's texts are asked for only where needed: a big graph's are made late)
    item.box(b);
    take(b.x0, b.y0, LABEL_ROOM); take(b.x1, b.y1, LABEL_ROOM);
    if (item.stub) {   // and a stub's note, at its far end
      const { box } = stubEndAt(item.shape, item.endWidth);
      take(box.x0, box.y0, 0); take(box.x1, box.y1, 0);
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
