// The store panel: what the program holds after the shown step (its two
// listings, its memory, and the input that rebuilds it), the step control
// that picks the step, and the story of the record added at it. panel.js
// fills it after every render.
import { renderListings } from './listings.js';
import { makeMemoryView } from './memory.js';
import { setSteps, wireSteps } from './steps.js';
import { renderProgramInput } from './program-input.js';
import { renderStory } from './story.js';
import { markNewest } from './newest.js';
import { $ } from './dom.js';

const controls = () => ({ slider: $('step'), back: $('step-back'), forward: $('step-forward'), label: $('step-label') });

let memory = null;   // the memory view, made once

// Wires the step control once; go(step) is called when the user picks a step.
export function wireStore(go) {
  wireSteps(controls(), go);
  memory = makeMemoryView($('memory'), { fit: $('memory-fit'), zoomIn: $('memory-zoom-in'), zoomOut: $('memory-zoom-out') });
}

// Fills the panel for state (model/page-state.js) and change, what changed
// since the state shown before; store is replay's at the step, input
// programInput's for it. With no graph the panel is emptied and hidden.
export function renderStore(state, change, store, input) {
  $('store').hidden = !state.graph;
  if (!state.graph) {
    for (const id of ['step-story', 'adjacency', 'all-edges']) $(id).replaceChildren();
    memory.render(null);
    return;
  }
  const { graph, step, reading } = state;
  // (The memory view first: it reads its box's size, which costs a layout
  // of the page once anything else on it has changed.)
  if (!change.told) $('memory-key').hidden = !memory.render(graph, step, change.graph === 'grown');
  if (change.graph) setSteps(controls(), graph.records.length, step);
  renderStory(store, $('step-story'), reading, step === graph.records.length);
  if (change.told) return;
  renderListings(store, change.graph !== 'new', $('adjacency'), $('all-edges'));
  for (const id of ['adjacency', 'all-edges']) markNewest($(id), step);
  renderProgramInput(input, $('export-input'), $('export-input-note'));
}
