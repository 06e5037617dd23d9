// What the files for other tools hold of the store after a step: the
// vertices 0 to count - 1, and an edge for each record on a list whose two
// ends are vertices (once, though an undirected record is on two lists).
// The others, refused records (on no list) and those with an end out of
// range, are left out of the graph formats and kept, with their state, in
// the edge list. Pure; costs one pass over the records.
//   edges     { record, a, b, w, state } in typed order (w: the weight's text)
//   leftOut   { record, state, why } in typed order; why: 'refused' or 'out of range'
import { recordText } from '../records.js';

const inRange = (v, count) => v >= 0 && v < count;

export function exported(store) {
  const edges = [], leftOut = [];
  for (const { record, state } of store.fates) {
    const ends = inRange(record.a, store.count) && inRange(record.b, store.count);
    if (state !== 'refused' && ends) edges.push({ record, a: record.a, b: record.b, w: record.w, state });
    else leftOut.push({ record, state, why: ends ? 'refused' : 'out of range' });
  }
  return { directed: store.directed, count: store.count, step: store.step, records: store.fates.length, edges, leftOut };
}

// Why a record is left out, in a few words: "refused", or "linked, an end out of range".
export const whyLeftOut = (o) => (o.why === 'refused' ? 'refused' : `${o.state}, an end out of range`);

// The note beside the downloads: what the graph formats leave out, naming
// the first few records left out.
export function leftOutText(x, shown = 8) {
  const plural = (k, one, many) => `${k} ${k === 1 ? one : many}`;
  const held = `DOT, GraphML and JSON hold the ${plural(x.count, 'vertex', 'vertices')} (0 to ${Math.max(0, x.count - 1)}) ` +
               `and the ${plural(x.edges.length, 'record', 'records')} on a list whose two ends are vertices.`;
  if (!x.leftOut.length) return held;
  const named = x.leftOut.slice(0, shown).map((o) => `#${o.record.i} ${recordText(o.record)} ${whyLeftOut(o)}`);
  const more = x.leftOut.length > shown ? ` and ${x.leftOut.length - shown} more` : '';
  return `${held} Left out of them (the edge list CSV keeps them, with their states): ${named.join('; ')}${more}.`;
}
