// The memory view: the records the program holds and the pointers between
// them, as it has them after the shown step.
//
//   adj[k] ─→ [∕|#1 (0,1:5)|•]──nextAdj──→ [•|#3 (0,2:3)|∕]
//
// One row per vertex, with its head adj[k] on the left and its chain's
// records to the right; a top row holds the records that are on no chain,
// and the allEdges head on the far right. Records sit in columns by their
// number, oldest on the left, so each nextAll pointer (left strip, upper
// dot) runs to the neighbouring column, and each nextAdj pointer (right
// strip, lower dot) runs along its row. A slash in a strip is a null link.
// A refused second record is freed by the program, so it has no box.
import { recordText, fateText } from './listings.js';
import { svg, html } from './dom.js';

export const MAX_VERTICES = 30;
export const MAX_RECORDS = 60;

const H = 38;            // box height
const PITCH = 52;        // row to row
const STRIP = 10;        // pointer strip at each end of a box
const GAP = 26;          // between columns
const CHAR = 6.7;        // width of a character of the view's font (11px monospace)
const HEAD_W = 74;
const PAD = 8;
const UPPER = 0.3 * H;   // nextAll leaves and arrives here
const LOWER = 0.7 * H;   // nextAdj and the heads leave and arrive here

// ---- layout (no DOM) ----------------------------------------------------

// Names a held record: "3" for record #3, "3'" for its second record.
const keyOf = (record, second) => (second ? `${record.i}'` : String(record.i));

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

// ---- drawing --------------------------------------------------------------

function el(name, attrs, ...children) {
  const node = svg(name, attrs);
  node.append(...children);
  return node;
}

const text = (x, y, s, cls) => el('text', { x, y, class: cls }, s);
const nullSlash = (x, y) => el('path', { class: 'null', d: `M${x + 2},${y + H - 4} L${x + STRIP - 2},${y + 4}` });
const dot = (x, y) => el('circle', { class: 'dot', cx: x, cy: y, r: 2.5 });

// A link field: a dot where a pointer leaves, a slash when it is null.
const field = (x, y, dy, linked) => (linked ? dot(x + STRIP / 2, y + dy) : nullSlash(x, y));

function recordBox(b, links) {
  const { x, y, w, record } = b;
  const g = el('g', { class: 'box', 'data-box': '', 'data-record': record.i, 'data-state': b.fate.state, tabindex: 0 });
  if (b.second) g.setAttribute('data-second', '');
  const about = b.second ? `#${record.i} second record, on vertex ${record.b}'s chain` : fateText(b.fate);
  g.append(
    el('title', {}, about),
    el('rect', { x, y, width: w, height: H, rx: 3 }),
    el('path', { class: 'strip', d: `M${x + STRIP},${y} V${y + H} M${x + w - STRIP},${y} V${y + H}` }),
    text(x + STRIP + 5, y + 15, `#${record.i}${b.second ? ' 2nd' : ''}`, 'number'),
    text(x + STRIP + 5, y + 31, b.label, 'record'),
    field(x, y, UPPER, links.nextAll),
    field(x + w - STRIP, y, LOWER, links.nextAdj),
  );
  return g;
}

// A head: the name of the pointer and its field. first is the record it
// points at (or none), which it highlights with, as its pointer does.
function headCell(k, x, y, label, first, strip) {
  const g = el('g', { class: 'head' });
  if (k === 'all') g.setAttribute('data-all-edges-head', '');
  else g.setAttribute('data-head', k);
  if (first) g.setAttribute('data-record', first.i);
  const sx = strip === 'right' ? x + HEAD_W - STRIP : x;
  g.append(
    el('rect', { x, y, width: HEAD_W, height: H, rx: 3 }),
    el('path', { class: 'strip', d: `M${strip === 'right' ? sx : sx + STRIP},${y} V${y + H}` }),
    text(strip === 'right' ? x + 6 : x + STRIP + 6, y + 24, label, 'name'),
    field(sx, y, strip === 'right' ? LOWER : UPPER, Boolean(first)),
  );
  return g;
}

function arrow(p) {
  // The allEdges head starts the nextAll chain, so it is drawn as nextAll is.
  const allChain = p.kind === 'next-all' || p.vertex === 'all';
  const cls = p.kind === 'head' ? `head-pointer${allChain ? ' all-chain' : ''}` : p.kind;
  const attrs = { class: `pointer ${cls}`, d: p.d, 'marker-end': `url(#memory-${allChain ? 'all' : 'adj'}-arrow)` };
  if (p.kind === 'next-all') attrs['data-next-all'] = '';
  if (p.kind === 'next-adj') attrs['data-next-adj'] = '';
  if (p.kind === 'head') attrs['data-head-pointer'] = p.vertex;
  const record = p.kind === 'head' ? p.to.record : p.from.record;
  attrs['data-record'] = record.i;
  return el('path', attrs);
}

const marker = (id) => el('marker', { id, viewBox: '0 0 10 10', refX: 9, refY: 5, markerWidth: 7, markerHeight: 7, orient: 'auto' },
  el('path', { d: 'M0,0 L10,5 L0,10 z' }));

// Draws the memory view of store into container, or says why it does not;
// returns true when it is drawn.
export function renderMemory(store, total, container) {
  if (store.count > MAX_VERTICES || total > MAX_RECORDS) {
    container.replaceChildren(html('p', { class: 'too-large' },
      `This graph is too large for the memory view, which is drawn for up to ${MAX_VERTICES} vertices ` +
      `and ${MAX_RECORDS} records; the listings above show its chains.`));
    return false;
  }
  const placed = layout(store);
  const ptrs = pointers(store, placed);
  const leaves = new Set(ptrs.filter((p) => p.from).map((p) => `${p.kind} ${keyOf(p.from.record, p.from.second)}`));
  const view = el('svg', { class: 'memory', width: placed.width, height: placed.height,
                          viewBox: `0 0 ${placed.width} ${placed.height}`, role: 'img',
                          'aria-label': 'The records the program holds and their links' },
    el('defs', {}, marker('memory-all-arrow'), marker('memory-adj-arrow')));
  view.append(text(PAD, PAD + 24, 'no chain', 'name'));
  view.append(headCell('all', placed.allHeadX, PAD, 'allEdges', store.allEdges[0], 'left'));
  store.chains.forEach((chain, k) => view.append(headCell(k, PAD, PAD + (k + 1) * PITCH, `adj[${k}]`, chain[0]?.record, 'right')));
  for (const b of placed.boxes) {
    const key = keyOf(b.record, b.second);
    view.append(recordBox(b, { nextAll: leaves.has(`next-all ${key}`), nextAdj: leaves.has(`next-adj ${key}`) }));
  }
  for (const p of ptrs) view.append(arrow(p));
  container.replaceChildren(view);
  return true;
}
