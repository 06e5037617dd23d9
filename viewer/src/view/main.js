// The page's glue: reads a link (from the address or the paste box), lays
// the graph out once, and draws it with the program's store beside it.
//
// What is shown lives in one object, `shown` (null when no graph is drawn):
//   graph     the link's graph (parseQuery's result); query and address its link
//   layout    the vertices' places, made once per graph from all its records,
//             so vertices keep them from step to step; settler runs its steps
//   step      the records drawn are those with i <= step
//   store     the program's store after step (replay's result)
//   parts     what drawView made; records and byVertex index it for the
//             tooltip and the highlight
//   dragged   a vertex has been moved by hand (the view stops following fits)
//   dragging  the layout node held now, or null
//   following the graph grew from the one shown before (console.js)
// render(step) goes from it to the DOM: the drawing, the title, the
// undrawable list and the store panel. For a big graph (over QUICK_LABELS
// records), and for a graph the console's program is adding to (following),
// the first render fills the panel only after its drawing has been painted.
// Elements anywhere on the page that carry data-record="i" take part in the
// highlight (highlight.js) without further wiring.
import { parseQuery, linkFromText, linkQuery, LinkError } from '../model/link.js';
import { startLayout } from '../model/layout.js';
import { growLayout } from '../model/grow-layout.js';
import { programInput } from '../model/program-input.js';
import { describe, extent } from '../model/drawn.js';
import { replay } from '../model/replay.js';
import { settle } from './settle.js';
import { drawView, moveView } from './draw.js';
import { makeZoom, makeDrag, makeKeys } from './interact.js';
import { makeHighlight } from './highlight.js';
import { makeTooltip } from './tooltip.js';
import { downloadSvg, downloadPng, copyText } from './export.js';
import { renderSummary, renderUndrawable } from './summary.js';
import { renderStore, wireStore } from './store.js';
import { say, quiet } from './message.js';
import { wireLinkBox } from './link-box.js';
import { makeVertexFocus, makeEntryFocus } from './roving.js';
import { makeEntryNote } from './entry-note.js';
import { wireTaps } from './touch.js';
import { keepPinnedHeight } from './pinned.js';
import { $ } from './dom.js';
import './program-check.js';
import { wireConsole } from './console.js';

const QUICK_LABELS = 600;     // above this many records, labels are placed properly only at rest
const SLOW_REDRAW = 1000;     // and the drawing follows the settling layout only this often (ms)

const drawing = $('drawing'), viewport = $('viewport');
const layers = { edges: $('edges'), labels: $('labels'), vertices: $('vertices') };

let shown = null;

// The view follows the drawing's size until the user zooms, pans or drags.
const zoomer = makeZoom(drawing, viewport, {
  resize() { if (shown && !zoomer.touched() && !shown.dragged) fit(); },
  gesture(on) { highlighter.pause(on); },
});
// (Measuring the drawing's size costs a layout: cheap for small graphs, not for big ones.)
const fit = () => zoomer.fit(shown && extent(shown.parts, shown.layout.nodes), !shown || !quick());

// ---- from the state to the DOM -------------------------------------------

// The records drawn at a step, each with what became of it in the store.
function viewAt(graph, store) {
  const records = graph.records.slice(0, store.step).map((r) => {
    const { state, reasons } = store.fates[r.i - 1];
    return { ...r, state, reasons };
  });
  return { directed: graph.directed, count: graph.count, records };
}

function render(step) {
  if (!shown) return;
  const { graph } = shown;
  shown.step = step = Math.max(0, Math.min(step ?? graph.records.length, graph.records.length));
  const store = shown.store = replay(graph, step);
  const view = viewAt(graph, store);
  const parts = shown.parts = drawView(layers, view, shown.layout.nodes, view.records.length > QUICK_LABELS, shown.parts);
  shown.records = new Map(view.records.map((r) => [String(r.i), r]));
  shown.byVertex = new Map();
  for (const d of parts.drawn) {
    for (const v of new Set([d.end, d.kind === 'pair' ? d.b : d.end])) {
      if (!shown.byVertex.has(v)) shown.byVertex.set(v, []);
      shown.byVertex.get(v).push(String(d.r.i));
    }
  }
  renderUndrawable(parts.undrawable, view.count);
  renderSummary(view, parts, graph.records.length);
  const fillPanel = () => {
    if (shown?.parts !== parts) return;   // drawn over since
    renderStore(graph, step, store, !shown.stepsSet);
    shown.stepsSet = true;
  };
  if (!shown.stepsSet && (view.records.length > QUICK_LABELS || shown.following)) requestAnimationFrame(() => setTimeout(fillPanel));
  else fillPanel();
  consolePanel.canCarryOn(programInput(graph, step, false));
}

const quick = () => shown.parts.drawn.length > QUICK_LABELS;

function moved() {
  moveView(shown.parts, shown.layout.nodes, quick());
}

function rested() {
  moveView(shown.parts, shown.layout.nodes);
  if (!zoomer.touched() && !shown.dragged) fit();   // the layout grew while settling
  drawing.dataset.settled = 'true';
}

// One redraw on the next frame, however many moves come before it.
let redrawPending = 0;
function redrawSoon() {
  if (redrawPending) return;
  redrawPending = requestAnimationFrame(() => {
    redrawPending = 0;
    if (shown.dragging && quick()) moveView(shown.parts, shown.layout.nodes, true, new Set([shown.dragging.vertex]));
    else moved();
  });
}

// ---- showing a link ----------------------------------------------------

function clear() {
  shown?.settler.stop();
  shown = null;
  Object.values(layers).forEach((layer) => layer.replaceChildren());
  renderUndrawable([], 0);
  renderStore(null);
  consolePanel.canCarryOn(null);
}

// Draws the graph of a query, or explains why it can't. While the user is
// still typing (pending), a bad link leaves the drawing as it is. Returns true when drawn.
function show(query, address, pending = false) {
  if (shown && shown.query === query) { quiet(); return true; }
  let graph;
  try {
    graph = parseQuery(query);
  } catch (err) {
    if (!(err instanceof LinkError)) console.error(err);   // a fault of this page, not of the link
    if (pending) { say('pending', `Not a complete link yet: ${err.message}`); return false; }
    clear();
    say(query.replace(/^\?/, '') === '' ? 'info' : 'error',
        err instanceof LinkError ? err.message : `Could not draw this graph: ${err.message}`, err.full);
    renderSummary(null);
    return false;
  }
  clear();
  quiet();
  delete drawing.dataset.settled;
  const layout = startLayout(graph.count, graph.records);
  shown = { graph, query, address, layout, settler: { stop() {}, wake() {} },
            step: 0, store: null, parts: null, records: null, byVertex: null,
            stepsSet: false, dragged: false, dragging: null, following: false };
  render();
  fit();
  shown.settler = settle(layout, moved, rested, quick() ? SLOW_REDRAW : 0);
  if (layout.settled) rested();
  return true;
}

// Shows the graph of a link the console's program printed, as show() does;
// but when it has the graph shown in it (the same vertices, and the records
// shown as its first ones), the vertices keep their places and only those
// that get their first record now are placed.
function follow(query, address) {
  if (!shown || shown.query === query) return show(query, address);
  let graph;
  try { graph = parseQuery(query); } catch (_) { return show(query, address); }
  const was = shown.graph;
  const carriesOn = graph.directed === was.directed && graph.count === was.count &&
    was.records.every((r, k) => graph.records[k]?.key === r.key);
  if (!carriesOn) return show(query, address);
  quiet();
  growLayout(shown.layout, graph.records);
  Object.assign(shown, { graph, query, address, stepsSet: false, following: true });
  render();
  if (!zoomer.touched() && !shown.dragged) fit();
  return true;
}

// Keeps the address in step with the graph shown, so a reload shows it
// again; some browsers refuse this on file:// pages, which is harmless.
function keepAddress(query, push = false) {
  try { history[push ? 'pushState' : 'replaceState'](null, '', '?' + query); } catch (_) { /* not allowed here */ }
}

wireLinkBox($('link'), $('paste'), (text, pending) => {
  if (text.trim() === '') { show(location.search, ''); return; }
  const link = linkFromText(text);
  if (show(link.query, link.address, pending)) keepAddress(link.query);
});
addEventListener('popstate', () => show(location.search, ''));
wireStore((step) => render(step));

// ---- moving around -----------------------------------------------------

// Dragging: the vertex follows the pointer and stays where it is dropped.
// In small graphs the simulation runs meanwhile, so the rest settles around
// it; in big ones only the vertex and its records move until the drop.
const node = (v) => shown.layout.nodes[v];
const follows = (n) => !n.lone && !shown.layout.circle;
function wake() {
  delete drawing.dataset.settled;
  shown.settler.wake();
}
const moves = {
  node,
  grab(n) {
    n.fx = n.x; n.fy = n.y; n.pinned = true;
    shown.dragged = true;
    shown.dragging = n;
    if (follows(n) && !quick()) { shown.layout.sim.alphaTarget(0.3); wake(); }
  },
  move(n, x, y) {
    n.fx = n.x = x; n.fy = n.y = y;
    if (shown.layout.settled || quick()) redrawSoon();
  },
  drop(n) {
    shown.dragging = null;
    shown.layout.sim.alphaTarget(0);
    cancelAnimationFrame(redrawPending);
    redrawPending = 0;
    if (follows(n) && quick()) { shown.layout.sim.alpha(0.05); wake(); }
    if (shown.layout.settled) rested();
    else moved();
  },
};
makeDrag(layers.vertices, viewport, moves);
makeKeys(drawing, zoomer, { ...moves, fit });
const highlighter = makeHighlight(drawing, (v) => shown?.byVertex.get(v) || []);

function textOf(el) {
  if (!shown) return '';
  if (el.dataset.vertex !== undefined) return el.getAttribute('aria-label');
  const r = shown.records.get(el.dataset.record);
  return r ? describe(r, shown.graph.directed) : '';
}
const tooltip = makeTooltip(drawing, $('tip'), textOf);

// ---- keyboard and touch ------------------------------------------------

// The drawing and each listing are one Tab stop; arrows move inside them.
makeVertexFocus(drawing, () => shown?.layout.nodes, (p) => zoomer.reveal(p));
const entryNote = makeEntryNote($('entry-note'), $('side'));
for (const id of ['adjacency', 'all-edges']) makeEntryFocus($(id), entryNote);
keepPinnedHeight($('steps'));
wireTaps({
  mark: (el) => highlighter.mark(el),
  clear: () => highlighter.clear(),
  show(el, x, y) {
    if (drawing.contains(el)) { entryNote.hide(); tooltip.show(el, x, y); } else { tooltip.hide(); entryNote.show(el); }
  },
  hide() { tooltip.hide(); entryNote.hide(); },
});

// ---- tools -------------------------------------------------------------

function status(text) {
  $('tool-status').textContent = text;
}

function ownAddress() {
  return location.href.split(/[?#]/)[0];
}

$('fit').addEventListener('click', fit);
$('export-svg').addEventListener('click', () => { if (shown) downloadSvg(drawing, textOf); });
$('export-png').addEventListener('click', () => {
  if (shown) downloadPng(drawing).catch((err) => status(`Could not make the PNG: ${err.message}`));
});
$('copy-link').addEventListener('click', async () => {
  if (!shown) return;
  const link = (shown.address || ownAddress()) + linkQuery(shown.graph);
  status(await copyText(link) ? 'Link copied.' : 'Could not copy the link.');
});

const consolePanel = wireConsole({
  follow(query, at) { if (follow(query, at)) keepAddress(query); },
  open(query, at) { if (show(query, at)) keepAddress(query, true); },
  carryOn: () => shown && programInput(shown.graph, shown.step, false),
});

show(location.search, '');
