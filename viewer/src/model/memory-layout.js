// Where the memory view puts every record the program holds, and the path
// of every pointer between them (see view/memory.js for the picture).
//
// One row per list head: allEdges on top, then adj[0] .. adj[n-1], each
// followed by its chain's records in chain order, so each nextAdj pointer
// is a short arrow to the next box in its row. Records on no chain (held
// only by allEdges) fill the rows below, wrapped at the picture's width (or
// a little wider). However many records were typed, the picture is as tall
// as the graph has vertices and as wide as its longest chain, plus the rows
// of records on no chain.
//
// Chains only grow at their tails and a record's fate is settled when it is
// typed, so the layout of the last step holds every earlier one: made once
// per graph, it gives each record the same place at every step, and each
// pointer says from which step it is held.
// Pure: the store in, boxes and path data out; linear in the records held.
import { recordText } from './records.js';

export const H = 22;            // box height (one line of text)
export const PITCH = 30;        // row to row
export const STRIP = 10;        // pointer field at each end of a box
export const GAP = 18;          // between boxes in a row (room for an arrow)
export const CHAR = 6.7;        // width of a character of the view's font (11px monospace)
export const HEAD_W = 78;
export const PAD = 8;
const WRAP = 600;               // records on no chain wrap at least this far right of the heads

// Names a held record: "3" for record #3, "3'" for its second record.
export const keyOf = (record, second) => (second ? `${record.i}'` : String(record.i));

// The text in a box: its number, then the record as the program prints it.
export const numberText = (record, second) => `#${record.i}${second ? ' 2nd' : ''}`;
const boxWidth = (number, label) => 2 * STRIP + 10 + CHAR * (number.length + 1 + label.length);

// Places every record held after the last step of store:
//   heads  { vertex, x, y, label }: vertex k for adj[k], 'all' for allEdges
//   boxes  { key, record, second, chain, x, y, w, number, label, fate }, chain
//          being the vertex whose chain holds the box, or null for none
//   noChainY  the top of the rows of records on no chain (when there are any)
//   width, height  of the whole picture
export function layout(store) {
  const rowY = (row) => PAD + row * PITCH;
  const first = PAD + HEAD_W + GAP;
  const heads = [{ vertex: 'all', x: PAD, y: rowY(0), label: 'allEdges' }];
  const boxes = [];
  const place = (record, second, chain, x, y) => {
    const number = numberText(record, second), label = recordText(record);
    const box = { key: keyOf(record, second), record, second, chain, x, y, w: boxWidth(number, label),
                  number, label, fate: store.fates[record.i - 1] };
    boxes.push(box);
    return box;
  };
  let right = first + 4 * GAP;
  store.chains.forEach((chain, k) => {
    const y = rowY(k + 1);
    heads.push({ vertex: k, x: PAD, y, label: `adj[${k}]` });
    let x = first;
    for (const e of chain) x += place(e.record, e.second, k, x, y).w + GAP;
    right = Math.max(right, x);
  });
  const onChain = new Set(boxes.map((b) => b.key));
  const loose = [...store.allEdges].reverse().filter((r) => !onChain.has(keyOf(r, false)));
  const noChainY = rowY(store.chains.length + 1);
  let row = 0, x = first;
  const wrapAt = Math.max(right, first + WRAP);
  for (const record of loose) {
    const number = numberText(record, false), w = boxWidth(number, recordText(record));
    if (x > first && x + w > wrapAt) { row += 1; x = first; }
    x += place(record, false, null, x, noChainY + row * PITCH).w + GAP;
    right = Math.max(right, x);
  }
  const rows = store.chains.length + 1 + (loose.length ? row + 1 : 0);
  return { heads, boxes, noChainY: loose.length ? noChainY : null,
           width: right - GAP + PAD, height: rowY(rows) - PITCH + H + PAD };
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
