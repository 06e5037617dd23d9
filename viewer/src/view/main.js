// The page's composition root: it makes the page's parts and wires them
// together. The page's state is model/page-state.js's; every event that
// changes it goes through apply(), which renders the new state and what
// changed in it: the picture (picture.js: drawing, labels, title, legend),
// the side panel (panel.js: step control, story, listings, memory, matrix,
// algorithms, exports), the message, the tools, the link box and the
// address. Elements anywhere on the page that carry data-record="i" take
// part in the highlight (highlight.js) without further wiring.
import * as pageState from '../model/page-state.js';
import { linkFromText, linkQuery } from '../model/link.js';
import { programInput } from '../model/program-input.js';
import { storeAt } from '../model/store-at.js';
import { makePicture } from './picture.js';
import { makePanel } from './panel.js';
import { makeZoom, makeDrag, makeKeys } from './interact.js';
import { makeHighlight } from './highlight.js';
import { makeVertexAt } from './near.js';
import { makeTooltip } from './tooltip.js';
import { downloadSvg, downloadPng, copyText, readyExports } from './export.js';
import { wireStore } from './store.js';
import { say, quiet } from './message.js';
import { wireLinkBox } from './link-box.js';
import { makeVertexFocus, makeEntryFocus } from './roving.js';
import { makeEntryNote } from './entry-note.js';
import { wireTaps } from './touch.js';
import { keepPinnedHeight } from './pinned.js';
import { makeToolStatus } from './tool-status.js';
import { keepAddress } from './address.js';
import { $, ownAddress } from './dom.js';
import { wireConsole } from './console.js';
import { makeEnlarge } from './enlarge.js';
import { makeMatrix } from './matrix.js';
import { wireAlgorithms } from './algorithm-panel.js';
import { wireInterchange } from './interchange.js';

const drawing = $('drawing'), viewport = $('viewport');
let state = pageState.EMPTY;
let store = null;   // the store at the state's step (store-at.js: a step's store is cut from the graph's whole replay)

// ---- the parts -----------------------------------------------------------

const zoomer = makeZoom(drawing, viewport, {
  resize: () => picture.resized(),
  // (data-gesture says a zoom or pan is going on: the drawing is redrawn when it ends.)
  gesture(on) { highlighter.pause(on); drawing.toggleAttribute('data-gesture', on); },
  zoomed: () => picture.zoomed(),
});
keepPinnedHeight($('steps'));
const matrix = makeMatrix($('matrix-box'), $('matrix-space'), $('matrix'), $('matrix-note'));
const algorithms = wireAlgorithms(matrix, {
  run: (algorithm, source) => apply(pageState.runAlgorithm(state, algorithm, source)),
  step: (k, last) => apply(pageState.runStep(state, k, last)),
  stop: () => apply(pageState.stopRun(state)),
});
const panel = makePanel({ matrix, algorithms, interchange: wireInterchange() });
const picture = makePicture(drawing, zoomer, {
  moved(nodes) { highlighter.follow(); algorithms.moved(nodes); },
  drawn: () => highlighter.follow(),
  dragged: () => apply(pageState.drag(state)),
  rested: readyExports,   // (the page has nothing else to do)
});
// The view follows the drawing's size and the layout's growth until the user zooms, pans or drags.
picture.following(() => !zoomer.touched() && !state.dragged);

const vertexAt = makeVertexAt(drawing, zoomer, picture.nodes, (v) => picture.parts().vertices[v]);
const highlighter = makeHighlight(drawing, picture.recordsOf, picture.endsOf, picture.looksOf, vertexAt,
  (target) => apply(pageState.select(state, target)));
const tooltip = makeTooltip(drawing, $('tip'), picture.textOf);
const status = makeToolStatus($('tool-status'));

// ---- from the state to the DOM -------------------------------------------

// Takes a rule's result ({ state, change }, page-state.js) and renders it.
function apply({ state: now, change }) {
  const was = state;
  state = now;
  if (now.message) {
    if (now.message.fault) console.error(now.message.fault);
    say(now.message.kind, now.message.text, now.message.full);
  } else if (was.message) quiet();
  if (!change) return;
  if (now.selected !== was.selected) highlighter.show(now.selected);
  if (change.selected) return;   // the highlight alone
  if (!now.graph) store = null;
  else if (!store || change.graph || store.step !== now.step) store = storeAt(now.graph, now.step, store);
  // (First the page's layout for a graph shown or none, style.css: the picture reads the drawing's size.)
  if (change.graph) document.body.classList.toggle('graph-shown', Boolean(now.graph));
  if (change.run) { panel.render(now, change); return; }   // the run asked for: the algorithms panel alone
  picture.render(now, change, store);
  // What a person would type to rebuild the step shown: for the download, and
  // whether the console can carry on from it (the same reason holds for both).
  const input = now.graph && programInput(now.graph, now.step);
  panel.render(now, change, store, input, picture.parts(), picture.nodes());
  if (change.graph) renderTools();
  consolePanel.canCarryOn(input);
}

// The tools that need a graph are disabled while none is shown.
function renderTools() {
  for (const id of ['fit', 'relayout', 'export-svg', 'export-png', 'copy-link', 'enlarge']) $(id).disabled = !state.graph;
  if (!state.graph) consolePanel.canCarryOn(null);   // nothing to carry on from
}

// The link box shows the link of the graph shown, or nothing, whatever showed it.
const boxFollows = () => linkBox.show(pageState.linkOf(state, ownAddress()));

// ---- events ------------------------------------------------------------

const linkBox = wireLinkBox($('link'), $('paste'), (text, pending) => {
  if (text.trim() === '') { apply(pageState.open(state, location.search)); return; }
  const link = linkFromText(text);
  apply(pageState.open(state, link.query, link.address, { pending }));
  if (state.graph && !state.message) keepAddress(state.query);
});
addEventListener('popstate', () => { apply(pageState.open(state, location.search)); boxFollows(); });
wireStore((step) => apply(pageState.stepTo(state, step)));

const consolePanel = wireConsole({
  follow(query, at, reading) {
    apply(pageState.follow(state, query, at, reading));
    keepAddress(state.query, { later: true });
    boxFollows();
  },
  open(query, at, reading) {
    apply(pageState.open(state, query, at, { reading }));
    if (!state.message) { keepAddress(state.query, { push: true }); boxFollows(); }
  },
  read: (reading) => apply(pageState.read(state, reading)),
  // Restart: nothing of the last run stays on screen until the new one prints a link.
  restart() { apply(pageState.clear(state)); keepAddress(''); boxFollows(); },
  carryingOn: () => apply(pageState.carryingOn(state)),   // its records were typed into another run
  carryOn: () => state.graph && programInput(state.graph, state.step, false),
});

// ---- moving around -----------------------------------------------------

makeDrag($('vertices'), viewport, picture.moves);
makeKeys(drawing, zoomer, { ...picture.moves, fit: () => picture.fit() });

// The drawing and each listing are one Tab stop; arrows move inside them.
makeVertexFocus(drawing, picture.nodes, (p) => zoomer.reveal(p));
const entryNote = makeEntryNote($('entry-note'), $('side'));
for (const id of ['adjacency', 'all-edges']) makeEntryFocus($(id), entryNote);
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

$('fit').addEventListener('click', () => picture.fit());
$('relayout').addEventListener('click', () => apply(pageState.relayout(state)));
$('export-svg').addEventListener('click', () => { if (state.graph) downloadSvg(drawing, picture, $('summary').textContent); });
$('export-png').addEventListener('click', () => {
  if (state.graph) downloadPng(drawing, picture, $('summary').textContent).catch((err) => status(`Could not make the PNG: ${err.message}`));
});
$('copy-link').addEventListener('click', async () => {
  if (!state.graph) return;
  // The link of the step shown, as the other exports save it.
  const { graph, step } = state;
  const link = (state.address || ownAddress()) + linkQuery({ ...graph, records: graph.records.slice(0, step) });
  if (await copyText(link)) {
    const total = graph.records.length;
    status(step < total ? `Link copied: the first ${step} of ${total} edges.` : 'Link copied.', true);
  } else status('Could not copy the link.');
});

apply(pageState.open(state, location.search));
boxFollows();
renderTools();
if (!state.graph) consolePanel.focus();   // the way in: typing into the program
makeEnlarge($('enlarge'), $('picture'));
