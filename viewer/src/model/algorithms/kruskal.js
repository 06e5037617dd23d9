// Kruskal's minimum spanning forest of an undirected graph, over the
// records linked on both ends' lists (a self-loop is never in a tree):
// the records, met walking the lists (vertex 0's first, each in the
// program's order), are sorted by weight, equal weights kept in that
// order; each in turn is taken if its ends are in different trees, which
// it joins (a union-find keeps the trees), and passed over if they are in
// one. Costs O(entries log entries), and a step per record.
import { entries, spanning, passedOver } from './lists.js';
import { recorder } from './trace.js';
import { sorted } from './frontier.js';
import { forestOf, forestWords, notUndirected } from './forest.js';
import { entryWords, plural, passedWords } from './words.js';

export function run(store, source, options = {}) {
  const t = recorder(store.count, options.maxSteps);
  const fields = { algorithm: 'kruskal', source, directed: store.directed, passed: [], order: [] };
  const why = notUndirected(store);
  if (why) return t.finish({ kind: 'refused', why }, { ...fields, error: { why } });
  const order = spanning(store, entries(store)).map((e, k) => [e, k])
    .sort(([e, k], [f, m]) => e.w - f.w || k - m).map(([e]) => e);
  const up = Array.from({ length: store.count }, (_, v) => v), size = new Array(store.count).fill(1);
  const find = (v) => { while (up[v] !== v) { up[v] = up[up[v]]; v = up[v]; } return v; };
  const loops = store.fates.filter((f) => f.state === 'linked' && f.record.a === f.record.b).length;
  t.step({ kind: 'sort', records: order.length, loops });
  const tree = [];
  order.forEach((e, k) => {
    t.let('next', k + 1);
    let a = find(e.from), b = find(e.to);
    if (a === b) { t.step({ kind: 'skip', entry: e }); return; }
    if (size[a] < size[b]) [a, b] = [b, a];
    up[b] = a; size[a] += size[b];
    t.tree(e.record);
    tree.push(e.record);
    t.step({ kind: 'take', entry: e });
  });
  const forest = forestOf(tree, store.count);
  return t.finish({ kind: 'end', forest }, { ...fields, order, forest,
                                             passed: passedOver(store, new Array(store.count).fill(true)) });
}

export function story(step, r) {
  const e = step.entry;
  switch (step.kind) {
    case 'refused': return [step.why];
    case 'sort': return [`Sort the ${plural(step.records, 'record')} linked on both lists by weight (equal weights in the order ` +
                         'the lists hold them, vertex 0\'s first)' + (step.loops ? `; ${plural(step.loops, 'self-loop')} never in a tree` : '') + '.'];
    case 'take': return ['Take ', ...entryWords(e), `: ${e.from} and ${e.to} are in different trees, which it joins.`];
    case 'skip': return ['Pass over ', ...entryWords(e), `: ${e.from} and ${e.to} are in one tree already, which it would close into a cycle.`];
    default: return [`Every record is looked at: the minimum spanning forest has ${forestWords(step.forest)}.`, ...passedWords(r.passed)];
  }
}

export const frontier = (r, state) => sorted(r.order, state);
