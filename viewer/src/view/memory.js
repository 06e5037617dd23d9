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
import { fateText } from '../model/records.js';
import { layout, pointers, keyOf, H, STRIP, HEAD_W, PAD, PITCH, UPPER, LOWER } from '../model/memory-layout.js';
import { svg, html } from './dom.js';

export const MEMORY_MAX_VERTICES = 30;   // the view is drawn for graphs up to this size
export const MEMORY_MAX_RECORDS = 60;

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
  if (store.count > MEMORY_MAX_VERTICES || total > MEMORY_MAX_RECORDS) {
    container.replaceChildren(html('p', { class: 'too-large' },
      `This graph is too large for the memory view, which is drawn for up to ${MEMORY_MAX_VERTICES} vertices ` +
      `and ${MEMORY_MAX_RECORDS} records; the listings above show its chains.`));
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
