// The algorithms the page runs on the program's lists, in plain node,
// against plain textbook versions written here that take the neighbours of
// each vertex from the native program's own adjacency listing, in its
// order: breadth- and depth-first search give the same visiting order and
// tree, Dijkstra and Bellman-Ford the same distances, parents and negative
// cycles, Prim and Kruskal a spanning forest of the same weight and number
// of trees, on thousands of generated graphs (any int weights, self-loops,
// ends out of range, repeated and refused records, both kinds). Run:
//   EWG_PROGRAM=build/edge-weighted-graph node --test tests/model/algorithms.test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { recordText } from '../../viewer/src/model/records.js';
import { storyText } from '../../viewer/src/model/story.js';
import { runAlgorithm, stepStory, cannotRun, ALGORITHMS } from '../../viewer/src/model/algorithms/index.js';
import { stateAt, makeCursor } from '../../viewer/src/model/algorithms/trace.js';
import { SHOWN } from '../../viewer/src/model/algorithms/words.js';
import { PROGRAM, run, blocks, sessions, sessionInput, stateFrom } from './native.mjs';
import { random } from './sessions.mjs';
import { listEntries } from './listing.mjs';

const needsProgram = PROGRAM ? {} : { skip: 'EWG_PROGRAM is not set; point it at the edge-weighted-graph program' };

// ---- the graphs: every step of generated sessions, with the program's listing at that step ----

// Sessions bigger than native.mjs's: up to 30 vertices and 90 triples, so
// that searches go deep and trees have many records; a third of them with
// weights of 0 or more, mostly small, so that Dijkstra runs and meets equal
// distances (which the lowest vertex wins).
function biggerSessions(n, seed) {
  const rnd = random(seed), out = [];
  const int = (lo, hi) => lo + Math.floor(rnd() * (hi - lo + 1));
  for (let s = 0; s < n; s++) {
    const count = int(2, 30), directed = rnd() < 0.5, nonNegative = rnd() < 0.35;
    const triples = [];
    for (let t = int(1, 3 * count); t > 0; t--) {
      const id = () => (rnd() < 0.92 ? int(0, count - 1) : int(count, count + 3));
      const roll = rnd();
      let w = roll < 0.6 ? int(0, 40) : roll < 0.8 ? int(-(2 ** 31), 2 ** 31 - 1) : int(-8, 40);
      if (nonNegative) w = rnd() < 0.8 ? int(0, 6) : Math.abs(w) % 1000;   // small weights: many equal distances
      const earlier = triples.length ? triples[int(0, triples.length - 1)] : null;
      const how = rnd();
      if (earlier && how < 0.08) triples.push([earlier[1], earlier[0], w]);
      else if (earlier && how < 0.12) triples.push([earlier[0], earlier[1], w]);
      else if (how < 0.17) { const v = id(); triples.push([v, v, w]); }
      else triples.push([id(), id(), w]);
    }
    out.push({ input: sessionInput(count, directed, triples), directed, triples });
  }
  return out;
}

// Every step of every session: { where, store, count, directed, adj, refused }.
// adj[v] is vertex v's list as the program printed it (listing.mjs's
// entries, w a number), refused the numbers of the records the program
// refused on every list (from its messages).
function graphs() {
  const out = [];
  for (const s of [...sessions(300, 7001), ...biggerSessions(120, 7002)]) {
    const bs = blocks(run(s.input));
    if (!bs.length) continue;
    const graph = parseQuery(bs.at(-1).query);
    const refused = [];
    bs.forEach((block, k) => {
      const [a, b] = s.triples[k];
      if (stateFrom(s.directed, a, b, block.messages) === 'refused') refused.push(k + 1);
      out.push({ where: `${bs[k].query}`, store: replay(graph, k + 1), count: graph.count, directed: graph.directed,
                 adj: block.adjacency.map((line) => listEntries(line).map((e) => ({ ...e, w: Number(e.w) }))), refused: new Set(refused) });
    });
  }
  return out;
}

// ---- the textbook versions, on the listing ----

const inRange = (g, v) => v >= 0 && v < g.count;
const out = (g, u) => g.adj[u].filter((e) => inRange(g, e.to));

function bfs(g, s) {
  const order = new Array(g.count).fill(-1), parent = new Array(g.count).fill(-1), via = new Array(g.count).fill(null);
  let k = 0;
  order[s] = k++;
  const queue = [s];
  while (queue.length) {
    const u = queue.shift();
    for (const e of out(g, u)) {
      if (order[e.to] < 0) { order[e.to] = k++; parent[e.to] = u; via[e.to] = e.text; queue.push(e.to); }
    }
  }
  return { order, parent, via };
}

function dfs(g, s) {
  const order = new Array(g.count).fill(-1), parent = new Array(g.count).fill(-1), via = new Array(g.count).fill(null);
  let k = 0;
  const visit = (u) => {
    order[u] = k++;
    for (const e of out(g, u)) if (order[e.to] < 0) { parent[e.to] = u; via[e.to] = e.text; visit(e.to); }
  };
  visit(s);
  return { order, parent, via };
}

// Picks the unfinished vertex of least distance (the lowest of equal ones) each time.
function dijkstra(g, s) {
  const negative = g.adj.flat().find((e) => inRange(g, e.to) && e.w < 0);
  if (negative) return { negative: negative.text };
  const dist = new Array(g.count).fill(Infinity), parent = new Array(g.count).fill(-1), via = new Array(g.count).fill(null);
  const done = new Array(g.count).fill(false);
  dist[s] = 0;
  for (;;) {
    let u = -1;
    for (let v = 0; v < g.count; v++) if (!done[v] && dist[v] < Infinity && (u < 0 || dist[v] < dist[u])) u = v;
    if (u < 0) break;
    done[u] = true;
    for (const e of out(g, u)) {
      if (dist[u] + e.w < dist[e.to]) { dist[e.to] = dist[u] + e.w; parent[e.to] = u; via[e.to] = e.text; }
    }
  }
  return { dist, parent, via };
}

function bellmanFord(g, s) {
  const edges = g.adj.flat().filter((e) => inRange(g, e.to));
  const dist = new Array(g.count).fill(Infinity), parent = new Array(g.count).fill(-1), via = new Array(g.count).fill(null);
  dist[s] = 0;
  for (let pass = 1; pass < g.count; pass++) {
    for (const e of edges) {
      if (dist[e.from] < Infinity && dist[e.from] + e.w < dist[e.to]) {
        dist[e.to] = dist[e.from] + e.w; parent[e.to] = e.from; via[e.to] = e.text;
      }
    }
  }
  const cycle = edges.some((e) => dist[e.from] < Infinity && dist[e.from] + e.w < dist[e.to]);
  return { dist, parent, via, cycle };
}

// Kruskal on the records the listing shows on both ends' lists.
function spanningForest(g) {
  const both = g.adj.flat().filter((e) => inRange(g, e.to) && e.a !== e.b && e.from === e.a &&
                                         g.adj[e.b].some((f) => f.text === e.text));
  both.sort((e, f) => e.w - f.w);
  const up = Array.from({ length: g.count }, (_, v) => v);
  const find = (v) => (up[v] === v ? v : (up[v] = find(up[v])));
  const taken = [];
  for (const e of both) {
    const a = find(e.a), b = find(e.b);
    if (a !== b) { up[a] = b; taken.push(e.w); }
  }
  taken.sort((x, y) => x - y);
  return { total: taken.reduce((t, w) => t + w, 0), trees: g.count - taken.length, usable: new Set(both.map((e) => e.text)) };
}

// ---- what the page's run gives ----

const final = (r) => stateAt(r, r.steps.length - 1);
const vias = (state) => state.via.map((r) => (r ? recordText(r) : null));

// The refused records a run must name, once: those with an end at a vertex it walked.
const passedShould = (g, walked) => [...g.refused].filter((i) => {
  const r = g.store.fates[i - 1].record;
  return [r.a, r.b].some((v) => inRange(g, v) && walked[v]);
}).sort((x, y) => x - y);

// The records a run's stories name, with how many times each.
function mentions(r) {
  const seen = new Map();
  r.steps.forEach((_, k) => stepStory(r, k).forEach((p) => {
    if (typeof p !== 'string') seen.set(p.record, (seen.get(p.record) || 0) + 1);
  }));
  return seen;
}

// (A long list of them is cut after the first SHOWN.)
function assertPassedOver(g, r, walked, where) {
  const want = passedShould(g, walked), named = mentions(r);
  assert.deepEqual(r.passed.map((x) => x.i), want, `${where}: the refused records passed over`);
  for (const i of g.refused) {
    assert.equal(named.get(i) || 0, want.slice(0, SHOWN).includes(i) ? 1 : 0, `${where}: refused #${i} named once, or never`);
  }
}

describe('each algorithm against its textbook version on the program\'s listing', needsProgram, () => {
  const all = PROGRAM ? graphs() : [];
  const sources = (g) => [...new Set([0, g.count - 1, Math.floor(g.count / 2)])].filter((s) => s >= 0 && s < g.count);

  test('thousands of graphs, every step of a few hundred sessions', () => {
    assert.ok(all.length > 2500, `${all.length} graphs`);
    assert.ok(all.filter((g) => g.count >= 20).length > 300, 'big ones among them');
    assert.ok(all.filter((g) => g.refused.size).length > 500, 'with refused records');
  });

  for (const [name, reference] of [['bfs', bfs], ['dfs', dfs]]) {
    test(`${name}: the visiting order, the parents and the tree records`, () => {
      for (const g of all) {
        for (const s of sources(g)) {
          const where = `${name} from ${s} on ${g.where}`, r = runAlgorithm(name, g.store, s), end = final(r), want = reference(g, s);
          assert.deepEqual([...end.visit], want.order, `${where}: visiting order`);
          assert.deepEqual([...end.parent], want.parent, `${where}: parents`);
          assert.deepEqual(vias(end), want.via, `${where}: tree records`);
          assertPassedOver(g, r, want.order.map((o) => o >= 0), where);
        }
      }
    });
  }

  test('dijkstra: the distances and parents, and a negative weight refused by name', () => {
    let ran = 0, refused = 0;
    for (const g of all) {
      for (const s of sources(g)) {
        const where = `dijkstra from ${s} on ${g.where}`, r = runAlgorithm('dijkstra', g.store, s), want = dijkstra(g, s);
        if (want.negative) {
          refused++;
          assert.equal(r.error?.offer, 'bellman-ford', where);
          assert.equal(recordText(r.error.entry.record), want.negative, `${where}: the record named`);
          assert.match(storyText(stepStory(r, 0)), new RegExp(`${want.negative.replace(/[()+.]/g, '\\$&')} on ${r.error.entry.from}'s list has weight`));
          continue;
        }
        ran++;
        const end = final(r);
        assert.equal(r.error, undefined, where);
        assert.deepEqual([...end.dist], want.dist, `${where}: distances`);
        assert.deepEqual([...end.parent], want.parent, `${where}: parents`);
        assert.deepEqual(vias(end), want.via, `${where}: tree records`);
        assertPassedOver(g, r, want.dist.map((d) => d < Infinity), where);
      }
    }
    assert.ok(ran > 1000 && refused > 1000, `${ran} run, ${refused} refused`);
  });

  test('bellman-ford: the distances and parents, or a negative cycle the source reaches, named record by record', () => {
    let cycles = 0;
    for (const g of all) {
      for (const s of sources(g)) {
        const where = `bellman-ford from ${s} on ${g.where}`, r = runAlgorithm('bellman-ford', g.store, s), want = bellmanFord(g, s);
        const end = final(r);
        assert.equal(Boolean(r.cycle), want.cycle, `${where}: a negative cycle`);
        assertPassedOver(g, r, want.dist.map((d) => d < Infinity), where);
        if (!want.cycle) {
          assert.deepEqual([...end.dist], want.dist, `${where}: distances`);
          assert.deepEqual([...end.parent], want.parent, `${where}: parents`);
          assert.deepEqual(vias(end), want.via, `${where}: tree records`);
          continue;
        }
        cycles++;
        // A closed walk along the program's lists, of negative weight, from a vertex the source reaches.
        const c = r.cycle;
        assert.ok(c.length >= 1, where);
        c.forEach((e, k) => {
          assert.equal(e.to, c[(k + 1) % c.length].from, `${where}: the cycle is closed`);
          assert.ok(g.adj[e.from].some((f) => f.text === recordText(e.record) && f.to === e.to), `${where}: ${recordText(e.record)} is on ${e.from}'s list`);
        });
        assert.ok(c.reduce((t, e) => t + e.w, 0) < 0, `${where}: the cycle weighs less than 0`);
        assert.ok(want.dist[c[0].from] < Infinity, `${where}: the source reaches the cycle`);
        const told = storyText(stepStory(r, r.steps.length - 1));
        for (const e of c) assert.ok(told.includes(recordText(e.record)), `${where}: the story names ${recordText(e.record)}`);
      }
    }
    assert.ok(cycles > 300, `${cycles} negative cycles`);
  });

  test('prim and kruskal: a spanning forest of the least total weight and as many trees, of records on both lists', () => {
    let forests = 0;
    for (const g of all) {
      for (const name of ['prim', 'kruskal']) {
        const where = `${name} on ${g.where}`;
        if (g.directed) {
          assert.match(cannotRun(name, g.store, 0), /directed/, where);
          continue;
        }
        const r = runAlgorithm(name, g.store, 0), want = spanningForest(g), records = [...final(r).tree.keys()];
        assert.equal(r.forest.total, want.total, `${where}: total weight`);
        assert.equal(r.forest.trees, want.trees, `${where}: trees`);
        assert.equal(records.length, g.count - want.trees, `${where}: the tree records`);
        // No cycle, and only records on both ends' lists, never a self-loop.
        const up = Array.from({ length: g.count }, (_, v) => v);
        const find = (v) => (up[v] === v ? v : (up[v] = find(up[v])));
        for (const rec of records) {
          assert.ok(want.usable.has(recordText(rec)), `${where}: ${recordText(rec)} is on both lists`);
          assert.notEqual(find(rec.a), find(rec.b), `${where}: ${recordText(rec)} closes a cycle`);
          up[find(rec.a)] = find(rec.b);
        }
        assertPassedOver(g, r, new Array(g.count).fill(true), where);
        forests++;
      }
    }
    assert.ok(forests > 1500, `${forests} forests`);
  });
});

describe('the steps of a run', () => {
  const store = (q) => replay(parseQuery(q));
  // 0-1:5, 0-3:2, 1-2:7 typed in that order, 1-0:9 refused, a loop on 3, 2-4:1.
  const FIVE = '?u&w&graph=5,2,4,1,3,3,1,1,0,9,1,2,7,0,3,2,0,1,5';

  test('the state at any step is the same reached forward, backward or from the start', () => {
    for (const name of Object.keys(ALGORITHMS)) {
      const r = runAlgorithm(name, store(FIVE), 0), cursor = makeCursor(r), rnd = random(5);
      for (let n = 0; n < 60; n++) {
        const k = Math.floor(rnd() * r.steps.length);
        const moved = cursor.at(k), fresh = stateAt(r, k);
        assert.deepEqual({ ...moved, tree: [...moved.tree] }, { ...fresh, tree: [...fresh.tree] }, `${name} step ${k}`);
      }
    }
  });

  test('a run longer than its step limit keeps its first steps and ends in the same state', () => {
    const rnd = random(11), id = () => Math.floor(rnd() * 40);
    const big = store('?u&w&graph=40,' + Array.from({ length: 120 }, () => `${id()},${id()},${Math.floor(rnd() * 17)}`).join(','));
    for (const name of Object.keys(ALGORITHMS)) {
      const whole = runAlgorithm(name, big, 0), cut = runAlgorithm(name, big, 0, { maxSteps: 10 });
      assert.ok(whole.steps.length > 10, name);
      assert.equal(cut.steps.length, 10, name);
      assert.equal(cut.steps.at(-1).skipped, whole.steps.length - 10, `${name}: the steps left out are counted`);
      for (let k = 0; k < 9; k++) assert.deepEqual(stateAt(cut, k).visit, stateAt(whole, k).visit, `${name} step ${k}`);
      const [a, b] = [final(cut), final(whole)];
      assert.deepEqual({ ...a, tree: [...a.tree] }, { ...b, tree: [...b.tree] }, `${name}: the end`);
    }
  });

  // What a student reads: a table of (algorithm, link, step, story).
  const STORIES = [
    ['bfs', FIVE, 1, 'Take 0 from the front of the queue and walk its list (2 records).'],
    ['bfs', FIVE, 3, '(0,3:2): 3 is new: visit it (3rd), reached from 0, and put it at the back of the queue.'],
    ['bfs', FIVE, -1, 'The queue is empty: 5 of 5 vertices visited from 0. A refused record is on no list, so the run never saw (1,0:9).'],
    ['dfs', FIVE, 7, '4\'s list is done: back to 2\'s list.'],
    ['dijkstra', FIVE, 4, 'Take 3 from the priority queue (distance 2): its distance is final; relax each record on its list.'],
    ['dijkstra', FIVE, 12, 'Relax (2,4:1): 4 now 13 via 2.'],
    ['dijkstra', '?d&w&graph=3,1,2,-4,0,1,5', 0,
     'Dijkstra\'s algorithm needs weights of 0 or more, and (1,2:-4) on 1\'s list has weight -4. Bellman-Ford allows negative weights.'],
    ['dijkstra', '?d&w&graph=4,2,7,1,0,2,1', -1, 'The priority queue is empty: 2 of 4 vertices reached from 0 (not reached: 1 and 3).'],
    ['dijkstra', '?d&w&graph=4,2,7,1,0,2,1', 4, '(2,7:1): 7 is no vertex (0 to 3), so there is nothing to follow.'],
    ['bellman-ford', '?d&w&graph=3,2,1,-4,1,2,1,0,1,5', -2,
     'A last pass checks: (1,2:1) would still lower 2: there is a negative cycle 0 reaches: (2,1:-4) (1,2:1) (weight -3).'],
    ['bellman-ford', '?u&w&graph=3,1,2,-3,0,1,5', -1,
     'No distance is shortest: the negative cycle (1,2:-3) there and back (an undirected record of negative weight is a cycle on its own, of weight -6) can be gone round for ever.'],
    ['prim', FIVE, 3, 'Take 3 from the priority queue (key 2): (0,3:2) joins the tree, and 3 with it; look at each record on 3\'s list.'],
    ['prim', FIVE, 4, '(0,3:2) on 3\'s list: 0 is in the tree already.'],
    ['prim', FIVE, 5, '(3,3:1): a self-loop is never in a tree.'],
    ['kruskal', FIVE, -1, 'Every record is looked at: the minimum spanning forest has total weight 15 in 1 tree (4 records). ' +
     'A refused record is on no list, so the run never saw (1,0:9).'],
    ['prim', '?d&w&graph=3,0,1,5', 0, 'A spanning tree joins vertices by undirected records; this graph is directed.'],
  ];
  for (const [name, q, k, want] of STORIES) {
    test(`${name} on ${q}, step ${k}: ${want}`, () => {
      const r = runAlgorithm(name, store(q), 0);
      assert.equal(storyText(stepStory(r, k < 0 ? r.steps.length + k : k)), want);
    });
  }

  test('distances and totals are in the program\'s number form', () => {
    const r = runAlgorithm('dijkstra', store('?d&w&graph=3,1,2,1234565,0,1,1e+06'), 0);
    const told = r.steps.map((_, k) => storyText(stepStory(r, k))).join('\n');
    assert.match(told, /Relax \(1,2:1234565\): 2 now 2\.23456e\+06 via 1 \(was inf\)|Relax \(1,2:1234565\): 2 now 2\.23456e\+06 via 1\./);   // 2234565, a tie: to the even digit
    const k = runAlgorithm('kruskal', store('?u&w&graph=3,1,2,999999,0,1,1'), 0);
    assert.equal(k.forest.total, 1000000);
    assert.match(storyText(stepStory(k, k.steps.length - 1)), /total weight 1e\+06 in 1 tree/);
  });

  test('what cannot run says why', () => {
    const cases = [
      ['prim', '?d&w&graph=3,0,1,5', 0, /directed/],
      ['kruskal', '?d&w&graph=3,0,1,5', null, /directed/],
      ['bfs', '?u&w&graph=0,', 0, /no vertices/],
      ['dfs', '?u&w&graph=3,0,1,5', 3, /0 to 2/],
      ['bfs', '?u&w&graph=3,0,1,5', 0, null],
      ['kruskal', '?u&w&graph=3,0,1,5', null, null],
    ];
    for (const [name, q, s, why] of cases) {
      const said = cannotRun(name, store(q), s);
      if (why) assert.match(said, why, `${name} ${q}`); else assert.equal(said, null, `${name} ${q}`);
    }
  });
});
