// The words of the shortest-path runs (Dijkstra, Bellman-Ford) that both
// say: a record relaxed or not, and how many vertices a run reached.
import { entryWords, n, plural, unreached } from './words.js';

// A relax step { kind: 'relax' | 'keep', entry, d, was }: d is the
// distance through the record, was the far end's distance before.
export function relaxWords({ kind, entry: e, d, was }) {
  if (kind === 'relax') {
    return ['Relax ', ...entryWords(e), `: ${e.to} now ${n(d)} via ${e.from}${was < Infinity ? ` (was ${n(was)})` : ''}.`];
  }
  return [...entryWords(e), `: ${n(d)} through ${e.from} is no shorter than ${e.to}'s ${n(was)}.`];
}

// "3 of 5 vertices reached from 0 (not reached: 4 and 7)."
export function reachedWords(r) {
  const reached = Array.from(r.final.dist, (d) => d < Infinity);
  return [`${reached.filter(Boolean).length} of ${plural(r.count, 'vertex', 'vertices')} reached from ${r.source}` +
          `${unreached(reached)}.`];
}
