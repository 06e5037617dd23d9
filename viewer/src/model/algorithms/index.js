// The algorithms the page runs on the lists, by the names the page's
// select uses, and what every run shares: whether one can run on a store,
// running it, the story of a step and the line that sums a state up.
//   runAlgorithm(name, store, source)   a run (trace.js), from the store after a step
//   stepStory(run, k)                   the story of step k (pieces, as words.js says)
//   progress(run, state, k)             one line on the state after step k; at the last step, the result
//   frontierAt(run, state)              the queue, stack or priority queue at that state, or null
import * as bfs from './bfs.js';
import * as dfs from './dfs.js';
import * as dijkstra from './dijkstra.js';
import * as bellmanFord from './bellman-ford.js';
import * as prim from './prim.js';
import * as kruskal from './kruskal.js';
import { forestOf, forestWords, notUndirected } from './forest.js';
import { n, plural } from './words.js';

// label: the select's text; source: whether a start vertex is asked for;
// spanning: a spanning forest, for undirected graphs only.
export const ALGORITHMS = {
  bfs: { label: 'Breadth-first search', source: true, module: bfs },
  dfs: { label: 'Depth-first search', source: true, module: dfs },
  dijkstra: { label: 'Dijkstra (shortest paths)', source: true, module: dijkstra },
  'bellman-ford': { label: 'Bellman-Ford (shortest paths)', source: true, module: bellmanFord },
  prim: { label: 'Prim (minimum spanning forest)', source: true, spanning: true, module: prim },
  kruskal: { label: 'Kruskal (minimum spanning forest)', source: false, spanning: true, module: kruskal },
};

// Why the algorithm cannot run on store from source, or null (source
// left out: whether it can run on store from some vertex).
export function cannotRun(name, store, source) {
  const a = ALGORITHMS[name];
  if (a.spanning && notUndirected(store)) return notUndirected(store);
  if (!store.count) return 'The graph has no vertices.';
  if (a.source && source !== undefined && !(Number.isInteger(source) && source >= 0 && source < store.count)) {
    return `The start vertex must be a vertex: 0 to ${store.count - 1}.`;
  }
  return null;
}

export function runAlgorithm(name, store, source, options = {}) {
  return ALGORITHMS[name].module.run(store, ALGORITHMS[name].source ? source : null, options);
}

const clamp = (run, k) => Math.max(0, Math.min(k, run.steps.length - 1));

export const stepStory = (run, k) => ALGORITHMS[run.algorithm].module.story(run.steps[clamp(run, k)], run);

export const frontierAt = (run, state) => (run.error ? null : ALGORITHMS[run.algorithm].module.frontier(run, state));

// The tree records of a state, oldest first.
export const treeRecords = (state) => [...state.tree.keys()].sort((p, q) => p.i - q.i);

export function progress(run, state, k) {
  if (run.error) return '';
  const last = clamp(run, k) === run.steps.length - 1, count = (xs, f) => xs.reduce((m, x) => m + (f(x) ? 1 : 0), 0);
  switch (run.algorithm) {
    case 'bfs': case 'dfs': {
      const seen = count(state.visit, (o) => o >= 0);
      return `${last ? 'Visited' : 'Visited so far'}: ${seen} of ${plural(run.count, 'vertex', 'vertices')}; ` +
             `the search tree has ${plural(state.tree.size, 'record')}.`;
    }
    case 'dijkstra': case 'bellman-ford': {
      if (last && run.cycle) return `A negative cycle of ${plural(run.cycle.length, 'record')} can be reached from ${run.source}: no distance is shortest.`;
      const reached = count(state.dist, (d) => d < Infinity);
      const far = state.dist.reduce((m, d) => (d < Infinity && d > m ? d : m), -Infinity);
      return `${last ? 'Shortest distances' : 'Distances so far'}: ${reached} of ${plural(run.count, 'vertex', 'vertices')} ` +
             `reached from ${run.source}${reached > 1 ? `, the farthest at ${n(far)}` : ''}.`;
    }
    default: {
      const forest = forestOf(treeRecords(state), run.count);
      return last ? `Minimum spanning forest: ${forestWords(forest)}.`
        : `So far: ${plural(forest.records, 'record')} in the forest, weight ${n(forest.total)}.`;
    }
  }
}
