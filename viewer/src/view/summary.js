// The page's title line (what graph is drawn, how many edges were typed
// and in which states their records are, which are not fully drawn) and the
// list of records that cannot be drawn.
import { cut } from '../model/link.js';
import { $, html } from './dom.js';
import { MESSAGE_MAX } from './message.js';
import { stateCounts, countsText } from '../model/states.js';

const plural = (n, one, many) => `${n} ${n === 1 ? one : many}`;

// view: { directed, count, records } drawn at this step; parts: what
// classify (model/drawn.js) made of them, { drawn, undrawable }; total: the
// graph's number of records (null: no graph drawn).
export function renderSummary(view, parts, total) {
  if (!view) { $('summary').textContent = 'Graph viewer: no graph drawn'; return; }
  const stubs = parts.drawn.filter((d) => d.kind === 'stub').length, lost = parts.undrawable.length;
  const notes = [stubs && `${stubs} with an end out of range`, lost && `${lost} not drawable`].filter(Boolean);
  // The edges typed, as the program calls them, and their records' states
  // when any is not linked: "5 edges: 3 linked, 1 partial, 1 refused".
  const counts = stateCounts(view.records);
  $('summary').textContent = `${view.directed ? 'Directed' : 'Undirected'} graph: ` +
    `${plural(view.count, 'vertex', 'vertices')}, ${plural(view.records.length, 'edge', 'edges')}` +
    (view.records.length < total ? ` of ${total}` : '') +
    (counts.linked < view.records.length ? `: ${countsText(counts)}` : '') + (notes.length ? ` (${notes.join(', ')})` : '');
}

// records: the undrawable records of the view, of a graph of count vertices.
export function renderUndrawable(records, count) {
  const range = count ? `outside 0..${count - 1}` : 'outside the graph: it has no vertices';
  $('undrawable').replaceChildren(...records.map((r) => {
    const ends = r.a === r.b ? `vertex ${r.a} is` : `vertices ${r.a} and ${r.b} are`;
    const text = `${r.a},${r.b},${r.w}: ${ends} ${range}`;
    return html('li', { 'data-key': r.key, 'data-record': String(r.i), title: text }, cut(text, MESSAGE_MAX));
  }));
  $('undrawable-section').hidden = records.length === 0;
}
