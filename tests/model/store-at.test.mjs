// The store at a step cut from the graph's whole replay (store-at.js) is
// the store a replay up to that step makes, at every step, in any order of
// steps, made afresh or from the store of the step before; and a step's view (drawn.js viewAt, classify) is the view made
// afresh from that store. In plain node:
//   node --test tests/model/store-at.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { storeAt } from '../../viewer/src/model/store-at.js';
import { viewAt, classify } from '../../viewer/src/model/drawn.js';
import { random } from './sessions.mjs';

// Links of every kind of record: duplicates both ways, self-loops, ends out
// of range, a vertex with many records, no vertices; and random ones.
const GRAPHS = [
  '?u&w&graph=3,0,1,5',
  '?u&w&graph=3,2,2,3,2,2,4,1,0,9,0,1,5',
  '?u&w&graph=5,1,7,3,7,1,4,9,9,1,0,0,2',
  '?d&w&graph=3,0,1,9,0,1,5,1,0,9,2,2,4,5,1,1',
  '?u&w&graph=0,0,0,1,1,1,2',
  ...[['u', 1], ['d', 2], ['u', 3]].map(([kind, seed]) => {
    const rnd = random(seed), n = 6, records = [];
    for (let k = 0; k < 60; k++) records.push(Math.floor(rnd() * (n + 2)) - 1, Math.floor(rnd() * (n + 2)), Math.floor(rnd() * 9));
    return `?${kind}&w&graph=${n},${records.join(',')}`;
  }),
];

// The steps in the order a user might pick them: last, back one by one, to
// the first, jumps both ways, beyond the ends.
const order = (total) => [total, ...Array.from({ length: total }, (_, k) => total - 1 - k), total, 0,
  Math.floor(total / 2), 1, total, Math.floor(total / 3), -4, total + 9];

const plain = (store) => ({ ...store, fates: store.fates.map((f) => [f.record, f.state, f.second, f.reasons]) });

for (const query of GRAPHS) {
  test(`the store and the view at every step of ${query.slice(0, 40)}`, () => {
    const graph = parseQuery(query), total = graph.records.length;
    let was = null;
    for (const step of order(total)) {
      const at = Math.max(0, Math.min(step, total)), store = storeAt(graph, step), fresh = replay(graph, at);
      assert.deepEqual(plain(store), plain(fresh), `store at step ${step}`);
      // (and made from the store of the step before, as the page makes it)
      const next = storeAt(graph, step, was);
      assert.deepEqual(plain(next), plain(fresh), `store at step ${step} from step ${was?.step}`);
      was = next;
      const view = viewAt(graph, store);
      // (made afresh: the records with their states, and a view classify has not seen)
      const records = graph.records.slice(0, at).map((r) => ({ ...r, state: fresh.fates[r.i - 1].state }));
      const anew = { directed: graph.directed, count: graph.count, records, listed: fresh.chains.map((c) => c.length) };
      assert.deepEqual({ ...view, records: view.records.map(({ fate, ...r }) => r) }, anew, `view at step ${step}`);
      const sorted = (v) => { const { drawn, undrawable } = classify(v); return [drawn.map((d) => ({ ...d, r: d.r.i })), undrawable.map((r) => r.i)]; };
      assert.deepEqual(sorted(view), sorted(anew), `drawn and undrawable at step ${step}`);
    }
  });
}
