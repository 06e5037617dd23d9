// Each step's story (model/story.js): what the record added at that step is
// and what became of it. Checked word for word on a small session, and
// against the program's own lines on every transcript and five hundred
// generated sessions: each list the story says refused the record is one the
// program printed a refusal for, each record it names as already holding
// the pair is on that vertex's printed list, and each list it says took the
// record ends with it.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay, duplicate, outOfBounds, samePair } from '../../viewer/src/model/replay.js';
import { recordText } from '../../viewer/src/model/records.js';
import { offers, stepStory, storyText } from '../../viewer/src/model/story.js';
import { PROGRAM, transcriptRuns, sessionRuns, stateFrom } from './native.mjs';

describe('the story of each step, word for word', () => {
  const graph = parseQuery('?u&w&graph=4,5,2,3,1,0,9,1,2,7,0,1,5');
  const cases = [
    [0, 'No record typed yet: every list is empty.'],
    [1, 'Record #1 (0,1:5) is linked: it went on vertex 0\'s list, and its second record on vertex 1\'s list.'],
    [3, 'Record #3 (1,0:9) was refused on both lists, because {0,1} is already there as #1; it is on the all-edges list only.'],
    [4, 'Record #4 (5,2:3) is partial: it went on vertex 2\'s list only, as vertex 5 is out of range (0 to 3).'],
  ];
  for (const [step, text] of cases) test(`step ${step}`, () => assert.equal(storyText(stepStory(replay(graph, step))), text));

  test('the records it names are pieces of their own, for the page to link', () => {
    const named = stepStory(replay(graph, 3)).filter((p) => typeof p !== 'string');
    assert.deepEqual(named, [{ record: 3, text: 'Record #3 (1,0:9)' }, { record: 1, text: '#1' }]);
  });

  const others = [
    ['an undirected self-loop', '?u&w&graph=3,1,1,2', /^Record #1 \(1,1:2\) is linked: it went on vertex 1's list once; its second record was refused there/],
    ['held through a second record, and out of range', '?u&w&graph=5,1,7,3,7,1,4',
      /^Record #2 \(1,7:3\) was refused on both lists, because vertex 1's list already holds \{1,7\} as #1 and vertex 7 is out of range \(0 to 4\)/],
    ['no vertices at all', '?u&w&graph=0,0,0,1', /because vertex 0 is out of range \(the graph has no vertices\)/],
    ['directed, a duplicate', '?d&w&graph=3,0,1,9,0,1,5', /^Record #2 \(0,1:9\) was refused, because vertex 0's list already holds \{0,1\} as #1;/],
    ['directed, its other end out of range', '?d&w&graph=3,0,7,1', /is linked: it went on vertex 0's list; its other end, 7, is out of range \(0 to 2\)/],
    ['undirected, its second end refused', '?u&w&graph=3,2,1,4,1,2,3', /^Record #2 \(2,1:4\) was refused on both lists, because \{1,2\} is already there as #1/],
    ['partial, its first record kept', '?u&w&graph=5,1,7,4', /went on vertex 1's list only, as vertex 7 is out of range \(0 to 4\); its second record was freed\.$/],
  ];
  for (const [name, query, want] of others) {
    test(name, () => assert.match(storyText(stepStory(replay(parseQuery(query)))), want));
  }
});

// The story's claims for the record typed at block k, checked against the
// program's lines for it.
function assertTellsProgram(graph, block, k, where) {
  const store = replay(graph, k);
  const record = graph.records[k - 1], tried = offers(store, record);
  const refusals = tried.filter((o) => o.result !== 'linked').map((o) =>
    (o.result === 'out of range' ? outOfBounds(o.vertex, graph.count) : duplicate(record.i, o.vertex)));
  assert.deepEqual(refusals, block.messages, `${where}: the lists that refused it`);
  for (const o of tried) {
    const printed = block.adjacency[o.vertex];
    if (o.result === 'linked') assert.ok(printed.endsWith(recordText(record)), `${where}: ${printed} ends with it`);
    if (o.result === 'duplicate') {
      assert.ok(samePair(o.holder, record) && o.holder.i <= record.i, `${where}: #${o.holder.i} holds the pair`);
      assert.ok(printed.includes(recordText(o.holder)), `${where}: #${o.holder.i} is on ${printed}`);
    }
  }
  const text = storyText(stepStory(store));
  const state = stateFrom(graph.directed, record.a, record.b, block.messages);
  assert.match(text, new RegExp(`^Record #${k} \\S+ (is|was) ${state}\\b`), `${where}: ${text}`);
  for (const o of tried.filter((t) => t.holder && t.holder !== record)) assert.ok(text.includes(`as #${o.holder.i}`), `${where}: names #${o.holder.i}`);
}

const needsProgram = PROGRAM ? {} : { skip: 'EWG_PROGRAM is not set; point it at the edge-weighted-graph program' };

describe('each story agrees with the program\'s lines', needsProgram, () => {
  const check = (runs) => {
    for (const [n, run] of runs.entries()) {
      const graph = parseQuery(run.blocks[run.blocks.length - 1].query);
      run.blocks.forEach((block, k) => assertTellsProgram(graph, block, k + 1, `${run.name ?? `session ${n}`} step ${k + 1}`));
    }
  };
  const runs = PROGRAM ? transcriptRuns((name, why) => test(`transcript ${name}`, { skip: why }, () => {})) : [];
  test('every transcript, at every step', () => {
    assert.ok(runs.length >= 10);
    check(runs);
  });
  test('five hundred generated sessions, at every step', () => check(sessionRuns(500, 20261222)));
});
