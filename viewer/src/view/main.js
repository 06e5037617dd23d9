// The page's glue: reads a link (from the address or the paste box), lays
// the graph out once, and draws it.
//
// Other parts of the page plug in through `page` (see the end of this file):
//   page.render(step)     draws records i <= step (all when step is left out).
//                         Vertices keep their places from render to render of
//                         the same graph: the layout is made once per graph,
//                         from all its records, and dragged vertices stay put.
//   page.onRender(fn)     fn(view, { graph, step, fresh }) runs after every
//                         render; view is what was drawn ({ directed, count,
//                         records }), fresh is true on a new graph's first render.
//                         For a big graph (over QUICK_LABELS records) the fresh
//                         render's calls wait until its drawing has been painted.
//   page.setStateProvider(fn)
//                         fn(record, step, graph) gives { state, reasons } of a
//                         record at that step (state 'linked', 'partial' or
//                         'refused'); without one every record is 'linked'.
//   page.graph()          the graph shown now (parseQuery's result), or null.
// Elements anywhere on the page that carry data-record="i" take part in the
// highlight (highlight.js) without further wiring.
import { parseQuery, linkFromText, linkQuery, LinkError, cut } from '../model/link.js';
import { startLayout } from '../model/layout.js';
import { describe, extent } from '../model/drawn.js';
import { settle } from './settle.js';
import { drawView, moveView } from './draw.js';
import { makeZoom, makeDrag, makeKeys } from './interact.js';
import { makeHighlight } from './highlight.js';
import { makeTooltip } from './tooltip.js';
import { downloadSvg, downloadPng, copyText } from './export.js';
import { $, html } from './dom.js';
import { plugStore } from './store.js';

const TYPING_PAUSE = 300;     // ms after the last keystroke before a typed link is drawn
const QUICK_LABELS = 600;     // above this many records, labels are placed properly only at rest
const SLOW_REDRAW = 1000;     // and the drawing follows the settling layout only this often (ms)
const MESSAGE_MAX = 300;      // longer messages are cut, with the whole text on hover

const drawing = $('drawing'), viewport = $('viewport');
const layers = { edges: $('edges'), labels: $('labels'), vertices: $('vertices') };

let shown = null;   // { graph, query, address, layout, settler, step, parts, records, byVertex }
let stateOf = null;
const renderHooks = [];

// The view follows the drawing's size until the user zooms, pans or drags.
const zoomer = makeZoom(drawing, viewport, {
  resize() { if (shown && !zoomer.touched() && !shown.dragged) fit(); },
  gesture(on) { highlighter.pause(on); },
});
// (Measuring the drawing's size costs a layout: cheap for small graphs, not for big ones.)
const fit = () => zoomer.fit(shown && extent(shown.parts, shown.layout.nodes), !shown || !quick());

// ---- drawing -----------------------------------------------------------

function makeView(graph, step) {
  const records = graph.records.filter((r) => r.i <= step).map((r) => {
    const s = stateOf ? stateOf(r, step, graph) : null;
    return { ...r, state: s?.state || 'linked', reasons: s?.reasons || [] };
  });
  return { directed: graph.directed, count: graph.count, records };
}

function render(step) {
  if (!shown) return;
  const { graph } = shown;
  const fresh = shown.step === undefined;
  shown.step = step = Math.max(0, Math.min(step ?? graph.records.length, graph.records.length));
  const view = makeView(graph, step);
  const parts = drawView(layers, view, shown.layout.nodes, view.records.length > QUICK_LABELS, shown.parts);
  shown.parts = parts;
  shown.records = new Map(view.records.map((r) => [String(r.i), r]));
  shown.byVertex = new Map();
  for (const d of parts.drawn) {
    for (const v of new Set([d.end, d.kind === 'pair' ? d.b : d.end])) {
      if (!shown.byVertex.has(v)) shown.byVertex.set(v, []);
      shown.byVertex.get(v).push(String(d.r.i));
    }
  }
  listUndrawable(parts.undrawable, view.count);
  summarise(view, parts);
  const tell = () => { if (shown?.parts === parts) for (const fn of renderHooks) fn(view, { graph, step, fresh }); };
  if (fresh && view.records.length > QUICK_LABELS) requestAnimationFrame(() => setTimeout(tell));
  else tell();
}

function listUndrawable(records, count) {
  const range = count ? `outside 0..${count - 1}` : 'outside the graph: it has no vertices';
  $('undrawable').replaceChildren(...records.map((r) => {
    const ends = r.a === r.b ? `vertex ${r.a} is` : `vertices ${r.a} and ${r.b} are`;
    const text = `${r.a},${r.b},${r.w}: ${ends} ${range}`;
    const li = html('li', { 'data-key': r.key, 'data-record': String(r.i), title: text }, cut(text, MESSAGE_MAX));
    return li;
  }));
  $('undrawable-section').hidden = records.length === 0;
}

function summarise(view, parts) {
  const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;
  const stubs = parts.drawn.filter((d) => d.kind === 'stub').length, lost = parts.undrawable.length;
  const notes = [stubs && `${stubs} with an end out of range`, lost && `${lost} not drawable`].filter(Boolean);
  const total = shown.graph.records.length;
  $('summary').textContent = `${view.directed ? 'Directed' : 'Undirected'} graph: ` +
    `${plural(view.count, 'vertex', 'vertices')}, ${plural(view.records.length, 'record', 'records')}` +
    (view.records.length < total ? ` of ${total}` : '') + (notes.length ? ` (${notes.join(', ')})` : '');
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

let redrawPending = 0;
function redrawSoon() {
  if (redrawPending) return;
  redrawPending = requestAnimationFrame(() => {
    redrawPending = 0;
    if (dragging && quick()) moveView(shown.parts, shown.layout.nodes, true, new Set([dragging.vertex]));
    else moved();
  });
}

// ---- showing a link ----------------------------------------------------

function clear() {
  shown?.settler.stop();
  shown = null;
  Object.values(layers).forEach((layer) => layer.replaceChildren());
  $('undrawable').replaceChildren();
  $('undrawable-section').hidden = true;
  for (const fn of renderHooks) fn(null, { graph: null, step: 0, fresh: true });
}

function say(kind, text, full = text) {
  const msg = $('message');
  msg.setAttribute('role', kind === 'pending' ? 'status' : 'alert');
  msg.dataset.kind = kind;
  const shortText = cut(text, MESSAGE_MAX);
  if (msg.hidden || msg.textContent !== shortText) msg.textContent = shortText;   // the same alert is not announced again
  if (full !== shortText) msg.title = full; else msg.removeAttribute('title');
  msg.hidden = false;
}

function quiet() {
  const msg = $('message');
  msg.hidden = true;
  msg.textContent = '';
  msg.removeAttribute('title');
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
    $('summary').textContent = 'Graph viewer: no graph drawn';
    return false;
  }
  clear();
  quiet();
  delete drawing.dataset.settled;
  const layout = startLayout(graph.count, graph.records);
  shown = { graph, query, address, layout, settler: { stop() {}, wake() {} } };
  render();
  fit();
  shown.settler = settle(layout, moved, rested, quick() ? SLOW_REDRAW : 0);
  if (layout.settled) rested();
  return true;
}

const box = $('link');
let typingTimer = 0;

function fromBox(pending = false) {
  clearTimeout(typingTimer);
  const text = box.value;
  if (text.trim() === '') { show(location.search, ''); return; }
  const { address, query } = linkFromText(text);
  // Keep the address in step so a reload shows the same graph; some
  // browsers refuse this on file:// pages, which is harmless.
  if (show(query, address, pending)) {
    try { history.replaceState(null, '', '?' + query); } catch (_) { /* not allowed here */ }
  }
}

// Typing waits for a pause; pasting, dropping, Enter and Show draw at once.
box.addEventListener('input', (event) => {
  const typed = (event.inputType === 'insertText' && (event.data || '').length <= 1) ||
                (event.inputType || '').startsWith('delete');
  clearTimeout(typingTimer);
  if (typed && box.value.trim() !== '') typingTimer = setTimeout(() => fromBox(true), TYPING_PAUSE);
  else fromBox();
});
box.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && !event.shiftKey) { event.preventDefault(); fromBox(); }
});
$('paste').addEventListener('submit', (event) => { event.preventDefault(); fromBox(); });

// ---- moving around -----------------------------------------------------

// Dragging: the vertex follows the pointer and stays where it is dropped.
// In small graphs the simulation runs meanwhile, so the rest settles around
// it; in big ones only the vertex and its records move until the drop.
const node = (v) => shown.layout.nodes[v];
const follows = (n) => !n.lone && !shown.layout.circle;
let dragging = null;
function wake() {
  delete drawing.dataset.settled;
  shown.settler.wake();
}
const moves = {
  node,
  grab(n) {
    n.fx = n.x; n.fy = n.y; n.pinned = true;
    shown.dragged = true;
    dragging = n;
    if (follows(n) && !quick()) { shown.layout.sim.alphaTarget(0.3); wake(); }
  },
  move(n, x, y) {
    n.fx = n.x = x; n.fy = n.y = y;
    if (shown.layout.settled || quick()) redrawSoon();
  },
  drop(n) {
    dragging = null;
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
makeTooltip(drawing, $('tip'), textOf);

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

// ---- plugging in -------------------------------------------------------

export const page = {
  render,
  onRender(fn) { renderHooks.push(fn); },
  setStateProvider(fn) { stateOf = fn; if (shown) render(shown.step); },
  graph: () => shown?.graph || null,
};

plugStore(page);
show(location.search, '');   // after the plug-ins, so the first render has them
