// The page's state: which graph is shown and how, and the rules that turn
// what happens on the page (a link pasted, a line the console's program
// printed, a step picked, Restart, Re-layout, a drag) into the next state.
// Pure: no DOM. The view (view/main.js and what it wires) renders a state
// and what changed in it; it keeps no state of its own but what it drew.
//
// A state is a frozen object:
//   graph     the graph shown (link.js parseQuery's result), or null
//   query     its link's query ('u&w&graph=…', no '?'); address the page the
//             link named ('' for this page)
//   step      the records drawn are those with i <= step (0 to records.length)
//   seed      the layout's seed: the same link gives the same picture,
//             Re-layout takes the next seed
//   reading   what the console's run made of the input it printed the link
//             for (model/reading.js), told by the story; or null
//   dragged   a vertex has been moved by hand: the view stops following fits
//   message   { kind: 'info' | 'error' | 'pending', text, full, fault } for
//             the status under the link box (fault: the page's own error
//             behind it, if any), or null
//   selected  what the pointer, the focus or a tap is on, which the page
//             highlights: { record: 'i' } (record #i) or { vertex: v }, or
//             null. It goes with the graph, and a record's with a step
//             that no longer draws it.
//   run       the algorithm run asked for, once there is one: { algorithm,
//             source, at, end }, source its start vertex (NaN: none given),
//             at the run's step shown, end whether that is its last; or
//             null. It stays through steps of the build and records the
//             console adds, and goes with the graph. The run itself is made
//             from the store shown (model/algorithms/) by the view, which
//             shows it at its last step again where end holds.
//
// Every rule returns { state, change }. change says what the view must
// redo, and is null when nothing it shows changed:
//   graph     'new' (another graph: everything is drawn afresh), 'grown'
//             (the graph shown with records added after its last one: the
//             vertices keep their places), 'cleared' (nothing shown), or
//             null (the same graph)
//   from      the step shown before (for 'grown', the old last step)
//   layout    true when the vertices are to be laid out afresh
//   told      true when only the story has more to tell
//   run       true when only the algorithm run changed
//   selected  true when only the selection changed
import { parseQuery, LinkError } from './link.js';

export const EMPTY = Object.freeze({
  graph: null, query: '', address: '', step: 0, seed: 0, reading: null, dragged: false, message: null, selected: null, run: null,
});

const next = (state, fields) => Object.freeze({ ...state, ...fields });
const unchanged = (state) => ({ state, change: null });
const cleanQuery = (query) => query.replace(/^\?/, '');

// One change for two that come one after the other (a view that skipped
// rendering the first renders both at once).
export function combine(first, then) {
  if (!first) return then;
  if (!then) return first;
  const graph = [first.graph, then.graph].includes('cleared') ? then.graph
    : first.graph === 'new' || then.graph === 'new' ? 'new' : first.graph || then.graph;
  return {
    graph, from: first.from, layout: !!(first.layout || then.layout),
    told: !!(first.told && then.told), run: !!(first.run && then.run),
  };
}

// What the side panel owes after change, when it still owed owed: the
// change its store panel has yet to show (null for none) and whether the
// rest of the panel (matrix, algorithms, files) is still to be rendered,
// { change, rest }. A panel filled in pieces owes what it has not yet done
// of an earlier change along with the next (view/panel.js).
export function owing(owed, change) {
  const rest = !change.told || Boolean(owed?.rest);
  return { change: owed ? combine(owed.change, change) : change, rest };
}

// A link's query shown: a new graph, or why not. A bad link leaves the
// graph shown as it is; pending (the user may still be typing it) makes
// the message quiet. The same query again only takes reading.
export function open(state, query, address = '', { pending = false, reading = null } = {}) {
  query = cleanQuery(query);
  if (state.graph && state.query === query) {
    if (!reading) return { state: next(state, { message: null }), change: null };
    return { state: next(state, { reading, message: null }), change: { graph: null, from: state.step, told: true } };
  }
  let graph;
  try {
    graph = parseQuery(query);
  } catch (err) {
    // (A fault of this page, not of the link, is told as such, and kept for the console.)
    if (!(err instanceof LinkError)) return { state: next(state, { message: { kind: 'error', text: `Could not draw this graph: ${err.message}`, fault: err } }), change: null };
    if (pending) return { state: next(state, { message: { kind: 'pending', text: `Not a complete link yet: ${err.message}`, full: err.full } }), change: null };
    // A graph already shown stays (with its dragged vertices); an empty link says nothing over it.
    if (query === '' && state.graph) return { state: next(state, { message: null }), change: null };
    return { state: next(state, { message: { kind: query === '' ? 'info' : 'error', text: err.message, full: err.full } }), change: null };
  }
  return {
    state: next(EMPTY, { graph, query, address, step: graph.records.length, reading }),
    change: { graph: 'new', from: 0, layout: true },
  };
}

// Whether graph is the graph shown with records added after its last one
// (the same vertices, and its first records those shown).
export function carriesOn(graph, was) {
  return !!was && graph.directed === was.directed && graph.count === was.count &&
    graph.records.length >= was.records.length && was.records.every((r, k) => graph.records[k].key === r.key);
}

// A link the console's program printed: as open, but when its graph carries
// on from the one shown, the vertices keep their places and the step goes
// to its last record.
export function follow(state, query, address = '', reading = null) {
  query = cleanQuery(query);
  if (!state.graph || state.query === query) return open(state, query, address, { reading });
  let graph;
  try { graph = parseQuery(query); } catch (_) { return open(state, query, address, { reading }); }
  if (!carriesOn(graph, state.graph)) return open(state, query, address, { reading });
  return {
    state: next(state, { graph, query, address, step: graph.records.length, reading, message: null }),
    change: { graph: 'grown', from: state.step },
  };
}

// The step picked (clamped to the graph's records).
export function stepTo(state, step) {
  if (!state.graph) return unchanged(state);
  const total = state.graph.records.length;
  step = Math.max(0, Math.min(Number.isFinite(step) ? Math.trunc(step) : total, total));
  if (step === state.step) return unchanged(state);
  const { selected } = state, undrawn = selected?.record !== undefined && Number(selected.record) > step;
  return { state: next(state, { step, selected: undrawn ? null : selected }), change: { graph: null, from: state.step } };
}

// The console's run has read more of its input since it printed the link shown.
export function read(state, reading) {
  if (!state.graph || state.reading !== reading) return unchanged(state);
  return { state, change: { graph: null, from: state.step, told: true } };
}

// The records shown were typed into another run: the story no longer tells what this one read.
export function carryingOn(state) {
  if (!state.graph) return unchanged(state);
  return { state: next(state, { reading: null }), change: { graph: null, from: state.step, told: true } };
}

// Restart, or a graph no longer shown: nothing, until the next link.
export function clear(state) {
  if (!state.graph && !state.message) return unchanged(state);
  return { state: EMPTY, change: { graph: 'cleared', from: 0 } };
}

// Re-layout: every vertex let go, laid out afresh from the next seed.
export function relayout(state) {
  if (!state.graph) return unchanged(state);
  return { state: next(state, { seed: state.seed + 1, dragged: false }), change: { graph: null, from: state.step, layout: true } };
}

// A vertex moved by hand.
export function drag(state) {
  return state.graph && !state.dragged ? { state: next(state, { dragged: true }), change: null } : unchanged(state);
}

// ---- the selection ----------------------------------------------------------

const sameTarget = (a, b) => (a ? !!b && a.record === b.record && a.vertex === b.vertex : !b);

// The pointer, the focus or a tap on target ({ record: 'i' } or
// { vertex: v }), or on nothing (null).
export function select(state, target) {
  if ((target && !state.graph) || sameTarget(state.selected, target)) return unchanged(state);
  const selected = target && Object.freeze(target.record !== undefined ? { record: String(target.record) } : { vertex: target.vertex });
  return { state: next(state, { selected }), change: { graph: null, from: state.step, selected: true } };
}

// ---- the algorithm run ----------------------------------------------------

const runChange = (state, run) => ({ state: next(state, { run }), change: { graph: null, from: state.step, run: true } });

// Run algorithm from source (NaN: none) on the store shown: its first step.
export function runAlgorithm(state, algorithm, source = NaN) {
  if (!state.graph) return unchanged(state);
  return runChange(state, Object.freeze({ algorithm, source, at: 0, end: false }));
}

// Step k of the run shown, whose last step is last (k clamped to 0..last).
export function runStep(state, k, last) {
  const { run } = state;
  if (!run) return unchanged(state);
  const at = Math.max(0, Math.min(Number.isFinite(k) ? Math.trunc(k) : last, last));
  if (at === run.at && (at === last) === run.end) return unchanged(state);
  return runChange(state, Object.freeze({ ...run, at, end: at === last }));
}

// The run cleared (or the refusal of one forgotten).
export const stopRun = (state) => (state.run ? runChange(state, null) : unchanged(state));

// The link of the graph shown, as the link box shows it (own: this page's address).
export const linkOf = (state, own) => (state.graph ? `${state.address || own}?${state.query}` : '');
