// Prim's minimum spanning forest of an undirected graph, over the records
// linked on both ends' lists (a self-loop is never in a tree): a tree
// grows from the source, then from the lowest vertex not yet in a tree,
// and so on. Each vertex outside keeps its cheapest record to the tree
// (its key); the vertex of least key (the lowest id among equal keys)
// joins with that record, and the records on its list, in the program's
// order, may lower its neighbours' keys. Costs O((vertices + entries) log
// vertices), and a step per vertex joined and per entry looked at.
import { entries, spanning, passedOver } from './lists.js';
import { recorder } from './trace.js';
import { makeHeap } from './heap.js';
import { priority } from './frontier.js';
import { forestOf, forestWords, notUndirected } from './forest.js';
import { entryWords, noVertex, n, passedWords } from './words.js';

export function run(store, source, options = {}) {
  const t = recorder(store.count, options.maxSteps), s = t.live;
  const fields = { algorithm: 'prim', source, directed: store.directed, passed: [] };
  const why = notUndirected(store);
  if (why) return t.finish({ kind: 'refused', why }, { ...fields, error: { why } });
  const out = entries(store), usable = new Set(spanning(store, out).map((e) => e.record));
  const heap = makeHeap(), tree = [];
  let order = 0, trees = 0;
  const walk = (u) => {
    for (const e of out[u]) {
      if (!e.ok) t.step({ kind: 'none', v: u, entry: e });
      else if (e.record.a === e.record.b) t.step({ kind: 'loop', v: u, entry: e });
      else if (!usable.has(e.record)) t.step({ kind: 'one list', v: u, entry: e });
      else if (s.visit[e.to] >= 0) t.step({ kind: 'in tree', v: u, entry: e });
      else if (e.w < s.key[e.to]) {
        const was = s.key[e.to];
        t.set('key', e.to, e.w); t.set('best', e.to, e); t.set('queued', e.to, 1);
        heap.push(e.w, e.to);
        t.step({ kind: 'lower', v: u, entry: e, was });
      } else t.step({ kind: 'keep', v: u, entry: e, was: s.key[e.to] });
    }
  };
  const roots = [...(source >= 0 && source < store.count ? [source] : []), ...Array.from({ length: store.count }, (_, v) => v)];
  for (const root of roots) {
    if (s.visit[root] >= 0) continue;
    trees++;
    t.set('visit', root, order++);
    t.step({ kind: 'root', v: root, trees, size: out[root].length });
    walk(root);
    while (heap.size) {
      const [key, v] = heap.pop();
      if (s.visit[v] >= 0 || key !== s.key[v]) continue;   // joined already, or a pair left behind by a lower key
      const e = s.best[v];
      t.set('queued', v, 0); t.set('visit', v, order++); t.set('parent', v, e.from); t.via(v, e.record);
      tree.push(e.record);
      t.step({ kind: 'join', v, entry: e, key });
      walk(v);
    }
  }
  const forest = forestOf(tree, store.count);
  return t.finish({ kind: 'end', forest }, { ...fields, forest, passed: passedOver(store, new Array(store.count).fill(true)) });
}

export function story(step, r) {
  switch (step.kind) {
    case 'refused': return [step.why];
    case 'root': return [step.trees === 1 ? `Start the first tree at ${step.v}` :
                         `Nothing more joins tree ${step.trees - 1}: start tree ${step.trees} at ${step.v}, the lowest vertex in none`,
                         step.size ? ', and look at each record on its list.' : '; its list is empty.'];
    case 'lower': return [...entryWords(step.entry), `: the cheapest record from the tree to ${step.entry.to} weighs ${step.entry.record.w}` +
                          `${step.was < Infinity ? ` (was ${n(step.was)})` : ''}; ${step.entry.to} goes in the priority queue with that key.`];
    case 'keep': return [...entryWords(step.entry), `: ${step.entry.to} has a record to the tree as cheap (${n(step.was)}).`];
    case 'in tree': return [...entryWords(step.entry), `: ${step.entry.to} is in the tree already.`];
    case 'loop': return [...entryWords(step.entry), ': a self-loop is never in a tree.'];
    case 'one list': return [...entryWords(step.entry), ': it is on one of its lists only, so no tree takes it.'];
    case 'none': return noVertex(step.entry, r.count);
    case 'join': return [`Take ${step.v} from the priority queue (key ${n(step.key)}): `, ...entryWords(step.entry),
                         ` joins the tree, and ${step.v} with it; look at each record on ${step.v}'s list.`];
    default: return [`Nothing is left to join: the minimum spanning forest has ${forestWords(step.forest)}.`, ...passedWords(r.passed)];
  }
}

export const frontier = (r, state) => priority(state, 'key');
