// What an algorithm holds to do next, at a step, as the view lists it: the
// queue of breadth-first search (front first), the stack of depth-first
// search (bottom first), a priority queue (least first) or Kruskal's
// records still to take. { name, items, more }: at most LIMIT items as
// texts, and how many more there are. Costs O(vertices) for a priority
// queue (it is sorted for the list), O(LIMIT) otherwise.
import { recordText } from '../records.js';
import { numberText } from '../number-text.js';

const LIMIT = 40;

// The items of list from `from` on, at most LIMIT of them, as texts.
const part = (name, list, from, text = String) => ({
  name, items: list.slice(from, from + LIMIT).map(text), more: Math.max(0, list.length - from - LIMIT),
});

export const queue = (state) => part('queue', state.line, state.head);

// The stack's top is its last item; cut, it keeps its bottom.
export const stack = (state) => part('stack', state.line, 0);

// The queued vertices by their key (state.dist or state.key), least first, then by id.
export function priority(state, field) {
  const keys = state[field], queued = [];
  state.queued.forEach((q, v) => { if (q) queued.push(v); });
  queued.sort((u, v) => keys[u] - keys[v] || u - v);
  return part('priority queue', queued, 0, (v) => `${v} (${numberText(keys[v])})`);
}

// Kruskal's records in weight order, from the next one on.
export const sorted = (order, state) => part('still to take', order, state.next, (e) => recordText(e.record));
