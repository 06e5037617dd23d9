// The memory view: the records the program holds and the pointers between
// them, as it has them after the shown step.
//
//   allEdges ─╮
//   adj[0] ─→ [∕|#1 (0,1:5)|•]──→ [•|#3 (0,2:3)|∕]
//                    ╰─────────────────╯ nextAll (shown on demand)
//
// One row per list head (model/memory-layout.js places everything): a
// record's left field is its nextAll link, its right field its nextAdj
// link, and a slash in a field is a null link. The nextAdj arrows run along
// the rows; the nextAll arrows, which cross them, are drawn faint but for
// the newest record's, and in full for whatever the pointer is on: a record
// (its own arrows), a vertex or a head (its chain), allEdges (every nextAll).
// A refused second record is freed by the program, so it has no box.
//
// The view zooms and pans on its own (drag, Ctrl + wheel or pinch, and the
// buttons beside it); one finger and the plain wheel scroll the page as
// elsewhere. It is one image to assistive technology, named with what it
// holds; the listings above are its text. Costs: a graph's elements are
// made once, when it is first shown (linear in its records); a step then
// adds or takes away only those of the records between the two steps.
import { select } from 'd3-selection';
import { zoom, zoomIdentity, zoomTransform } from 'd3-zoom';
import { replay } from '../model/replay.js';
import { fateText } from '../model/records.js';
import { layout, pointers, allEdgesPointer, H, STRIP, HEAD_W, PAD } from '../model/memory-layout.js';
import { fitTransform, revealTransform } from '../model/frame.js';
import { svg, html } from './dom.js';

export const MEMORY_MAX_VERTICES = 100;   // the view is drawn for graphs up to this size
export const MEMORY_MAX_RECORDS = 300;
const MARGIN = 8;          // around the picture when it is framed (px)
const MAX_FIT = 1.25;      // Fit never blows a small picture up more than this
const MAX_ZOOM = 3;
const VIEW_MAX = 384;      // the view's height: as tall as its rows at scale 1, up to this (px)
const FONT = 11;           // the view's font size (px), as style.css sets it
const READABLE = 5;        // text smaller than this on screen (px) is left out, which also spares its layout

function el(name, attrs, ...children) {
  const node = svg(name, attrs);
  node.append(...children);
  return node;
}

const text = (x, y, s, cls) => el('text', { x, y, class: cls }, s);
const nullSlash = (x, y) => el('path', { class: 'null', d: `M${x + 2},${y + H - 3} L${x + STRIP - 2},${y + 3}` });
const dot = (x, y) => el('circle', { class: 'dot', cx: x, cy: y, r: 2.5 });

// The chains a box is on, for data-chain: allEdges holds every first record.
const chainsOf = (b) => [b.second ? null : 'all', b.chain].filter((c) => c !== null).join(' ');

// A link field at x: a dot where a pointer leaves, a slash when it is null.
// A box or a head keeps its fields ({ el, x, y } by kind: next-all, next-adj
// or head), so a pointer that comes or goes can turn its field into the other.
function setField(holder, kind, linked) {
  const f = holder.fields[kind];
  const now = linked ? dot(f.x + STRIP / 2, f.y + H / 2) : nullSlash(f.x, f.y);
  f.el.replaceWith(now);
  f.el = now;
}
const nullField = (x, y) => ({ el: nullSlash(x, y), x, y });

function recordBox(b) {
  const { x, y, w, record } = b;
  const g = el('g', { class: 'box', 'data-box': '', 'data-record': record.i,
                      'data-key': b.key, 'data-state': b.fate.state, 'data-chain': chainsOf(b) });
  if (b.second) g.setAttribute('data-second', '');
  const about = b.second ? `#${record.i} second record, on vertex ${record.b}'s chain` : fateText(b.fate);
  const fields = { 'next-all': nullField(x, y), 'next-adj': nullField(x + w - STRIP, y) };
  g.append(
    el('title', {}, about),
    el('rect', { x, y, width: w, height: H, rx: 3 }),
    el('path', { class: 'strip', d: `M${x + STRIP},${y} V${y + H} M${x + w - STRIP},${y} V${y + H}` }),
    el('text', { x: x + STRIP + 5, y: y + 15 }, el('tspan', { class: 'number' }, b.number), ` ${b.label}`),
    fields['next-all'].el, fields['next-adj'].el,
  );
  return { el: g, fields };
}

// A head: the name of the pointer and its one field.
function headCell(head) {
  const { x, y, vertex } = head;
  const g = el('g', { class: 'head', 'data-chain': vertex });
  if (vertex === 'all') g.setAttribute('data-all-edges-head', '');
  else g.setAttribute('data-head', vertex);
  const what = vertex === 'all' ? 'allEdges: the newest record, which starts the chain of every record'
    : `adj[${vertex}]: the first record of vertex ${vertex}'s chain (null while it has none)`;
  const fields = { head: nullField(x + HEAD_W - STRIP, y) };
  g.append(
    el('title', {}, what),
    el('rect', { x, y, width: HEAD_W, height: H, rx: 3 }),
    el('path', { class: 'strip', d: `M${x + HEAD_W - STRIP},${y} V${y + H}` }),
    text(x + 6, y + 15, head.label, 'name'),
    fields.head.el,
  );
  return { el: g, fields };
}

function arrow(p) {
  // The allEdges head starts the nextAll chain, so it is drawn as nextAll is.
  const allChain = p.chain === 'all';
  const cls = ['pointer', p.kind === 'head' ? 'head-pointer' : p.kind];
  if (allChain) cls.push('all-chain');
  const attrs = { class: cls.join(' '), d: p.d, 'data-chain': p.chain,
                  'marker-end': `url(#memory-${allChain ? 'all' : 'adj'}-arrow)` };
  if (p.kind === 'next-all') attrs['data-next-all'] = '';
  if (p.kind === 'next-adj') attrs['data-next-adj'] = '';
  if (p.kind === 'head') { attrs['data-head-pointer'] = p.chain; attrs['data-to'] = p.to.key; }
  else attrs['data-from'] = p.from.key;
  return el('path', attrs);
}

// An arrowhead of one size, however thick its line (a lit arrow is thicker).
const marker = (id) => el('marker', { id, viewBox: '0 0 10 10', refX: 9, refY: 5, orient: 'auto',
                                      markerUnits: 'userSpaceOnUse', markerWidth: 7, markerHeight: 7 },
  el('path', { d: 'M0,0 L10,5 L0,10 z' }));

// What the image holds, in a sentence, for its accessible name.
function summary(count, step, boxes) {
  const lengths = new Map();
  for (const b of boxes) if (b.chain !== null) lengths.set(b.chain, (lengths.get(b.chain) || 0) + 1);
  const longest = Math.max(0, ...lengths.values());
  const loose = boxes.filter((b) => b.chain === null).length;
  return `Memory after ${step} of the records typed: allEdges and ${count} adjacency heads, ` +
    `${boxes.length} records held, the longest chain ${longest} long` + (loose ? `, ${loose} on no chain` : '') +
    '. The listings above hold the same, as text.';
}

// The elements that light up with the element under the pointer: for a
// record, the arrows leaving its boxes and the heads (and head pointers)
// that point at it; for a vertex or a head, its chain.
function litBy(target, view) {
  if (target.classList.contains('head')) {
    return view.querySelectorAll(`[data-chain~="${CSS.escape(target.dataset.chain)}"]`);
  }
  if (target.dataset.vertex !== undefined) {
    return view.querySelectorAll(`[data-chain~="${CSS.escape(target.dataset.vertex)}"]`);
  }
  const i = CSS.escape(target.dataset.record), i2 = CSS.escape(`${target.dataset.record}'`);
  return view.querySelectorAll(`[data-from="${i}"], [data-from="${i2}"], [data-to="${i}"], [data-to="${i2}"]`);
}

// Hovering or focusing anything with data-record or data-vertex (anywhere on
// the page) or a head of this view lights its part of the view. The boxes
// of a record are lit by the page's highlight (highlight.js), which marks
// every element with its data-record.
function wireHighlight(view) {
  const TARGET = '[data-record],[data-vertex],#memory .head';
  let current = null, lit = [];
  const clear = () => { for (const e of lit) e.classList.remove('incident'); lit = []; current = null; };
  const enter = (event) => {
    const target = event.target.closest?.(TARGET);
    if (!target || event.buttons || target === current) return;
    clear();
    current = target;
    lit = [...litBy(target, view)];
    for (const e of lit) e.classList.add('incident');
  };
  const leave = (event) => {
    if (event.buttons) return;
    const target = event.target.closest?.(TARGET);
    if (target && target === current && event.relatedTarget?.closest?.(TARGET) !== target) clear();
  };
  document.addEventListener('pointerover', enter);
  document.addEventListener('pointerout', leave);
  document.addEventListener('focusin', enter);
  document.addEventListener('focusout', leave);
  return clear;
}

// Everything the view can show of a graph, built once: steps[s] holds what
// comes with record s (elements, each with its layer, and the fields its
// pointers turn from null to linked: [holder, kind, to]).
function build(store, placed, layers) {
  const steps = Array.from({ length: store.allEdges.length + 1 }, () => ({ parts: [], links: [] }));
  const boxes = new Map(), heads = new Map(placed.heads.map((h) => [h, headCell(h)]));
  for (const b of placed.boxes) {
    const holder = recordBox(b);
    boxes.set(b.key, holder);
    steps[b.record.i].parts.push([layers.boxes, holder.el]);
  }
  for (const p of pointers(store, placed)) {
    // The nextAll arrows go under the boxes they cross, the rows' arrows over them.
    steps[p.since].parts.push([p.chain === 'all' ? layers.under : layers.over, arrow(p)]);
    if (p.kind === 'head') steps[p.since].links.push([heads.get(p.head), 'head', p.to.key]);
    else steps[p.since].links.push([boxes.get(p.from.key), p.kind, null]);
  }
  const loose = placed.boxes.filter((b) => b.chain === null);
  if (loose.length) steps[loose[0].record.i].parts.push([layers.heads, text(placed.noChain.x, placed.noChain.y + 15, 'no chain', 'name')]);
  layers.heads.replaceChildren(...[...heads.values()].map((h) => h.el));
  return { steps, allHead: heads.get(placed.heads[0]) };
}

function link([holder, kind, to], linked) {
  setField(holder, kind, linked);
  if (to && linked) holder.el.setAttribute('data-to', to);
  else if (to) holder.el.removeAttribute('data-to');
}

// The view in container, with its buttons ({ fit, zoomIn, zoomOut }).
// render(graph, step) shows graph's store after step records (graph null:
// nothing), or says why it does not; it returns true when it is drawn.
export function makeMemoryView(container, buttons) {
  const layers = { under: el('g', {}), heads: el('g', {}), boxes: el('g', {}), over: el('g', {}) };
  const picture = el('g', { class: 'picture' }, layers.under, layers.heads, layers.boxes, layers.over);
  const view = el('svg', { class: 'memory', role: 'img' },
    el('defs', {}, marker('memory-all-arrow'), marker('memory-adj-arrow')), picture);
  const tooLarge = html('p', { class: 'too-large' },
    `This graph is too large for the memory view, which is drawn for up to ${MEMORY_MAX_VERTICES} vertices ` +
    `and ${MEMORY_MAX_RECORDS} records; the listings above show its chains.`);
  let shown = null;   // { graph, store, placed, at, built, step, allPointer }
  let W = 0, Hv = 0;  // the view's size, measured when it is framed
  let touched = false;   // has the user zoomed or panned since the last fit?

  const behaviour = zoom()
    .filter((event) => {
      if (event.type === 'wheel') return event.ctrlKey || event.metaKey;
      if (event.type.startsWith('touch')) return event.touches.length >= 2;
      return !event.button && !event.ctrlKey;
    })
    .wheelDelta((event) => -event.deltaY * (event.deltaMode === 1 ? 0.05 : event.deltaMode ? 1 : 0.002) * 3)
    .extent(() => [[0, 0], [W, Hv]])
    .on('zoom', (event) => {
      picture.setAttribute('transform', event.transform.toString());
      view.classList.toggle('far', event.transform.k * FONT < READABLE);
      if (event.sourceEvent) touched = true;
    });
  const sel = select(view).call(behaviour).on('dblclick.zoom', null);
  const put = (t) => sel.call(behaviour.transform, zoomIdentity.translate(t.x, t.y).scale(t.k));

  function fit() {
    if (!shown) return;
    W = view.clientWidth;
    Hv = view.clientHeight;
    const { width, height } = shown.placed;
    const t = fitTransform({ x: 0, y: 0, width, height }, W, Hv, MARGIN, MAX_FIT);
    behaviour.scaleExtent([Math.min(t.k, 1) / 2, MAX_ZOOM]);
    put(t);
    touched = false;
  }
  // Until the user zooms or pans, the view keeps the picture framed as its box changes size
  // (with its rows in other columns when that shows them larger).
  new ResizeObserver(() => {
    if (W === view.clientWidth && Hv === view.clientHeight) return;
    if (shown && !touched) {
      const { graph, store, step } = shown, placed = placeIn(store);
      if (placed.columns !== shown.placed.columns) { lay(graph, store, placed); moveTo(step); }
      fit();
    } else { W = view.clientWidth; Hv = view.clientHeight; }
  }).observe(view);
  // Pans, at the scale the user chose, so the newest record's boxes are in
  // view: both when they fit, else its first record (the one on allEdges).
  function reveal(boxes) {
    const now = zoomTransform(view);
    const around = (bs) => {
      const x0 = Math.min(...bs.map((b) => b.x)), y0 = Math.min(...bs.map((b) => b.y));
      return { x: x0, y: y0, width: Math.max(...bs.map((b) => b.x + b.w)) - x0, height: Math.max(...bs.map((b) => b.y + H)) - y0 };
    };
    let b = around(boxes);
    if (now.k * b.width > W - 2 * MARGIN || now.k * b.height > Hv - 2 * MARGIN) b = around(boxes.slice(0, 1));
    const t = revealTransform(now, b, W, Hv, MARGIN);
    if (t !== now) put(t);
  }

  buttons.fit.addEventListener('click', fit);
  const zoomBy = (k) => { sel.call(behaviour.scaleBy, k); touched = true; };
  buttons.zoomIn.addEventListener('click', () => zoomBy(1.5));
  buttons.zoomOut.addEventListener('click', () => zoomBy(1 / 1.5));
  const clearLit = wireHighlight(view);

  // Adds or takes away what comes with each record between the step shown and step.
  function moveTo(step) {
    const { steps, allHead } = shown.built;
    clearLit();
    for (let s = shown.step + 1; s <= step; s++) {
      for (const [layer, e] of steps[s].parts) layer.append(e);
      for (const l of steps[s].links) link(l, true);
    }
    for (let s = shown.step; s > step; s--) {
      for (const [, e] of steps[s].parts) e.remove();
      for (const l of steps[s].links) link(l, false);
    }
    shown.step = step;
    for (const e of view.querySelectorAll('.newest')) e.classList.remove('newest');
    shown.allPointer?.remove();
    shown.allPointer = null;
    const newest = [String(step), `${step}'`].map((key) => shown.at.get(key)).filter(Boolean);
    if (newest.length) {
      shown.allPointer = arrow(allEdgesPointer(shown.placed, newest[0]));
      layers.under.append(shown.allPointer);
      for (const e of view.querySelectorAll(`[data-key="${step}"], [data-key="${step}'"], [data-from="${step}"], [data-from="${step}'"]`)) {
        e.classList.add('newest');
      }
    }
    link([allHead, 'head', newest[0]?.key], newest.length > 0);
    view.setAttribute('aria-label', summary(shown.store.count, step, shown.placed.boxes.filter((b) => b.record.i <= step)));
    return newest;
  }

  // Lays out and builds the view of graph's store, with its rows in as
  // many columns as show them largest in the view as it is now.
  function placeIn(store) {
    const room = { width: view.clientWidth - 2 * MARGIN, height: view.clientHeight - 2 * MARGIN, maxScale: MAX_FIT };
    return layout(store, room.width > 0 && room.height > 0 ? room : null);
  }
  function lay(graph, store, placed = placeIn(store)) {
    clearLit();
    for (const layer of Object.values(layers)) layer.replaceChildren();
    shown = { graph, store, placed, at: new Map(placed.boxes.map((b) => [b.key, b])), step: 0, allPointer: null };
    shown.built = build(store, placed, layers);
  }

  const disable = (off) => { for (const b of Object.values(buttons)) b.disabled = off; };
  return {
    render(graph, step) {
      if (!graph) { shown = null; container.replaceChildren(); return false; }
      if (graph.count > MEMORY_MAX_VERTICES || graph.records.length > MEMORY_MAX_RECORDS) {
        shown = null;
        container.replaceChildren(tooLarge);
        disable(true);
        return false;
      }
      disable(false);
      const fresh = shown?.graph !== graph;
      if (view.parentNode !== container) container.replaceChildren(view);
      if (fresh) {
        const store = replay(graph);
        view.style.height = `${Math.min(VIEW_MAX, layout(store).height + 2 * MARGIN)}px`;
        lay(graph, store);
      }
      const newest = moveTo(step);
      if (fresh) fit();
      else if (newest.length) reveal(newest);
      return true;
    },
  };
}
