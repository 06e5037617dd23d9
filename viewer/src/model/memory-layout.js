// Where the memory view puts every record the program holds, and the path
// of every pointer between them (see view/memory.js for the picture).
//
// One row per list head: allEdges on top, then adj[0] .. adj[n-1], each
// followed by its chain's records in chain order, so each nextAdj pointer
// is a short arrow to the next box in its row. Records on no chain (held
// only by allEdges) fill the rows below, wrapped at the picture's width (or
// a little wider). However many records were typed, the picture (in one
// column) is as tall as the graph has vertices and as wide as its longest
// chain, plus the rows of records on no chain.
//
// Chains only grow at their tails and a record's fate is settled when it is
// typed, so the layout of the last step holds every earlier one: made once
// per graph, it gives each record the same place at every step, and each
// pointer says from which step it is held.
// Pure: the store in, boxes and path data out; linear in the records held.
import { recordText } from './records.js';

// The sizes are as tight as a line of text allows: the picture of a graph
// of 30 vertices and 60 records, framed in the side panel of a laptop's
// screen, shows its text at 8 px or more.
export const H = 20;            // box height (one line of text)
export const PITCH = 27;        // row to row
export const STRIP = 7;         // pointer field at each end of a box
export const INSET = 4;         // between a field and the text
export const GAP = 14;          // between boxes in a row (room for an arrow)
export const CHAR = 6.7;        // width of a character of the view's font (11px monospace)
export const BASELINE = 14;     // of a box's text, from its top
export const HEAD_W = STRIP + 2 * INSET + Math.ceil(CHAR * 'allEdges'.length);
export const PAD = 8;
const WRAP = 400;               // records on no chain wrap at least this far right of the heads
const COLUMN_GAP = 20;          // between columns of rows
const MAX_COLUMNS = 8;

// Names a held record: "3" for record #3, "3'" for its second record.
export const keyOf = (record, second) => (second ? `${record.i}'` : String(record.i));

// The text in a box: its number, then the record as the program prints it.
export const numberText = (record, second) => `#${record.i}${second ? ' 2nd' : ''}`;
const boxWidth = (number, label) => 2 * (STRIP + INSET) + CHAR * (number.length + 1 + label.length);

// Places every record held after the last step of store:
//   heads  { vertex, x, y, label }: vertex k for adj[k], 'all' for allEdges
//   boxes  { key, record, second, chain, x, y, w, number, label, fate }, chain
//          being the vertex whose chain holds the box, or null for none
//   noChain  where the label of the records on no chain goes ({ x, y }), or null
//   columns  how many columns of rows it has; spans, for each, { x, end }:
//            where its heads are, and the right end of its longest row
//   width, height  of the whole picture
// The rows go in one column, or, given the size of the view ({ width,
// height, maxScale }), in as many side by side as show them largest in it
// (at most at maxScale).
export function layout(store, view = null) {
  const first = PAD + HEAD_W + GAP;
  const heads = [{ vertex: 'all', x: PAD, row: 0, label: 'allEdges' }];
  const boxes = [];
  const place = (record, second, chain, x, row) => {
    const number = numberText(record, second), label = recordText(record);
    const box = { key: keyOf(record, second), record, second, chain, x, row, w: boxWidth(number, label),
                  number, label, fate: store.fates[record.i - 1] };
    boxes.push(box);
    return box;
  };
  let right = first + 4 * GAP;
  store.chains.forEach((chain, k) => {
    heads.push({ vertex: k, x: PAD, row: k + 1, label: `adj[${k}]` });
    let x = first;
    for (const e of chain) x += place(e.record, e.second, k, x, k + 1).w + GAP;
    right = Math.max(right, x);
  });
  const onChain = new Set(boxes.map((b) => b.key));
  const loose = [...store.allEdges].reverse().filter((r) => !onChain.has(keyOf(r, false)));
  let row = store.chains.length + 1, x = first;
  const wrapAt = Math.max(right, first + WRAP);
  for (const record of loose) {
    const number = numberText(record, false), w = boxWidth(number, recordText(record));
    if (x > first && x + w > wrapAt) { row += 1; x = first; }
    x += place(record, false, null, x, row).w + GAP;
    right = Math.max(right, x);
  }
  const rows = loose.length ? row + 1 : row;
  // Column c starts `step` to the right of column 0; each holds `tall` rows.
  const step = right - GAP - PAD + COLUMN_GAP;
  const size = (columns) => ({ width: (columns - 1) * step + right - GAP + PAD,
                               height: PAD + (Math.ceil(rows / columns) - 1) * PITCH + H + PAD });
  let columns = 1;
  if (view) {
    const scale = (c) => { const s = size(c); return Math.min(view.maxScale ?? Infinity, view.width / s.width, view.height / s.height); };
    for (let c = 2; c <= Math.min(MAX_COLUMNS, rows); c++) if (scale(c) > 1.1 * scale(columns)) columns = c;
  }
  const tall = Math.ceil(rows / columns);
  for (const e of [...heads, ...boxes]) {
    e.x += Math.floor(e.row / tall) * step;
    e.y = PAD + (e.row % tall) * PITCH;
    delete e.row;
  }
  const noChain = loose.length ? { x: Math.floor((store.chains.length + 1) / tall) * step + PAD,
                                   y: PAD + ((store.chains.length + 1) % tall) * PITCH } : null;
  const spans = Array.from({ length: columns }, (_, c) => ({ x: c * step + PAD, end: c * step + right - GAP }));
  return { heads, boxes, noChain, columns, spans, ...size(columns) };
}

// How far right (in screen px) the heads of a column are drawn from their
// place, so that they stay at the view's left edge (inset px in) while
// their column is under it: never left of their place, nor so far right
// that they leave their column. t = { k, x, y } is the zoom shown;
// column is one of layout's spans.
export function headShift(t, column, inset = 0) {
  const shown = t.x + t.k * column.x;
  return Math.max(0, Math.min(inset - shown, t.k * (column.end - HEAD_W - column.x)));
}

// Path data, all with horizontal or vertical ends so the arrowheads sit square.
const line = (x1, y1, x2, y2) => `M${x1},${y1} L${x2},${y2}`;
const curve = (x1, y1, c1x, c1y, c2x, c2y, x2, y2) => `M${x1},${y1} C${c1x},${c1y} ${c2x},${c2y} ${x2},${y2}`;

// A nextAll pointer leaves its box's left field up or down and arrives at
// the top of the box it points at (at its bottom when that box is higher up).
function nextAllPath(from, to) {
  const x1 = from.x + STRIP / 2, y1 = from.y + H / 2, x2 = to.x + to.w / 2;
  if (to.y < from.y) {
    const c = Math.max(PITCH / 2, (from.y - to.y) / 2);
    return curve(x1, y1, x1, y1 - c, x2, to.y + H + c, x2, to.y + H);
  }
  const c = Math.max(PITCH * 0.6, (to.y - from.y) / 2);
  return to.y > from.y ? curve(x1, y1, x1, y1 + c, x2, to.y - c, x2, to.y)
    : curve(x1, y1, x1, y1 - c, x2, to.y - c, x2, to.y);   // along a row: over the top
}

// Every pointer held after the last step of store, each with the step it
// is held from: { kind, from, to, chain, since, d }. kind is next-all or
// next-adj, or head for a head's pointer (then head is the head cell, and
// from is left out); from is the box whose field it is; to is the box it
// points at; chain is the vertex whose chain it belongs to, or 'all' for
// allEdges'. The allEdges head points at the newest record, so it moves at
// every step: see allEdgesPointer.
export function pointers(store, placed) {
  const at = new Map(placed.boxes.map((b) => [b.key, b]));
  const box = (e) => at.get(keyOf(e.record, e.second));
  const out = [];
  // allEdges is newest first: record j's nextAll points at record j - 1.
  for (let j = 2; j <= store.allEdges.length; j++) {
    const from = at.get(String(j)), to = at.get(String(j - 1));
    out.push({ kind: 'next-all', from, to, chain: 'all', since: j, d: nextAllPath(from, to) });
  }
  store.chains.forEach((chain, k) => {
    chain.slice(0, -1).forEach((e, j) => {
      const from = box(e), to = box(chain[j + 1]), y = from.y + H / 2;
      out.push({ kind: 'next-adj', from, to, chain: k, since: to.record.i, d: line(from.x + from.w - STRIP / 2, y, to.x, y) });
    });
    if (chain.length) {
      const head = placed.heads[k + 1], to = box(chain[0]), y = head.y + H / 2;
      out.push({ kind: 'head', head, to, chain: k, since: to.record.i, d: line(head.x + HEAD_W - STRIP / 2, y, to.x, y) });
    }
  });
  return out;
}

// The allEdges head's pointer when box `to` holds the newest record.
export function allEdgesPointer(placed, to) {
  const head = placed.heads[0];
  const x1 = head.x + HEAD_W - STRIP / 2, y1 = head.y + H / 2, x2 = to.x + to.w / 2;
  const d = curve(x1, y1, x1 + Math.min(GAP * 2, Math.abs(x2 - x1) / 2), y1, x2, to.y - PITCH / 2, x2, to.y);
  return { kind: 'head', head, to, chain: 'all', since: to.record.i, d };
}
