// Where the memory view puts every record the program holds, and the path
// of every pointer between them (see view/memory.js for the picture).
// Pure: the store in, boxes and path data out; linear in the records held.
import { recordText } from './records.js';

export const H = 38;            // box height
export const PITCH = 52;        // row to row
export const STRIP = 10;        // pointer strip at each end of a box
const GAP = 26;          // between columns
const CHAR = 6.7;        // width of a character of the view's font (11px monospace)
export const HEAD_W = 74;
export const PAD = 8;
export const UPPER = 0.3 * H;   // nextAll leaves and arrives here
export const LOWER = 0.7 * H;   // nextAdj and the heads leave and arrive here

// Names a held record: "3" for record #3, "3'" for its second record.
export const keyOf = (record, second) => (second ? `${record.i}'` : String(record.i));

// Places every held record: { record, second, row, x, y, w, label, fate }.
// Row 0 is "on no chain", row k + 1 is vertex k's chain.
export function layout(store) {
  const rowOf = new Map();
  store.chains.forEach((chain, k) => chain.forEach((e) => rowOf.set(keyOf(e.record, e.second), k + 1)));
  const typed = [...store.allEdges].reverse();
  const boxes = [];
  let x = PAD + HEAD_W + GAP;
  for (const record of typed) {
    const label = recordText(record);
    const w = 2 * STRIP + 10 + CHAR * Math.max(label.length, `#${record.i} 2nd`.length);
    const fate = store.fates[record.i - 1];
    boxes.push({ record, second: false, row: rowOf.get(keyOf(record, false)) ?? 0, x, w, label, fate });
    const second = rowOf.get(keyOf(record, true));
    if (second) boxes.push({ record, second: true, row: second, x, w, label, fate });
    x += w + GAP;
  }
  for (const b of boxes) b.y = PAD + b.row * PITCH;
  return { boxes, width: x + HEAD_W + PAD, height: PAD * 2 + store.chains.length * PITCH + H, allHeadX: x };
}

// A path from (x1, y1) leaving in direction d1 (+1 right, -1 left) to
// (x2, y2) arriving in direction d2; straight when both are on one line.
function curve(x1, y1, d1, x2, y2, d2) {
  const c = Math.min(GAP, Math.abs(x2 - x1) / 2);
  return `M${x1},${y1} C${x1 + d1 * c},${y1} ${x2 - d2 * c},${y2} ${x2},${y2}`;
}

// Every pointer: { kind, from, to, vertex, d }. kind is next-all, next-adj or
// head; from is the box whose link it is, to the box it points at; a head
// pointer has no from but the vertex (or 'all') whose head it is.
export function pointers(store, placed) {
  const at = new Map(placed.boxes.map((b) => [keyOf(b.record, b.second), b]));
  const box = (e) => at.get(keyOf(e.record, e.second));
  const out = [];
  const all = store.allEdges.map((record) => at.get(keyOf(record, false)));
  all.slice(0, -1).forEach((from, j) => {
    const to = all[j + 1];
    out.push({ kind: 'next-all', from, to, d: curve(from.x + STRIP / 2, from.y + UPPER, -1, to.x + to.w, to.y + UPPER, -1) });
  });
  store.chains.forEach((chain, k) => {
    chain.slice(0, -1).forEach((e, j) => {
      const from = box(e), to = box(chain[j + 1]);
      out.push({ kind: 'next-adj', from, to, d: curve(from.x + from.w - STRIP / 2, from.y + LOWER, 1, to.x, to.y + LOWER, 1) });
    });
    if (chain.length) {
      const to = box(chain[0]), y = PAD + (k + 1) * PITCH + LOWER;
      out.push({ kind: 'head', vertex: k, to, d: curve(PAD + HEAD_W - STRIP / 2, y, 1, to.x, to.y + LOWER, 1) });
    }
  });
  if (all.length) {
    const to = all[0];
    out.push({ kind: 'head', vertex: 'all', to,
               d: curve(placed.allHeadX + STRIP / 2, PAD + UPPER, -1, to.x + to.w, to.y + UPPER, -1) });
  }
  return out;
}
