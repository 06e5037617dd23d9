// The store panel: what the program holds after the shown step (its two
// listings, its memory, and the input that rebuilds it), and the step
// control that picks the step. Plugs into the page through main.js's `page`:
// the replay gives every drawn record its state and reasons, and the panel
// is filled again on every render.
import { replay } from '../model/replay.js';
import { renderListings } from './listings.js';
import { makeMemoryView } from './memory.js';
import { setSteps, wireSteps } from './steps.js';
import { renderProgramInput } from './program-input.js';
import { $ } from './dom.js';

export function plugStore(page) {
  let last = null;   // { graph, step, store }: the replay is made once per render
  const storeAt = (graph, step) => {
    if (!last || last.graph !== graph || last.step !== step) last = { graph, step, store: replay(graph, step) };
    return last.store;
  };
  const controls = { slider: $('step'), back: $('step-back'), forward: $('step-forward'), label: $('step-label') };
  let stepsOf = null;   // the graph the step control is set for
  const memory = makeMemoryView($('memory'), { fit: $('memory-fit'), zoomIn: $('memory-zoom-in'), zoomOut: $('memory-zoom-out') });

  page.onRender((view, { graph, step }) => {
    $('store').hidden = !graph;
    if (!graph) {
      for (const id of ['adjacency', 'all-edges']) $(id).replaceChildren();
      memory.render(null);
      stepsOf = null;
      return;
    }
    if (graph !== stepsOf) { setSteps(controls, graph.records.length, step); stepsOf = graph; }
    const store = storeAt(graph, step);
    renderListings(store, $('adjacency'), $('all-edges'));
    $('memory-key').hidden = !memory.render(graph, step);
    renderProgramInput(graph, step, $('export-input'), $('export-input-note'));
  });
  page.setStateProvider((record, step, graph) => storeAt(graph, step).fates[record.i - 1]);
  wireSteps(controls, (step) => page.render(step));
}
