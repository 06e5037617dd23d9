// Dijkstra's shortest paths from a source, over the records on the lists:
// the vertex of least distance is taken from the priority queue (the
// lowest id among equal distances), its distance is final, and each record
// on its list, in the program's order, is relaxed: the far end's distance
// is lowered when the path through this vertex is shorter. A record of
// negative weight on a list makes the algorithm's answer wrong, so the run
// is refused, naming the first one (vertex 0's list first), and
// Bellman-Ford is offered. Distances are sums of the weights as the
// program printed them. Costs O((vertices + entries) log vertices), and a
// step per vertex taken and per entry looked at.
import { entries, passedOver } from './lists.js';
import { recorder } from './trace.js';
import { makeHeap } from './heap.js';
import { priority } from './frontier.js';
import { relaxWords, reachedWords } from './paths.js';
import { entryWords, mention, noVertex, n, passedWords } from './words.js';

export function run(store, source, options = {}) {
  const out = entries(store), t = recorder(store.count, options.maxSteps), s = t.live;
  const fields = { algorithm: 'dijkstra', source, directed: store.directed, passed: [] };
  const negative = out.flat().find((e) => e.ok && e.w < 0);
  if (negative) return t.finish({ kind: 'refused', entry: negative }, { ...fields, error: { entry: negative, offer: 'bellman-ford' } });
  const heap = makeHeap();
  let order = 0;
  t.set('dist', source, 0);
  t.set('queued', source, 1);
  heap.push(0, source);
  t.step({ kind: 'start', v: source });
  while (heap.size) {
    const [d, u] = heap.pop();
    if (s.visit[u] >= 0 || d !== s.dist[u]) continue;   // a pair left behind by a lower distance
    t.set('queued', u, 0);
    t.set('visit', u, order++);
    t.step({ kind: 'take', v: u, d, size: out[u].length });
    for (const e of out[u]) {
      if (!e.ok) { t.step({ kind: 'none', v: u, entry: e }); continue; }
      if (s.visit[e.to] >= 0) { t.step({ kind: 'final', v: u, entry: e }); continue; }
      const through = d + e.w, was = s.dist[e.to];
      if (through < was) {
        t.set('dist', e.to, through); t.set('parent', e.to, u); t.via(e.to, e.record); t.set('queued', e.to, 1);
        heap.push(through, e.to);
        t.step({ kind: 'relax', v: u, entry: e, d: through, was });
      } else {
        t.step({ kind: 'keep', v: u, entry: e, d: through, was });
      }
    }
  }
  return t.finish({ kind: 'end' }, { ...fields, passed: passedOver(store, s.visit.map((o) => o >= 0)) });
}

export function story(step, r) {
  switch (step.kind) {
    case 'refused': return ['Dijkstra\'s algorithm needs weights of 0 or more, and ', mention(step.entry.record),
                            ` on ${step.entry.from}'s list has weight ${step.entry.record.w}. Bellman-Ford allows negative weights.`];
    case 'start': return [`Start at ${step.v} with distance 0, every other vertex at inf; put ${step.v} in the priority queue.`];
    case 'take': return [`Take ${step.v} from the priority queue (distance ${n(step.d)}): its distance is final; ` +
                         (step.size ? 'relax each record on its list.' : 'its list is empty.')];
    case 'relax': case 'keep': return relaxWords(step);
    case 'final': return [...entryWords(step.entry), `: ${step.entry.to}'s distance is final already.`];
    case 'none': return noVertex(step.entry, r.count);
    default: return ['The priority queue is empty: ', ...reachedWords(r), ...passedWords(r.passed)];
  }
}

export const frontier = (r, state) => priority(state, 'dist');
