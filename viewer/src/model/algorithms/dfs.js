// Depth-first search from a source, as the recursive one goes: visit a
// vertex, then follow each record on its list in the program's order,
// going down to each vertex not yet visited before looking at the next
// record; a vertex whose list is done goes back to the one it came from.
// The recursion is kept as a stack of vertices and the place reached in
// each list, so a long path costs no call stack. Costs O(vertices +
// entries) time, and a step per entry looked at and per list finished.
import { entries, passedOver } from './lists.js';
import { recorder } from './trace.js';
import { stack } from './frontier.js';
import { entryWords, noVertex, ordinal, plural, unreached, passedWords } from './words.js';

export function run(store, source, options = {}) {
  const out = entries(store), t = recorder(store.count, options.maxSteps), s = t.live;
  let order = 0;
  const places = [];   // the place reached in the list of each vertex on the stack
  const visit = (v, e) => {
    t.set('visit', v, order++);
    if (e) { t.set('parent', v, e.from); t.via(v, e.record); }
    t.push(v);
    places.push(0);
  };
  visit(source, null);
  t.step({ kind: 'start', v: source, size: out[source].length });
  while (s.line.length) {
    const u = s.line[s.line.length - 1], list = out[u];
    if (places[places.length - 1] < list.length) {
      const e = list[places[places.length - 1]++];
      if (!e.ok) t.step({ kind: 'none', v: u, entry: e });
      else if (s.visit[e.to] >= 0) t.step({ kind: 'seen', v: u, entry: e });
      else { visit(e.to, e); t.step({ kind: 'new', v: e.to, entry: e, order: order - 1, size: out[e.to].length }); }
    } else {
      t.pop();
      places.pop();
      t.step({ kind: 'back', v: u, to: s.line.length ? s.line[s.line.length - 1] : null });
    }
  }
  return t.finish({ kind: 'end', visited: order }, {
    algorithm: 'dfs', source, directed: store.directed, passed: passedOver(store, s.visit.map((o) => o >= 0)),
  });
}

const walk = (size) => (size ? `walk its list (${plural(size, 'record')})` : 'its list is empty');

export function story(step, r) {
  switch (step.kind) {
    case 'start': return [`Start at ${step.v}: visit it first and ${walk(step.size)}.`];
    case 'new': return [...entryWords(step.entry), `: ${step.entry.to} is new: go down to it, visit it (${ordinal(step.order + 1)}) ` +
                        `and ${walk(step.size)}.`];
    case 'seen': return [...entryWords(step.entry), `: ${step.entry.to} is visited already.`];
    case 'none': return noVertex(step.entry, r.count);
    case 'back': return [step.to === null ? `${step.v}'s list is done, and so is the search.`
                                          : `${step.v}'s list is done: back to ${step.to}'s list.`];
    default: return [`${step.visited} of ${plural(r.count, 'vertex', 'vertices')} visited from ${r.source}`,
                     `${unreached(r.final.visit.map((o) => o >= 0))}.`, ...passedWords(r.passed)];
  }
}

export const frontier = (r, state) => stack(state);
