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
  lazily(adjacencyEl, store.chains.length, (k) =>
    line([`${k}->`, ...store.chains[k].map((e) => entry(store, e.record, e.second))]));
  lazily(allEdgesEl, store.allEdges.length, (k) => line([entry(store, store.allEdges[k], false)]));
}

// A long listing is made as it is read: its first lines at once, more each
// time it is scrolled near its end; made again (another step), it gets as
// many lines as it had, so it stays where it was scrolled to. So showing a
// step, or highlighting a record, costs the lines made, not the thousands a
// big graph has.
const FIRST_LINES = 300, MORE_LINES = 300;
const filling = new WeakMap();   // listing element -> { made, more(n) }

function lazily(el, count, makeLine) {
  const had = filling.get(el);
  const state = { made: 0, more(n) {
    const end = Math.min(count, state.made + n), lines = [];
    for (; state.made < end; state.made++) lines.push(makeLine(state.made));
    el.append(...lines);
  } };
  if (!had) {
    el.addEventListener('scroll', () => {
      if (el.scrollTop + el.clientHeight > el.scrollHeight - el.clientHeight) filling.get(el).more(MORE_LINES);
    }, { passive: true });
  }
  filling.set(el, state);
  el.replaceChildren();
  state.more(Math.max(FIRST_LINES, had ? had.made : 0));
}
