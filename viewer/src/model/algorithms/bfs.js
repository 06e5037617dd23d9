// Breadth-first search from a source, following each vertex's list in the
// program's order: the first vertex on the queue is taken, and each record
// on its list leads to a vertex visited (and queued) if it is new. So of
// two neighbours, the one whose record was typed first is visited first.
// Costs O(vertices + entries) time, and a step per vertex taken and per
// entry looked at.
import { entries, passedOver } from './lists.js';
import { recorder } from './trace.js';
import { queue } from './frontier.js';
import { entryWords, noVertex, ordinal, plural, unreached, passedWords } from './words.js';

export function run(store, source, options = {}) {
  const out = entries(store), t = recorder(store.count, options.maxSteps), s = t.live;
  const walked = new Uint8Array(store.count);
  let order = 0;
  const visit = (v, e) => {
    t.set('visit', v, order++);
    if (e) { t.set('parent', v, e.from); t.via(v, e.record); }
    t.push(v);
  };
  visit(source, null);
  t.step({ kind: 'start', v: source });
  while (s.head < s.line.length) {
    const u = s.line[s.head];
    t.shift();
    walked[u] = 1;
    t.step({ kind: 'take', v: u, size: out[u].length });
    for (const e of out[u]) {
      if (!e.ok) t.step({ kind: 'none', v: u, entry: e });
      else if (s.visit[e.to] >= 0) t.step({ kind: 'seen', v: u, entry: e });
      else { visit(e.to, e); t.step({ kind: 'new', v: u, entry: e, order: order - 1 }); }
    }
  }
  return t.finish({ kind: 'end', visited: order }, {
    algorithm: 'bfs', source, directed: store.directed, passed: passedOver(store, walked),
  });
}

export function story(step, r) {
  switch (step.kind) {
    case 'start': return [`Start at ${step.v}: visit it first and put it in the queue.`];
    case 'take': return [`Take ${step.v} from the front of the queue and walk its list` +
                         (step.size ? ` (${plural(step.size, 'record')}).` : ': it is empty.')];
    case 'new': return [...entryWords(step.entry), `: ${step.entry.to} is new: visit it (${ordinal(step.order + 1)}), ` +
                        `reached from ${step.entry.from}, and put it at the back of the queue.`];
    case 'seen': return [...entryWords(step.entry), `: ${step.entry.to} is visited already.`];
    case 'none': return noVertex(step.entry, r.count);
    default: return [`The queue is empty: ${step.visited} of ${plural(r.count, 'vertex', 'vertices')} visited from ${r.source}`,
                     `${unreached(r.final.visit.map((o) => o >= 0))}.`, ...passedWords(r.passed)];
  }
}

export const frontier = (r, state) => queue(state);
