// The side panel beside the drawing: the store panel (store.js: step
// control, story, listings, memory view), the adjacency matrix, the
// algorithms and the files for other tools, rendered from a page state and
// what changed in it. A new or grown graph of many records, or one the
// console's run grew, fills the panel only after its drawing has been
// painted, so that the picture comes first.
import { renderStore } from './store.js';
import { combine } from '../model/page-state.js';

const PANEL_LATER = 600;   // above this many records drawn, a new graph's panel waits for its first paint

// parts: { matrix, algorithms, interchange }, each with render(store, …).
export function makePanel({ matrix, algorithms, interchange }) {
  let waiting = 0, waited = null;   // the frame a deferred fill waits for, and the change it holds
  let latest = null;                // the state rendered last (a deferred fill shows its run)

  function fill(state, change, store, input, parts, nodes) {
    renderStore(state, change, store, input);
    if (change.told) return;
    matrix.render(store);
    algorithms.render(store, parts, nodes, latest.run);
    interchange.render(store);
  }

  return {
    // store: replay's at state's step; input: programInput's for it; parts
    // and nodes: what the picture drew, and where.
    render(state, change, store, input, parts, nodes) {
      latest = state;
      if (change.run) { if (!waiting) algorithms.show(state.run); return; }   // (a fill to come shows it)
      if (waiting) { cancelAnimationFrame(waiting); clearTimeout(waiting); change = combine(waited, change); }
      waiting = 0; waited = null;
      if (!state.graph) {
        renderStore(state, change, null, null);
        matrix.render(null);
        algorithms.render(null);
        interchange.render(null);
        return;
      }
      const later = change.graph === 'grown' || (change.graph === 'new' && state.step > PANEL_LATER);
      if (!later) { fill(state, change, store, input, parts, nodes); return; }
      waited = change;
      waiting = requestAnimationFrame(() => {
        waiting = setTimeout(() => { waiting = 0; waited = null; fill(state, change, store, input, parts, nodes); });
      });
    },
  };
}
