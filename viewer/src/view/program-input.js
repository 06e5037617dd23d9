// The button that downloads the program's input for the step shown.
import { download } from './export.js';

// Sets up the button for input, programInput's result for the step shown:
// enabled with a download of its text, or disabled with the reason in its
// title and in the note beside it.
export function renderProgramInput(input, button, note) {
  button.disabled = Boolean(input.reason);
  button.title = input.reason || 'Save a file to feed the program: edge-weighted-graph < graph.txt';
  note.textContent = input.reason || '';
  note.hidden = !input.reason;
  button.onclick = input.reason ? null : () => download(new Blob([input.text], { type: 'text/plain' }), 'graph.txt');
}
