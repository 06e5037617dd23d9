// The record of a run of an algorithm, step by step, and the state at any
// step. An algorithm tells a recorder each change it makes (a vertex
// visited, a distance lowered, a vertex queued...) and closes a step with
// the facts its story needs; the run it finishes holds the changes in one
// list and each step's end in it. The state at step k is the changes up to
// there applied to the empty state: stateAt costs O(changes up to k), and a
// cursor moving forward costs only the changes it passes.
//
// A state is, per vertex v (arrays of the graph's size):
//   visit[v]   the order v was visited in (0 first; -1 not yet)
//   dist[v]    its distance (Infinity: none yet)
//   key[v]     the weight of its cheapest record to the tree (Prim)
//   best[v]    that record's entry (Prim; lists.js says what an entry is)
//   parent[v]  the vertex it was reached from (-1: none)
//   via[v]     the record it was reached by (null: none)
//   queued[v]  1 while it is in the priority queue
// and for the run:
//   line, head the queue (line from head on) or the stack (all of line)
//   tree       the records in the tree, each with how many vias name it
//   pass, next the pass of Bellman-Ford; the next record of Kruskal's order
//
// A run that would be longer than maxSteps keeps its first steps one by
// one; the rest become one step that sets the state the run ended in.
export const MAX_STEPS = 100000;

export function emptyState(count) {
  return {
    visit: new Int32Array(count).fill(-1), dist: new Float64Array(count).fill(Infinity),
    key: new Float64Array(count).fill(Infinity), best: new Array(count).fill(null), parent: new Int32Array(count).fill(-1),
    via: new Array(count).fill(null), queued: new Uint8Array(count),
    line: [], head: 0, tree: new Map(), pass: 0, next: 0,
  };
}

function copyState(s) {
  return { visit: s.visit.slice(), dist: s.dist.slice(), key: s.key.slice(), best: s.best.slice(), parent: s.parent.slice(),
           via: s.via.slice(), queued: s.queued.slice(), line: s.line.slice(), head: s.head,
           tree: new Map(s.tree), pass: s.pass, next: s.next };
}

function addTree(tree, record, by) {
  const n = (tree.get(record) || 0) + by;
  if (n > 0) tree.set(record, n); else tree.delete(record);
}

// One change: [what, ...arguments].
function apply(s, op) {
  switch (op[0]) {
    case 'set': s[op[1]][op[2]] = op[3]; break;
    case 'via':
      if (s.via[op[1]]) addTree(s.tree, s.via[op[1]], -1);
      s.via[op[1]] = op[2];
      if (op[2]) addTree(s.tree, op[2], 1);
      break;
    case 'tree': addTree(s.tree, op[1], 1); break;
    case 'push': s.line.push(op[1]); break;
    case 'shift': s.head++; break;
    case 'pop': s.line.pop(); break;
    case 'let': s[op[1]] = op[2]; break;
    case 'restore': Object.assign(s, copyState(op[1])); break;
    default: throw new Error(`unknown change ${op[0]}`);
  }
}

// A recorder for a run on a graph of count vertices. Its methods make the
// changes; step(facts) closes a step; finish(facts, fields) closes the last
// one and returns the run: { count, steps, ops, final, ...fields }, each
// step its facts and end (where its changes end in ops), final the state
// the run ended in.
export function recorder(count, maxSteps = MAX_STEPS) {
  const live = emptyState(count), ops = [], steps = [];
  let capped = false, skipped = 0;
  const change = (op) => { apply(live, op); if (!capped) ops.push(op); };
  return {
    live,
    set(field, v, value) { change(['set', field, v, value]); },
    via(v, record) { change(['via', v, record]); },
    tree(record) { change(['tree', record]); },
    push(v) { change(['push', v]); },
    shift() { change(['shift']); },
    pop() { change(['pop']); },
    let(name, value) { change(['let', name, value]); },
    step(facts) {
      if (capped) { skipped++; return; }
      steps.push({ ...facts, end: ops.length });
      if (steps.length >= maxSteps - 1) capped = true;
    },
    finish(facts, fields) {
      if (capped) ops.push(['restore', copyState(live)]);
      steps.push({ ...facts, skipped, end: ops.length });
      return { count, steps, ops, final: live, ...fields };
    },
  };
}

// The state after step k of run.
export function stateAt(run, k) {
  return makeCursor(run).at(k);
}

// A cursor over a run: at(k) returns the state after step k, moving from
// where it was (forward: the changes in between; back: from the start).
// The state it returns is its own, changed by the next at().
export function makeCursor(run) {
  let state = emptyState(run.count), done = 0;   // ops applied
  return {
    at(k) {
      const end = run.steps[Math.max(0, Math.min(k, run.steps.length - 1))]?.end ?? 0;
      if (end < done) { state = emptyState(run.count); done = 0; }
      for (; done < end; done++) apply(state, run.ops[done]);
      return state;
    },
  };
}
