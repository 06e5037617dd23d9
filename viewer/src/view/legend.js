// The legend under the drawing (#legend): what each way of drawing a record
// means, one line each with a small sample drawn by the drawing's own style
// sheet. Shown when the graph has records that are not simply linked
// (partial, refused, or with an end that is no vertex), with a line for
// linked and one for each of those it has. It is made once per graph, from
// the store after its last record, so it does not change while stepping
// (which would resize the drawing).
import { svg, html, $ } from './dom.js';
import { STATES } from '../model/states.js';

export const LINES = [
  ['linked', 'linked: on every list it goes to'],
  ['partial', 'partial: on one of its two lists only'],
  ['refused', 'refused: on no vertex\u2019s list'],
  ['stub', 'stub: its other end is no vertex'],
  ['newest', 'thicker: added at the step shown'],
];

// A sample record: a line between two small vertices (a stub has only the
// first), as the drawing's style sheet draws it (also in exported files).
export function sample(kind) {
  const state = STATES.includes(kind) ? kind : 'linked';
  const picture = svg('svg', { class: 'sample', width: 44, height: 12, viewBox: '0 0 44 12', 'aria-hidden': 'true' });
  picture.append(svg('path', { class: `edge${kind === 'newest' ? ' newest' : ''}`, 'data-state': state,
                               d: kind === 'stub' ? 'M10,6 H30' : 'M10,6 H34' }),
                 svg('circle', { class: 'sample-vertex', cx: 5, cy: 6, r: 4.5 }));
  if (kind !== 'stub') picture.append(svg('circle', { class: 'sample-vertex', cx: 39, cy: 6, r: 4.5 }));
  return picture;
}

// fates: every record's fate (replay's, after the last record); stubs: how many are drawn as stubs.
export function renderLegend(fates, stubs) {
  const has = new Set(fates.map((f) => f.state));
  if (stubs) has.add('stub');
  const legend = $('legend');
  legend.hidden = [...has].every((k) => k === 'linked');   // (has holds states, and 'stub')
  if (legend.hidden) { legend.replaceChildren(); return; }
  has.add('linked').add('newest');
  legend.replaceChildren(...LINES.filter(([kind]) => has.has(kind)).map(([kind, text]) => {
    const li = html('li', { 'data-legend': kind });
    li.append(sample(kind), text);
    return li;
  }));
}
