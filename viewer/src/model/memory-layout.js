// Where the memory view puts every record the program holds, and the path
// of every pointer between them (see view/memory.js for the picture).
//
// One row per list head: allEdges on top, then adj[0] .. adj[n-1], each
// followed by its chain's records in chain order, so each nextAdj pointer
// is a short arrow to the next box in its row (a chain too long for the
// view goes on in rows below its own). Records on no chain (held only by
// allEdges) fill the rows below, wrapped at the picture's width (or a
// little wider). However many records were typed, the picture (in one
// column, unwrapped) is as tall as the graph has vertices and as wide as
// its longest chain, plus the rows of records on no chain.
//
// Chains only grow at their tails and a record's fate is settled when it is
// typed, so the layout of the last step holds every earlier one: made once
// per graph, it gives each record the same place at every step, and each
// pointer says from which step it is held.
// Pure: the store in, boxes and path data out; linear in the records held,
// times the longest chain when the rows are fitted to a view.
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
const MIN_PER_ROW = 3;          // a chain wraps only onto rows of at least this many boxes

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
// (at most at maxScale), a long chain wrapping onto rows below its own
// when that shows them larger still.
export function layout(store, view = null) {
  let best = { rows: arrange(store, Infinity), columns: 1 };
  if (view) {
    const scale = ({ rows, columns }) => {
      const s = size(rows, columns);
      return Math.min(view.maxScale ?? Infinity, view.width / s.width, view.height / s.height);
    };
    // Fewer rows a chain and fewer columns first: another way must show the picture clearly larger.
    const longest = Math.max(0, ...store.chains.map((c) => c.length));
    const perRow = [...new Set(Array.from({ length: longest }, (_, j) => Math.ceil(longest / (j + 1))))]
      .filter((n) => n === longest || n >= MIN_PER_ROW);
    for (const n of perRow) {
      const rows = n === longest ? best.rows : arrange(store, n);
      for (let c = 1; c <= Math.min(MAX_COLUMNS, rows.count); c++) {
        if (scale({ rows, columns: c }) > 1.1 * scale(best)) best = { rows, columns: c };
      }
    }
  }
  return frame(best.rows, best.columns);
}

// Every head and box in its row, at most perRow boxes a row: a longer
// chain goes on in the rows below its head's, which have no head.
// Records on no chain fill the rows after the chains.
function arrange(store, perRow) {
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
  let right = first + 4 * GAP, row = 1;
  const groups = [1];   // the rows that go in one column: a head's with those its chain wraps onto
  store.chains.forEach((chain, k) => {
    heads.push({ vertex: k, x: PAD, row, label: `adj[${k}]` });
    const top = row;
    let x = first;
    chain.forEach((e, j) => {
      if (j > 0 && j % perRow === 0) { row += 1; x = first; }
      x += place(e.record, e.second, k, x, row).w + GAP;
      right = Math.max(right, x);
    });
    row += 1;
    groups.push(row - top);
  });
  const onChain = new Set(boxes.map((b) => b.key));
  const loose = [...store.allEdges].reverse().filter((r) => !onChain.has(keyOf(r, false)));
  const looseRow = row;
  let x = first;
  const wrapAt = Math.max(right, first + WRAP);
  for (const record of loose) {
    const number = numberText(record, false), w = boxWidth(number, recordText(record));
    if (x > first && x + w > wrapAt) { row += 1; x = first; }
    x += place(record, false, null, x, row).w + GAP;
    right = Math.max(right, x);
  }
  const count = loose.length ? row + 1 : row;
  for (let r = looseRow; r < count; r++) groups.push(1);
  return { heads, boxes, right, count, groups, looseRow: loose.length ? looseRow : null };
}

// The rows in at most `columns` columns, each group of rows whole in one,
// each column at most `tall` rows (as few as that allows): { tall, used,
// place }, place[row] being [column, row in it].
function setInColumns(rows, columns) {
  for (let tall = Math.max(Math.ceil(rows.count / columns), ...rows.groups); ; tall++) {
    const place = [];
    let column = 0, r = 0;
    for (const n of rows.groups) {
      if (r > 0 && r + n > tall) { column += 1; r = 0; }
      for (let j = 0; j < n; j++) place.push([column, r + j]);
      r += n;
    }
    if (column < columns) return { tall, used: column + 1, place };
  }
}

// Column c of the picture starts `step` to the right of column 0.
const stepOf = (rows) => rows.right - GAP - PAD + COLUMN_GAP;
const sizeOf = (rows, { tall, used }) => ({ width: (used - 1) * stepOf(rows) + rows.right - GAP + PAD,
                                            height: PAD + (tall - 1) * PITCH + H + PAD });
const size = (rows, columns) => sizeOf(rows, setInColumns(rows, columns));

// The rows set in columns.
function frame(rows, wanted) {
  const set = setInColumns(rows, wanted), { place, used: columns } = set, step = stepOf(rows);
  const at = (row) => ({ dx: place[row][0] * step, y: PAD + place[row][1] * PITCH });
  const heads = rows.heads.map(({ row, ...h }) => { const p = at(row); return { ...h, x: h.x + p.dx, y: p.y }; });
  const boxes = rows.boxes.map(({ row, ...b }) => { const p = at(row); return { ...b, x: b.x + p.dx, y: p.y }; });
  const noChain = rows.looseRow === null ? null : { x: at(rows.looseRow).dx + PAD, y: at(rows.looseRow).y };
  const spans = Array.from({ length: columns }, (_, c) => ({ x: c * step + PAD, end: c * step + rows.right - GAP }));
  return { heads, boxes, noChain, columns, spans, ...sizeOf(rows, set) };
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

// A nextAdj pointer runs along its row to the next box, or, where its
// chain wraps, out of the row's end, back along the gap under it and into
// the first box of the row below.
function nextAdjPath(from, to) {
  const x1 = from.x + from.w - STRIP / 2, y1 = from.y + H / 2, y2 = to.y + H / 2;
  if (to.y === from.y) return line(x1, y1, to.x, y1);
  const under = from.y + H + (PITCH - H) / 2, out = from.x + from.w + GAP, back = to.x - GAP;
  return `M${x1},${y1} C${out},${y1} ${out},${under} ${out - GAP},${under} L${back + GAP},${under} ` +
    `C${back},${under} ${back},${y2} ${to.x},${y2}`;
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
      const from = box(e), to = box(chain[j + 1]);
      out.push({ kind: 'next-adj', from, to, chain: k, since: to.record.i, d: nextAdjPath(from, to) });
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
