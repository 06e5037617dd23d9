// The store panel: what the program holds after the shown step (its two
// listings, its memory, and the input that rebuilds it), the step control
// that picks the step, and the story of the record added at it. main.js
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

// Fills the panel with store, the replay of graph up to step, and input,
// programInput(graph, step); fresh says the graph is new, so the step
// control is set for it; told is { reading, latest } for the story
// (view/story.js). With no graph the panel is emptied and hidden.
export function renderStore(graph, step, store, fresh, input, told = {}) {
  $('store').hidden = !graph;
  if (!graph) {
    for (const id of ['step-story', 'adjacency', 'all-edges']) $(id).replaceChildren();
    memory.render(null);
    return;
  }
  if (fresh) setSteps(controls(), graph.records.length, step);
  renderStory(store, $('step-story'), told.reading, told.latest);
  renderListings(graph, store, $('adjacency'), $('all-edges'));
  for (const id of ['adjacency', 'all-edges']) markNewest($(id), step);
  $('memory-key').hidden = !memory.render(graph, step);
  renderProgramInput(input, $('export-input'), $('export-input-note'));
}
