// The page's glue: reads a link (from the address or the paste box), lays
// the graph out once, and draws it with the program's store beside it.
//
// What is shown lives in one object, `shown` (null when no graph is drawn):
//   graph     the link's graph (parseQuery's result); query and address its link
//   layout    the vertices' places, made once per graph from all its records,
//             so vertices keep them from step to step; settler runs its steps
//   step      the records drawn are those with i <= step
//   store     the program's store after step (replay's result)
//   parts     what drawView made; index() indexes it for the tooltip and
//             the highlight, when first asked (a big graph's step costs less)
//   dragged   a vertex has been moved by hand (the view stops following fits)
//   dragging  the layout node held now, or null
// The weight labels follow the zoom as well as the state (view/labels.js).
// render(step) goes from it to the DOM: the drawing, the title, the
// undrawable list and the store panel, with the record added at the step
// marked "newest" (the legend is made once per graph). For a big graph (over
// QUICK_LABELS records) the first render fills the panel only after its
// drawing has been painted. Elements anywhere on the page that carry
// data-record="i" take part in the highlight (highlight.js) without further
// wiring. following: the graph grew from the one shown before (the console's
// program added to it); its first render, too, fills the panel only after
// its drawing has been painted.
import { parseQuery, linkFromText, linkQuery, LinkError } from '../model/link.js';
import { startLayout } from '../model/layout.js';
import { growLayout } from '../model/grow-layout.js';
import { programInput } from '../model/program-input.js';
import { describe, extent, classify } from '../model/drawn.js';
import { replay } from '../model/replay.js';
import { settle } from './settle.js';
import { drawView, moveView, liftVertex, putBack } from './draw.js';
import { makeLabels } from './labels.js';
import { makeZoom, makeDrag, makeKeys } from './interact.js';
import { makeHighlight } from './highlight.js';
import { makeVertexAt } from './near.js';
import { makeTooltip } from './tooltip.js';
import { downloadSvg, downloadPng, copyText } from './export.js';
import { renderSummary, renderUndrawable } from './summary.js';
import { renderStore, wireStore } from './store.js';
import { renderStory } from './story.js';
import { renderLegend } from './legend.js';
import { markNewest } from './newest.js';
import { say, quiet } from './message.js';
import { wireLinkBox } from './link-box.js';
import { makeVertexFocus, makeEntryFocus } from './roving.js';
import { makeEntryNote } from './entry-note.js';
import { wireTaps } from './touch.js';
import { keepPinnedHeight } from './pinned.js';
import { $, ownAddress } from './dom.js';
import { wireConsole } from './console.js';
import { makeMatrix } from './matrix.js';
import { wireAlgorithms } from './algorithm-panel.js';
import { wireInterchange } from './interchange.js';

const QUICK_LABELS = 600;     // above this many records, a dragged vertex's labels are placed only at the drop
const SLOW_REDRAW = 1000;     // and the drawing follows the settling layout only this often (ms)

const drawing = $('drawing'), viewport = $('viewport');
const layers = { edges: $('edges'), labels: $('labels'), vertices: $('vertices') };
const labels = makeLabels(layers.labels, $('highlight'), $('labels-note'), [layers.vertices, $('highlight-ends')]);
// The matrix beside the listings, and the algorithms run on the lists (both follow the panel).
const matrix = makeMatrix($('matrix-box'), $('matrix-space'), $('matrix'), $('matrix-note'));
const algorithms = wireAlgorithms(matrix);
const interchange = wireInterchange();   // the files for other tools

let shown = null;

// The view follows the drawing's size until the user zooms, pans or drags.
const zoomer = makeZoom(drawing, viewport, {
  resize() {
    if (!shown) return;
    if (!zoomer.touched() && !shown.dragged) fit();
    else relabel();   // for the part now in view
  },
  // (data-gesture says a zoom or pan is going on: the drawing is redrawn when it ends.)
  gesture(on) { highlighter.pause(on); drawing.toggleAttribute('data-gesture', on); },
  zoomed() { if (shown?.parts) relabel(); },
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
  return { directed: graph.directed, count: graph.count, records, listed: store.chains.map((chain) => chain.length) };
}

function render(step) {
  if (!shown) return;
  const { graph } = shown;
  shown.step = step = Math.max(0, Math.min(step ?? graph.records.length, graph.records.length));
  const store = shown.store = replay(graph, step);
  const view = viewAt(graph, store);
  const first = !shown.parts;
  // The texts around the drawing come first: the first time, they settle
  // the drawing's size, which is read before its elements are made (reading
  // it after would cost a layout of them all, and a second fit after the
  // first paint a restyle of them all).
  const sorted = classify(view);
  renderUndrawable(sorted.undrawable, view.count);
  renderSummary(view, sorted, graph.records.length);
  if (first) {
    // Made once per graph, from the store after its last record (the first render's).
    renderLegend(store.fates, sorted.drawn.filter((d) => d.kind === 'stub').length);
    renderTools();
    zoomer.measure();
  }
  const parts = shown.parts = drawView(layers, view, shown.layout.nodes, shown.parts, sorted);
  if (!first) { relabel(); highlighter.follow(); }   // the first time, show() fits the view, which places them
  markNewest(drawing, step);
  shown.index = null;
  // What a person would type to rebuild the step shown: for the download, and
  // whether the console can carry on from it (the same reason holds for both).
  const input = programInput(graph, step);
  const fillPanel = () => {
    if (shown?.parts !== parts) return;   // drawn over since
    renderStore(graph, step, store, !shown.stepsSet, input, { reading: shown.reading, latest: step === graph.records.length });
    matrix.render(store);
    algorithms.render(store, parts, shown.layout.nodes);
    interchange.render(store);
    shown.stepsSet = true;
  };
  if (!shown.stepsSet && (view.records.length > QUICK_LABELS || shown.following)) requestAnimationFrame(() => setTimeout(fillPanel));
  else fillPanel();
  consolePanel.canCarryOn(input);
}

const quick = () => shown.parts.drawn.length > QUICK_LABELS;

// { records, byVertex }: the records drawn by number, and each vertex's
// record numbers, made once per state when first asked.
function index() {
  if (shown.index) return shown.index;
  const records = new Map(shown.parts.view.records.map((r) => [String(r.i), r])), byVertex = new Map();
  const add = (v, i) => { const list = byVertex.get(v); if (list) list.push(i); else byVertex.set(v, [i]); };
  for (const d of shown.parts.drawn) {
    add(d.end, String(d.r.i));
    if (d.kind === 'pair') add(d.b, String(d.r.i));
  }
  return (shown.index = { records, byVertex });
}

// The labels for the state and zoom shown; moving: see labels.update.
function relabel(moving = null) {
  labels.update(shown.parts, shown.layout.nodes, zoomer.transform(), zoomer.size(), moving);
}

// (The highlight's copies follow whatever moved, or is no longer drawn.)
function moved() {
  moveView(shown.parts, shown.layout.nodes);
  relabel();
  highlighter.follow();
  algorithms.moved(shown.layout.nodes);
}

function rested() {
  moved();
  if (!zoomer.touched() && !shown.dragged) fit();   // the layout grew while settling
  drawing.dataset.settled = 'true';
}

// One redraw on the next frame, however many moves come before it.
let redrawPending = 0;
function redrawSoon() {
  if (redrawPending) return;
  redrawPending = requestAnimationFrame(() => {
    redrawPending = 0;
    if (!shown.dragging) { moved(); return; }
    moveView(shown.parts, shown.layout.nodes, new Set([shown.dragging.vertex]));
    relabel(quick() ? shown.dragging.vertex : null);
    highlighter.follow();
  });
}

// ---- showing a link ----------------------------------------------------

function clear() {
  shown?.settler.stop();
  shown = null;
  Object.values(layers).forEach((layer) => layer.replaceChildren());
  labels.clear();
  highlighter.clear();
  renderUndrawable([], 0);
  renderStore(null);
  matrix.render(null);
  algorithms.render(null);
  interchange.render(null);
  renderLegend([], 0);
  renderTools();
}

// Draws the graph of a query, or explains why it can't. A bad link leaves
// the graph drawn as it is; while the user may still be typing (pending) it
// gets a quiet status rather than an alert. Returns true when drawn.
// reading: what the console's run made of the input it printed the link
// for (model/reading.js), told by the story.
function show(query, address, pending = false, reading = null) {
  if (shown && shown.query === query) {
    quiet();
    if (reading) { shown.reading = reading; tell(); }
    return true;
  }
  let graph;
  try {
    graph = parseQuery(query);
  } catch (err) {
    if (!(err instanceof LinkError)) console.error(err);   // a fault of this page, not of the link
    if (pending) { say('pending', `Not a complete link yet: ${err.message}`); return false; }
    const empty = query.replace(/^\?/, '') === '';
    // A graph already drawn stays as it is (with its dragged vertices), the error beside it.
    if (shown && empty) { quiet(); return false; }
    say(empty ? 'info' : 'error', err instanceof LinkError ? err.message : `Could not draw this graph: ${err.message}`, err.full);
    if (!shown) renderSummary(null);
    return false;
  }
  clear();
  quiet();
  delete drawing.dataset.settled;
  const layout = startLayout(graph.count, graph.records);
  shown = { graph, query, address, layout, settler: { stop() {} },
            step: 0, store: null, parts: null, index: null,
            stepsSet: false, dragged: false, dragging: null, following: false, reading };
  render();
  fit();
  follow();
  return true;
}

// Runs the settling of the layout shown, the drawing following it.
function follow() {
  shown.settler = settle(shown.layout, moved, rested, quick() ? SLOW_REDRAW : 0);
  if (shown.layout.settled) rested();
}

// Shows the graph of a link the console's program printed, as show() does;
// but when it has the graph shown in it (the same vertices, and the records
// shown as its first ones), the vertices keep their places and only those
// that get their first record now are placed.
function followProgram(query, address, reading) {
  if (!shown || shown.query === query) return show(query, address, false, reading);
  let graph;
  try { graph = parseQuery(query); } catch (_) { return show(query, address, false, reading); }
  const was = shown.graph;
  const carriesOn = graph.directed === was.directed && graph.count === was.count &&
    was.records.every((r, k) => graph.records[k]?.key === r.key);
  if (!carriesOn) return show(query, address, false, reading);
  quiet();
  growLayout(shown.layout, graph.records);
  Object.assign(shown, { graph, query, address, stepsSet: false, following: true, reading });
  render();
  renderLegend(shown.store.fates, shown.parts.drawn.filter((d) => d.kind === 'stub').length);
  if (!zoomer.touched() && !shown.dragged) fit();
  return true;
}

// Keeps the address in step with the graph shown, so a reload shows it
// again; some browsers refuse this on file:// pages, which is harmless.
function keepAddress(query, push = false) {
  try { history[push ? 'pushState' : 'replaceState'](null, '', query ? '?' + query : location.pathname); } catch (_) { /* not allowed here */ }
}

// The story again, for what the console's run has read since (the rest of the panel stays).
function tell() {
  if (shown?.stepsSet) renderStory(shown.store, $('step-story'), shown.reading, shown.step === shown.graph.records.length);
}

// The link box shows the link of the graph shown, or nothing, whatever showed it.
const boxFollows = () => linkBox.show(shown ? `${shown.address || ownAddress()}?${shown.query.replace(/^\?/, '')}` : '');
const linkBox = wireLinkBox($('link'), $('paste'), (text, pending) => {
  if (text.trim() === '') { show(location.search, ''); return; }
  const link = linkFromText(text);
  if (show(link.query, link.address, pending)) keepAddress(link.query);
});
addEventListener('popstate', () => { show(location.search, ''); boxFollows(); });
wireStore((step) => render(step));

// ---- moving around -----------------------------------------------------

// Dragging: the vertex follows the pointer and stays where it is dropped;
// the others stay where they are (Re-layout settles them all anew). In big
// graphs the labels of its records are left out until the drop.
const node = (v) => shown.layout.nodes[v];
const moves = {
  node,
  grab(n) {
    n.fx = n.x; n.fy = n.y; n.pinned = true;
    shown.dragged = true;
    shown.dragging = n;
  },
  // (a pointer's drag: its moves redraw only the vertex's own drawing, draw.js)
  lift: (n) => liftVertex(shown.parts, n.vertex),
  move(n, x, y) {
    n.fx = n.x = x; n.fy = n.y = y;
    redrawSoon();
  },
  drop() {
    shown.dragging = null;
    putBack(shown.parts);
    cancelAnimationFrame(redrawPending);
    redrawPending = 0;
    moved();
  },
};

// Lets every vertex go and lays the graph out afresh, from a start of its
// own each time (the next seed); opening the link again gives the first picture.
function relayout() {
  if (!shown) return;
  shown.settler.stop();
  delete drawing.dataset.settled;
  shown.layout = startLayout(shown.graph.count, shown.graph.records, shown.layout.seed + 1);
  shown.dragged = false;
  moved();
  fit();
  follow();
}
makeDrag(layers.vertices, viewport, moves);
makeKeys(drawing, zoomer, { ...moves, fit });
const vertexAt = makeVertexAt(drawing, zoomer, () => shown?.parts && shown.layout.nodes, (v) => shown.parts.vertices[v]);
const highlighter = makeHighlight(drawing, (v) => (shown && index().byVertex.get(v)) || [], (id) => {
  const r = shown && index().records.get(id);
  return r ? [r.a, r.b] : [];
}, (v) => [shown?.parts.vertices[v], shown?.parts.ids?.[v]].filter(Boolean), vertexAt);

function textOf(el) {
  if (!shown) return '';
  if (el.dataset.vertex !== undefined) return el.getAttribute('aria-label');
  const r = index().records.get(el.dataset.record);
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
  vertexAt,
});

// ---- tools -------------------------------------------------------------

// The tools that need a graph are disabled while none is shown.
function renderTools() {
  for (const id of ['fit', 'relayout', 'export-svg', 'export-png', 'copy-link']) $(id).disabled = !shown;
  if (!shown) consolePanel.canCarryOn(null);   // nothing to carry on from
}

// A note beside the tools; with fade, it fades out after a moment.
const NOTE_MS = 2500, FADE_MS = 1000;
let noteTimer = 0;
function status(text, fade = false) {
  const note = $('tool-status');
  clearTimeout(noteTimer);
  note.textContent = text;
  note.classList.remove('fading');
  if (!fade) return;
  noteTimer = setTimeout(() => {
    note.classList.add('fading');
    noteTimer = setTimeout(() => { note.textContent = ''; note.classList.remove('fading'); }, FADE_MS);
  }, NOTE_MS);
}

$('fit').addEventListener('click', fit);
$('relayout').addEventListener('click', relayout);
$('export-svg').addEventListener('click', () => { if (shown) downloadSvg(drawing, textOf, $('summary').textContent); });
$('export-png').addEventListener('click', () => {
  if (shown) downloadPng(drawing, $('summary').textContent).catch((err) => status(`Could not make the PNG: ${err.message}`));
});
$('copy-link').addEventListener('click', async () => {
  if (!shown) return;
  // The link of the step shown, as the other exports save it.
  const link = (shown.address || ownAddress()) + linkQuery({ ...shown.graph, records: shown.graph.records.slice(0, shown.step) });
  if (await copyText(link)) {
    const total = shown.graph.records.length;
    status(shown.step < total ? `Link copied: the first ${shown.step} of ${total} edges.` : 'Link copied.', true);
  } else status('Could not copy the link.');
});

const consolePanel = wireConsole({
  follow(query, at, reading) { if (followProgram(query, at, reading)) { keepAddress(query); boxFollows(); } },
  open(query, at, reading) { if (show(query, at, false, reading)) { keepAddress(query, true); boxFollows(); } },
  read(reading) { if (shown && shown.reading === reading) tell(); },
  // Restart: nothing of the last run stays on screen until the new one prints a link.
  restart() { clear(); quiet(); renderSummary(null); keepAddress(''); boxFollows(); },
  carryingOn() { if (shown) { shown.reading = null; tell(); } },   // its records were typed into another run
  carryOn: () => shown && programInput(shown.graph, shown.step, false),
});

show(location.search, '');
boxFollows();
renderTools();
