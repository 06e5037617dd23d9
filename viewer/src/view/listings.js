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

// store: the store at the step shown; same: it is of the graph listed
// before, or of that graph with records added after its last (a graph the
// console's run grew). Then only the lines and entries that differ change
// (a chain at a later step holds the chain of an earlier one, and the
// all-edges listing only gains or loses records at its top), so a step, or
// a record typed, costs the records between the two steps.
export function renderListings(store, same, adjacencyEl, allEdgesEl) {
  lazily(adjacencyEl, same, store, store.chains.length, (k) => line([`${k}->`, ...entries(store, k, 0)]), (el, k) => {
    // Line k holds `${k}->`, its entries, then '\n'.
    const shown = el.childNodes.length - 2, now = store.chains[k].length, end = el.lastChild;
    for (let n = shown; n > now; n--) end.previousSibling.remove();
    if (now > shown) end.before(...entries(store, k, shown));
  });
  lazily(allEdgesEl, same, store, store.allEdges.length, (k) => line([entry(store, store.allEdges[k], false)]), null);
}

// The entries of vertex k's chain from the from-th on.
const entries = (store, k, from) => store.chains[k].slice(from).map((e) => entry(store, e.record, e.second));

// A long listing is made as it is read: its first lines at once, more each
// time it is scrolled near its end; shown at another step, it keeps as
// many lines as it had, so it stays where it was scrolled to. So showing a
// step, or highlighting a record, costs the lines made, not the thousands a
// big graph has. makeLine(k) makes line k; update(el, k) brings line k, made
// at another step, up to this one (null: the lines are the records newest
// first, which a step moves up or down).
const FIRST_LINES = 300, MORE_LINES = 300;
const filling = new WeakMap();   // listing element -> { step, made, more(n) }

function lazily(el, same, store, count, makeLine, update) {
  const had = filling.get(el);
  const state = { step: store.step, made: 0, more(n) {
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
  const want = Math.max(FIRST_LINES, had ? had.made : 0);
  if (!(same && had && el.children.length === had.made)) {
    el.replaceChildren();
  } else if (update) {   // one line per vertex: each made line brought up to this step
    for (let k = 0; k < had.made; k++) update(el.children[k], k);
    state.made = had.made;
  } else {               // records newest first: line k is record step - k
    const lines = el.children;
    for (let n = Math.min(had.made, had.step - store.step); n > 0; n--) lines[0].remove();
    const fresh = [];
    for (let k = 0; k < Math.min(count, want, store.step - had.step); k++) fresh.push(makeLine(k));
    el.prepend(...fresh);
    while (lines.length > Math.min(count, want)) lines[lines.length - 1].remove();
    state.made = lines.length;
  }
  state.more(want - state.made);
}
