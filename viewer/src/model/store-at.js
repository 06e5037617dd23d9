// The store at any step of a graph, taken from the graph's whole replay
// (replay.js) rather than replayed again: a record's fate is settled when
// it is typed, a chain only grows at its tail and the all-edges chain at
// its head, so the store after the first `step` records is the whole one
// cut back: each chain to its entries of records up to step, the
// all-edges chain to its last step records, the fates to their first step.
// The whole replay is made once per graph (kept while the graph is); a
// step then costs a cut of each chain (a search in it) and two array
// copies, not the offers a replay makes. Given the store of another step
// of the graph (was), only the chains of the vertices of the records in
// between are cut again, the others shared with it (when fewer records
// are in between than vertices). Pure: the same store
// as replay(graph, step), with its fates and entries the same objects at
// every step.
import { replay, isVertex } from './replay.js';

const whole = new WeakMap();    // graph -> replay(graph)
const graphOf = new WeakMap();  // a store made here -> its graph

export function storeAt(graph, step = graph.records.length, was = null) {
  if (!whole.has(graph)) { const all = replay(graph); whole.set(graph, all); graphOf.set(all, graph); }
  const all = whole.get(graph), total = graph.records.length;
  step = Math.max(0, Math.min(step, total));
  if (step === total) return all;
  const cut = (v) => all.chains[v].slice(0, kept(all.chains[v], step));
  let chains;
  if (was && graphOf.get(was) === graph && Math.abs(was.step - step) < all.count) {   // (further: each chain cut once is less)
    chains = was.chains.slice();
    for (let i = Math.min(was.step, step) + 1; i <= Math.max(was.step, step); i++) {
      const { a, b } = graph.records[i - 1];
      for (const v of [a, b]) if (isVertex(v, all.count)) chains[v] = cut(v);
    }
  } else {
    chains = all.chains.map((_, v) => cut(v));
  }
  const store = { directed: all.directed, count: all.count, step, chains,
                  allEdges: all.allEdges.slice(total - step), fates: all.fates.slice(0, step) };
  graphOf.set(store, graph);
  return store;
}

// How many of a chain's entries (oldest first) are of records up to step.
function kept(chain, step) {
  let lo = 0, hi = chain.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (chain[mid].record.i <= step) lo = mid + 1; else hi = mid;
  }
  return lo;
}
