// The page's model against the native program, in plain node: reading each
// link the program prints and replaying its records gives the program's own
// listings, and every record's fate and reasons, at every step. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node --test tests/model/*.test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay, duplicate, outOfBounds } from '../../viewer/src/model/replay.js';
import { fateText } from '../../viewer/src/model/records.js';
import { PROGRAM, transcriptRuns, sessionRuns, stateFrom, text, listings } from './native.mjs';

function assertMatches(store, block, where) {
  const shown = listings(store);
  assert.equal(shown.adjacency, text(block.adjacency), `${where}: adjacency`);
  assert.equal(shown.allEdges, text(block.allEdges), `${where}: all edges`);
}

const needsProgram = PROGRAM ? {} : { skip: 'EWG_PROGRAM is not set; point it at the edge-weighted-graph program' };

describe('the replay of every link the program prints gives its listings', needsProgram, () => {
  const runs = PROGRAM ? transcriptRuns((name, why) => test(`transcript ${name}`, { skip: why }, () => {})) : [];
  test('every transcript, at every step, with each record\'s reasons and state', () => {
    assert.ok(runs.length >= 10, 'the transcripts print links');
    for (const run of runs) {
      const last = run.blocks[run.blocks.length - 1];
      const graph = parseQuery(last.query);
      run.blocks.forEach((block, k) => {
        const store = replay(graph, k + 1);
        assertMatches(store, block, `${run.name} step ${k + 1}`);
        // The link printed at that step holds the same records, oldest first.
        assert.deepEqual(parseQuery(block.query).records, graph.records.slice(0, k + 1), `${run.name}: link ${k + 1}`);
      });
      const store = replay(graph);
      assert.deepEqual(store.fates.map((f) => f.reasons), run.blocks.map((b) => b.messages), `${run.name}: reasons`);
      const empty = replay(graph, 0);
      assert.equal(listings(empty).adjacency, text(Array.from({ length: graph.count }, (_, v) => `${v}->`)), `${run.name}: step 0`);
      assert.equal(listings(empty).allEdges, '');
    }
  });

  test('a thousand generated sessions: listings, states and reasons', () => {
    const runs = sessionRuns(1000, 20261221);
    assert.ok(runs.length > 850);
    for (const [n, r] of runs.entries()) {
      const last = r.blocks[r.blocks.length - 1], where = `session ${n}:\n${r.input}`;
      const store = replay(parseQuery(last.query));
      assertMatches(store, last, where);
      assert.deepEqual(store.fates.map((f) => f.reasons), r.blocks.map((b) => b.messages), `${where}: reasons`);
      assert.deepEqual(store.fates.map((f) => f.state),
        r.blocks.map((b, k) => stateFrom(r.directed, r.triples[k][0], r.triples[k][1], b.messages)), `${where}: states`);
    }
  });
});

describe('what became of each record', () => {
  const dup = duplicate, oob = outOfBounds;
  // Links hold records newest first; fates are listed oldest first.
  const cases = [
    ['undirected edge', '?u&w&graph=3,0,1,5', [['linked']]],
    ['undirected self-loop kept once', '?u&w&graph=3,1,1,2', [['linked', dup(1, 1)]]],
    ['the same self-loop again', '?u&w&graph=3,2,2,3,2,2,4', [['linked', dup(1, 2)], ['refused', dup(2, 2), dup(2, 2)]]],
    ['reversed pair, undirected', '?u&w&graph=3,1,0,9,0,1,5', [['linked'], ['refused', dup(2, 1), dup(2, 0)]]],
    ['first end out of range', '?u&w&graph=5,7,1,4', [['partial', oob(7, 5)]]],
    ['second end out of range', '?u&w&graph=5,1,7,4', [['partial', oob(7, 5)]]],
    ['a pair held through a second record', '?u&w&graph=5,1,7,3,7,1,4', [['partial', oob(7, 5)], ['refused', dup(2, 1), oob(7, 5)]]],
    ['no vertices', '?u&w&graph=0,0,0,1', [['refused', oob(0, 0), oob(0, 0)]]],
    ['parallel, directed', '?d&w&graph=3,0,1,9,0,1,5', [['linked'], ['refused', dup(2, 0)]]],
    ['reversed, directed', '?d&w&graph=3,1,0,9,0,1,5', [['linked'], ['linked']]],
    ['directed self-loop', '?d&w&graph=3,2,2,4,2,2,3', [['linked'], ['refused', dup(2, 2)]]],
    ['out of range, directed', '?d&w&graph=3,5,1,1', [['refused', oob(5, 3)]]],
  ];
  for (const [name, query, expected] of cases) {
    test(name, () => {
      const { fates } = replay(parseQuery(query));
      assert.deepEqual(fates.map((f) => [f.state, ...f.reasons]), expected);
      assert.deepEqual(fates.map(fateText), expected.map(([state, ...reasons], k) => [`#${k + 1} ${state}`, ...reasons].join('\n')));
    });
  }
});
