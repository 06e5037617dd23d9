// What Prim's and Kruskal's runs both say of a spanning forest: its total
// weight (the tree records' weights added least first, so that two
// forests of the same weights give the same sum to the last bit) and the
// number of its trees (every vertex is in one; a vertex alone is a tree).
import { n, plural } from './words.js';

export function forestOf(records, count) {
  const weights = records.map((r) => Number(r.w)).sort((x, y) => x - y);
  return { total: weights.reduce((sum, w) => sum + w, 0), trees: count - records.length, records: records.length };
}

// "total weight 12 in 2 trees (3 records)"
export const forestWords = (f) => `total weight ${n(f.total)} in ${plural(f.trees, 'tree')} (${plural(f.records, 'record')})`;

// Why a graph has no spanning forest here, or null.
export const notUndirected = (store) => (store.directed
  ? 'A spanning tree joins vertices by undirected records; this graph is directed.' : null);
