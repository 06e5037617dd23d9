// The memory view: the records the program holds and the pointers between
// them, as it has them after the shown step.
//
//   allEdges ─╮
//   adj[0] ─→ [∕|#1 (0,1:5)|•]──→ [•|#3 (0,2:3)|∕]
//                    ╰─────────────────╯ nextAll (shown on demand)
//
// One row per list head (model/memory-layout.js places everything, and
// memory-elements.js makes it): a record's left field is its nextAll link,
// its right field its nextAdj link, and a slash in a field is a null link.
// The nextAdj arrows run along the rows; the nextAll arrows, which cross
// them, are drawn faint but for the newest record's, and in full for
// whatever the pointer or the focus is on (memory-light.js). A refused
// second record is freed by the program, so it has no box.
//
// The view zooms and pans on its own, its heads staying in view
// (memory-zoom.js). It is one Tab stop, named with what it holds
// (model/memory-summary.js), whose keys go from record to record
// (memory-keys.js); the listings above are its text. Costs: a graph's
// elements are made once, when it is first shown (linear in its records);
// a step then adds or takes away only those of the records between the two
// steps. A record typed makes only its own boxes and pointers, and the zoom
// the user chose stays: where the boxes shown keep their places
// (model/memory-growth.js) nothing else changes; where rows grown push
// others down or along, what is built is moved in place (linear in the
// records, but no element is made again); where the rows go into another
// number of columns, the view is built afresh.
import { storeAt } from '../model/store-at.js';
import { layout, allEdgesPointer } from '../model/memory-layout.js';
import { keepsPlaces } from '../model/memory-growth.js';
import { carriesOn } from '../model/page-state.js';
import { memorySummary } from '../model/memory-summary.js';
import { el, arrow, marker, build, grow, link } from './memory-elements.js';
import { wireLight } from './memory-light.js';
import { makeMemoryZoom, MARGIN, MAX_FIT } from './memory-zoom.js';
import { wireMemoryKeys } from './memory-keys.js';
import { html } from './dom.js';

export const MEMORY_MAX_VERTICES = 100;   // the view is drawn for graphs up to this size
export const MEMORY_MAX_RECORDS = 300;
const VIEW_MAX = 384;        // the view's height: as tall as its rows at scale 1, up to this (px),
const GROW_SHARE = 0.75;     // or this share of the window where its text would be too small at Fit (heightFor)
const FONT_PX = 11, READ_PX = 8;   // the view's font size, as style.css sets it, and the least readable on screen

// The view in container, with its buttons ({ fit, zoomIn, zoomOut }).
// render(graph, step, grown) shows graph's store after step records (graph
// null: nothing), or says why it does not; it returns true when it is
// drawn. grown says that graph is the one shown with records typed since
// (model/page-state.js).
export function makeMemoryView(container, buttons) {
  const layers = { under: el('g', {}), boxes: el('g', {}), over: el('g', {}), heads: el('g', { class: 'heads' }) };
  const picture = el('g', { class: 'picture' }, layers.under, layers.boxes, layers.over);
  const view = el('svg', { class: 'memory', role: 'group', tabindex: '0' },
    el('defs', {}, marker('memory-all-arrow'), marker('memory-adj-arrow')), picture, layers.heads);
  const tooLarge = html('p', { class: 'too-large' },
    `This graph is too large for the memory view, which is drawn for up to ${MEMORY_MAX_VERTICES} vertices ` +
    `and ${MEMORY_MAX_RECORDS} records; the listings above show its chains.`);
  let shown = null;   // { graph, store, placed, at, built, step, allPointer }

  const zoomer = makeMemoryZoom(view, picture, () => shown?.built.columns || [], () => shown?.placed);
  // Until the user zooms or pans, the view keeps the picture framed as its box changes size
  // (with its rows in other columns when that shows them larger).
  new ResizeObserver(() => {
    if (!zoomer.resized()) return;
    if (shown && !zoomer.touched()) {
      const { graph, store, step } = shown, placed = placeIn(store);
      if (placed.columns !== shown.placed.columns) { lay(graph, store, placed); moveTo(step); }
      zoomer.fit();
    } else zoomer.measure();
  }).observe(view);

  buttons.fit.addEventListener('click', () => zoomer.fit());
  buttons.zoomIn.addEventListener('click', () => zoomer.zoomBy(1.5));
  buttons.zoomOut.addEventListener('click', () => zoomer.zoomBy(1 / 1.5));
  const clearLit = wireLight(view);
  const held = () => (shown ? shown.placed.boxes.filter((b) => b.record.i <= shown.step) : []);
  wireMemoryKeys(view, held, () => (shown?.step ? String(shown.step) : null), (box) => zoomer.reveal([box]));

  // Adds or takes away what comes with each record between the step shown and step.
  function moveTo(step) {
    const { steps, allHead } = shown.built;
    const focused = view.contains(document.activeElement) && document.activeElement !== view;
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
    if (focused && !view.contains(document.activeElement)) view.focus({ preventScroll: true });   // its box is gone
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
    view.setAttribute('aria-label', memorySummary(shown.store.count, step, held()));
    return newest;
  }

  // The view's height for store: as tall as its rows at scale 1, up to
  // VIEW_MAX; taller, up to GROW_SHARE of the window, when that would
  // leave its text under READ_PX at Fit (an undirected graph's many boxes).
  function heightFor(store) {
    const full = layout(store).height + 2 * MARGIN, width = view.clientWidth - 2 * MARGIN;
    if (full <= VIEW_MAX || width <= 0) return Math.min(VIEW_MAX, full);
    const fitted = (h) => {
      const placed = layout(store, { width, height: h - 2 * MARGIN, maxScale: MAX_FIT });
      return Math.min(MAX_FIT, width / placed.width, (h - 2 * MARGIN) / placed.height);
    };
    if (fitted(VIEW_MAX) * FONT_PX >= READ_PX) return VIEW_MAX;
    return Math.min(full, Math.max(VIEW_MAX, GROW_SHARE * innerHeight));
  }

  // Lays out and builds the view of graph's store, with its rows in as
  // many columns as show them largest in the view as it is now.
  function placeIn(store) {
    const room = { width: view.clientWidth - 2 * MARGIN, height: view.clientHeight - 2 * MARGIN, maxScale: MAX_FIT };
    return layout(store, room.width > 0 && room.height > 0 ? room : null);
  }
  const atOf = (placed) => new Map(placed.boxes.map((b) => [b.key, b]));
  function lay(graph, store, placed = placeIn(store)) {
    clearLit();
    for (const layer of Object.values(layers)) layer.replaceChildren();
    shown = { graph, store, placed, at: atOf(placed), step: 0, allPointer: null };
    shown.built = build(store, placed, layers);
    zoomer.again();
  }
  // Keeps what is built for the graph shown and adds the records graph has
  // after its last one, moving what is built in place where the boxes do
  // not keep their places; says whether it could (not when the rows go
  // into another number of columns).
  function extend(graph, store) {
    const placed = placeIn(store), kept = keepsPlaces(shown.placed, placed);
    if (!kept && placed.columns !== shown.placed.columns) return false;
    grow(shown.built, store, placed, layers, shown.graph.records.length, !kept);
    Object.assign(shown, { graph, store, placed, at: atOf(placed) });
    zoomer.again();
    return true;
  }

  const disable = (off) => { for (const b of Object.values(buttons)) b.disabled = off; };
  return {
    render(graph, step, grown = false) {
      if (!graph) { shown = null; container.replaceChildren(); return false; }
      if (graph.count > MEMORY_MAX_VERTICES || graph.records.length > MEMORY_MAX_RECORDS) {
        shown = null;
        container.replaceChildren(tooLarge);
        disable(true);
        return false;
      }
      disable(false);
      const fresh = shown?.graph !== graph;
      grown = fresh && grown && !!shown && carriesOn(graph, shown.graph);
      // A user who zoomed in on a part keeps it as records are typed, even where the view is built afresh.
      const keepZoom = grown && zoomer.touched();
      if (view.parentNode !== container) container.replaceChildren(view);
      if (fresh) {
        const store = storeAt(graph);   // (the graph's whole replay, made once for the page)
        view.style.height = `${heightFor(store)}px`;
        zoomer.measure();   // (now, as the layout reads the size anyway: after the elements change it would lay them out at once)
        if (!(grown && extend(graph, store))) lay(graph, store);
      }
      const newest = moveTo(step);
      if (fresh && !keepZoom) zoomer.fit(true);
      else if (newest.length) zoomer.reveal(newest);
      return true;
    },
  };
}
