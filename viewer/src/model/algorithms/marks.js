// What the page marks at a step of a run, wherever a vertex or a record is
// shown (the drawing, the listings, the matrix, the memory view), as the
// attributes it sets. Pure: a run and its state at step k in; the view
// sets the attributes. Costs O(vertices) for vertexMarks, O(1) otherwise.
//
// A vertex, by attribute (absent where the value is null):
//   data-visit     the order it was visited in, from 0 (searches; the order
//                  Dijkstra finished it and Prim took it in)
//   data-dist      its distance, in the program's number form, inf where there
//                  is none (Dijkstra and Bellman-Ford: on every vertex)
//   data-parent    the vertex it was reached from (Dijkstra and Bellman-Ford: on
//                  every vertex, empty where there is none)
//   data-frontier  in the queue, on the stack or in the priority queue
//   data-current   the vertex whose list the step walks
// A record: data-tree (in the tree), data-considered (the entry the step
// looks at: { record, second }) and data-cycle (on the negative cycle,
// at the last step of Bellman-Ford).
import { numberText } from '../number-text.js';
import { ordinal } from './words.js';

// The attributes of each, by name.
export const VERTEX_MARKS = ['data-visit', 'data-dist', 'data-parent', 'data-frontier', 'data-current'];
export const RECORD_MARKS = ['data-tree', 'data-considered', 'data-cycle'];

const DISTANCES = new Set(['dijkstra', 'bellman-ford']);
const VISITS = new Set(['bfs', 'dfs', 'dijkstra', 'prim']);

// The vertices on the frontier at a state, as a Uint8Array of flags.
function frontierFlags(run, state) {
  if (run.algorithm === 'bfs' || run.algorithm === 'dfs') {
    const flags = new Uint8Array(run.count);
    for (let k = run.algorithm === 'bfs' ? state.head : 0; k < state.line.length; k++) flags[state.line[k]] = 1;
    return flags;
  }
  return run.algorithm === 'dijkstra' || run.algorithm === 'prim' ? state.queued : new Uint8Array(run.count);
}

// [name, value] of each vertex attribute, per vertex: marks[v].
export function vertexMarks(run, state, k) {
  const step = run.steps[k] || {}, frontier = frontierFlags(run, state);
  const dist = DISTANCES.has(run.algorithm), visits = VISITS.has(run.algorithm);
  return Array.from({ length: run.count }, (_, v) => [
    ['data-visit', visits && state.visit[v] >= 0 ? String(state.visit[v]) : null],
    ['data-dist', dist ? numberText(state.dist[v]) : null],
    ['data-parent', state.parent[v] >= 0 ? String(state.parent[v]) : dist ? '' : null],
    ['data-frontier', frontier[v] ? '' : null],
    ['data-current', step.v === v && step.kind !== 'end' ? '' : null],
  ]);
}

// The records marked: { tree: Set of record numbers, considered: { record, second } | null, cycle: Set }.
export function recordMarks(run, state, k) {
  const step = run.steps[k] || {}, last = k >= run.steps.length - 1;
  return {
    tree: new Set([...state.tree.keys()].map((r) => r.i)),
    considered: step.entry ? { record: step.entry.record.i, second: step.entry.second, from: step.entry.from, to: step.entry.to } : null,
    cycle: new Set(last && run.cycle ? run.cycle.map((e) => e.record.i) : []),
  };
}

// The short text the drawing writes beside a vertex, or null: its distance,
// or the place of its visit ("1st", "2nd", ...).
export function vertexLabel(run, state, v) {
  if (DISTANCES.has(run.algorithm)) return state.dist[v] < Infinity ? numberText(state.dist[v]) : null;
  if (run.algorithm === 'kruskal' || state.visit[v] < 0) return null;
  return ordinal(state.visit[v] + 1);
}
