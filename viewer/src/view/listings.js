// The two listings the program prints after every edge, in its own text:
// one line per vertex with its adjacency chain, and one line per record of
// the all-edges chain, newest first. Each record's text is an element with
// data-record and data-state, so hovering it highlights the same record
// everywhere, and its title says what became of it in the program's words.
import { recordText, fateText } from '../model/records.js';

function entry(store, record, second) {
  const fate = store.fates[record.i - 1];
  const span = document.createElement('span');
  span.className = 'entry';
  span.dataset.record = record.i;
  span.dataset.state = fate.state;
  if (second) span.dataset.second = '';
  span.title = fateText(fate);
  span.textContent = recordText(record);
  return span;
}

// One line: its parts, then a newline, so the listing's text is exactly
// what the program printed.
function line(parts) {
  const span = document.createElement('span');
  span.className = 'line';
  span.append(...parts, '\n');
  return span;
}

export function renderListings(store, adjacencyEl, allEdgesEl) {
  adjacencyEl.replaceChildren(...store.chains.map((chain, k) =>
    line([`${k}->`, ...chain.map((e) => entry(store, e.record, e.second))])));
  allEdgesEl.replaceChildren(...store.allEdges.map((record) => line([entry(store, record, false)])));
}
