// Bellman-Ford's shortest paths from a source, which allows negative
// weights: up to vertices - 1 passes, each walking every list in turn
// (vertex 0's first, each in the program's order) and relaxing every
// record that gives its far end a shorter distance; a pass that lowers
// nothing ends the run. If all the passes lower something, one more pass
// checks: a record that still lowers a distance shows a negative cycle
// that the source reaches, and the run names the cycle's records (an
// undirected record of negative weight is such a cycle on its own: there
// and back). Costs O(vertices × entries) time at most; a step per pass and
// per record relaxed.
import { entries, passedOver } from './lists.js';
import { recorder } from './trace.js';
import { relaxWords, reachedWords } from './paths.js';
import { entryWords, mention, n, plural, passedWords } from './words.js';

// The cycle of entries that the check found, from the record e that still
// lowers a distance: one more full pass on copies of the state, then back
// from its last lowered vertex through the vias, as many times as there are
// vertices, lands on the cycle, which is then read off going round.
function cycleFrom(all, s, viaEntry, count) {
  const dist = s.dist.slice(), parent = s.parent.slice(), via = viaEntry.slice();
  let x = -1;
  for (const e of all) {
    if (dist[e.from] < Infinity && dist[e.from] + e.w < dist[e.to]) {
      dist[e.to] = dist[e.from] + e.w; parent[e.to] = e.from; via[e.to] = e; x = e.to;
    }
  }
  for (let k = 0; k < count && x >= 0; k++) x = parent[x];
  if (x < 0) return [];
  const cycle = [];
  let y = x;
  do { cycle.push(via[y]); y = parent[y]; } while (y !== x && y >= 0 && cycle.length <= count);
  return cycle.reverse();
}

export function run(store, source, options = {}) {
  const out = entries(store), t = recorder(store.count, options.maxSteps), s = t.live;
  const all = out.flat().filter((e) => e.ok), viaEntry = new Array(store.count).fill(null);
  const passes = Math.max(0, store.count - 1);
  t.set('dist', source, 0);
  t.step({ kind: 'start', v: source, passes });
  let settled = false;
  for (let p = 1; p <= passes && !settled; p++) {
    t.let('pass', p);
    t.step({ kind: 'pass', pass: p, passes });
    let lowered = 0;
    for (const e of all) {
      const from = s.dist[e.from];
      if (!(from < Infinity)) continue;
      const through = from + e.w, was = s.dist[e.to];
      if (through < was) {
        t.set('dist', e.to, through); t.set('parent', e.to, e.from); t.via(e.to, e.record);
        viaEntry[e.to] = e;
        lowered++;
        t.step({ kind: 'relax', v: e.from, entry: e, d: through, was });
      }
    }
    if (!lowered) { settled = true; t.step({ kind: 'quiet', pass: p }); }
  }
  let cycle = null;
  if (!settled) {
    const still = all.find((e) => s.dist[e.from] < Infinity && s.dist[e.from] + e.w < s.dist[e.to]);
    if (still) cycle = cycleFrom(all, s, viaEntry, store.count);
    t.step({ kind: 'check', entry: still || null, cycle });
  }
  const reached = Array.from(s.dist, (d) => d < Infinity);
  return t.finish({ kind: 'end', cycle }, {
    algorithm: 'bellman-ford', source, directed: store.directed, cycle, passed: passedOver(store, reached),
  });
}

// The records of a cycle (pieces), with its weight; an undirected record there and back is said so.
function cycleWords(cycle) {
  const total = cycle.reduce((sum, e) => sum + e.w, 0);
  if (cycle.length === 2 && cycle[0].record === cycle[1].record) {
    return [mention(cycle[0].record), ` there and back (an undirected record of negative weight is a cycle on its own, of weight ${n(total)})`];
  }
  const pieces = [];
  cycle.forEach((e, k) => pieces.push(...(k ? [' '] : []), mention(e.record)));
  return [...pieces, ` (weight ${n(total)})`];
}

export function story(step, r) {
  switch (step.kind) {
    case 'start': return [`Start at ${step.v} with distance 0, every other vertex at inf; then ` +
                          (step.passes ? `up to ${plural(step.passes, 'pass', 'passes')} over every list, vertex 0's first.`
                            : 'a graph of one vertex needs no pass but the last one, which checks.')];
    case 'pass': return [`Pass ${step.pass} of at most ${step.passes}: walk every list in turn and relax each record that ` +
                         'gives its far end a shorter distance.'];
    case 'relax': return relaxWords(step);
    case 'quiet': return [`Pass ${step.pass} lowered nothing: the distances are final.`];
    case 'check':
      if (!step.entry) return ['A last pass checks: no record lowers a distance any more, so the distances are final.'];
      return ['A last pass checks: ', ...entryWords(step.entry), ` would still lower ${step.entry.to}: there is a negative cycle ` +
              `${r.source} reaches: `, ...cycleWords(step.cycle), '.'];
    default:
      if (step.cycle) return ['No distance is shortest: the negative cycle ', ...cycleWords(step.cycle), ` can be gone round for ever.`,
                              ...passedWords(r.passed)];
      return ['Done: ', ...reachedWords(r), ...passedWords(r.passed)];
  }
}

export const frontier = () => null;
