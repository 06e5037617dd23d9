// The button that downloads the program's input for the step shown.
import { programInput } from '../model/program-input.js';
import { download } from './export.js';

// Sets up the button: enabled with a download of the text, or disabled
// with the reason in its title and in the note beside it.
export function renderProgramInput(graph, step, button, note) {
  const input = programInput(graph, step);
  button.disabled = Boolean(input.reason);
  button.title = input.reason || 'Save a file to feed the program: edge-weighted-graph < graph.txt';
  note.textContent = input.reason || '';
  note.hidden = !input.reason;
  button.onclick = input.reason ? null : () => download(new Blob([input.text], { type: 'text/plain' }), 'graph.txt');
}
