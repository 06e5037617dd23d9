// The side panel beside the drawing: the store panel (store.js: step
// control, story, listings, memory view), the adjacency matrix, the
// algorithms and the files for other tools, rendered from a page state and
// what changed in it. A new graph of many records, or one the console's
// run grew, fills the panel only after its drawing has been painted, so
// that the picture comes first, and in pieces a frame apart.
import { renderStore } from './store.js';
import { owing } from '../model/page-state.js';

const PANEL_LATER = 600;   // above this many records drawn, a new graph's panel waits for its first paint

// parts: { matrix, algorithms, interchange }, each with render(store, …).
export function makePanel({ matrix, algorithms, interchange }) {
  // A deferred fill: the frame or task it waits for, and what it still owes
  // (page-state.js's owing).
  let waiting = 0, owed = null;
  let latest = null;   // the state rendered last (a deferred fill shows its run)

  // The fill in its pieces, in order: a deferred fill does one a frame, so
  // that no task after the drawing's first paint holds the page for long.
  // The rest (matrix, algorithms, files) is rendered from the store alone.
  const pieces = (state, { change, rest }, store, input, parts, nodes) => [
    () => { renderStore(state, change, store, input); if (owed) owed.change = null; },
    ...(rest ? [
      () => matrix.render(store),
      () => { algorithms.render(store, parts, nodes, latest.run); interchange.render(store); },
    ] : []),
  ];

  // Does the pieces one after each frame painted (a task queued from the
  // frame runs once it is painted).
  function fillLater(todo) {
    waiting = requestAnimationFrame(() => {
      waiting = setTimeout(() => {
        todo.shift()();
        if (todo.length) fillLater(todo); else { waiting = 0; owed = null; }
      });
    });
  }

  return {
    // store: replay's at state's step; input: programInput's for it; parts
    // and nodes: what the picture drew, and where.
    render(state, change, store, input, parts, nodes) {
      latest = state;
      if (change.run) { if (!waiting) algorithms.show(state.run); return; }   // (a fill to come shows it)
      if (waiting) { cancelAnimationFrame(waiting); clearTimeout(waiting); waiting = 0; }
      const due = owing(owed, change);
      owed = null;
      if (!state.graph) {
        renderStore(state, due.change, null, null);
        matrix.render(null);
        algorithms.render(null);
        interchange.render(null);
        return;
      }
      const todo = pieces(state, due, store, input, parts, nodes);
      const later = due.change.graph === 'grown' || (due.change.graph === 'new' && state.step > PANEL_LATER);
      if (!later) { todo.forEach((piece) => piece()); return; }
      owed = due;
      fillLater(todo);
    },
  };
}
