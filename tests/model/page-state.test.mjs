// The page's state and its rules (viewer/src/model/page-state.js): what a
// link, a printed link, a step, Restart and Re-layout make of the state,
// and what they tell the view to redo.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import {
  EMPTY, open, follow, stepTo, read, carryingOn, clear, relayout, drag, combine, owing, linkOf, runAlgorithm, runStep, stopRun,
  select,
} from '../../viewer/src/model/page-state.js';

const TWO = 'u&w&graph=3,1,2,7,0,1,5';          // 0-1 (5), then 1-2 (7): links list records newest first
const THREE = 'u&w&graph=3,2,0,4,1,2,7,0,1,5';  // TWO and 2-0 (4)
const shown = (query) => open(EMPTY, query).state;

describe('opening a link', () => {
  test('a good link shows its graph at its last step, laid out afresh', () => {
    const { state, change } = open(EMPTY, `?${TWO}`, 'https://x.example/v.html');
    assert.equal(state.graph.records.length, 2);
    assert.equal(state.step, 2);
    assert.equal(state.query, TWO, 'the query is kept without its "?"');
    assert.deepEqual(change, { graph: 'new', from: 0, layout: true });
    assert.equal(linkOf(state, 'own'), `https://x.example/v.html?${TWO}`);
    assert.equal(linkOf(open(EMPTY, TWO).state, 'file:///own.html'), `file:///own.html?${TWO}`);
    assert.ok(Object.isFrozen(state));
  });

  test('the same link again changes nothing but what the console read', () => {
    const before = drag(shown(TWO)).state;
    assert.equal(open(before, TWO).change, null);
    assert.equal(open(before, TWO).state.dragged, true, 'a dragged vertex stays dragged');
    const reading = { records: 2 };
    const again = open(before, TWO, '', { reading });
    assert.equal(again.state.reading, reading);
    assert.deepEqual(again.change, { graph: null, from: 2, told: true });
  });

  // [what, query, pending, graph shown before?, message kind or null, graph kept?]
  const BAD = [
    ['a broken link, nothing shown', 'u&w&graph=3,0,1', false, false, 'error'],
    ['a broken link over a graph', 'u&w&graph=3,0,1', false, true, 'error'],
    ['a link still being typed', 'u&w&graph=3,0,1', true, true, 'pending'],
    ['no link, nothing shown', '', false, false, 'info'],
    ['no link over a graph', '', false, true, null],
  ];
  for (const [what, query, pending, before, kind] of BAD) {
    test(`${what}: the graph shown stays, the message says why`, () => {
      const was = before ? shown(TWO) : EMPTY;
      const { state, change } = open(was, query, '', { pending });
      assert.equal(change, null, 'nothing drawn changes');
      assert.equal(state.graph, was.graph);
      assert.equal(state.message?.kind ?? null, kind);
      if (kind) assert.ok(state.message.text.length > 0);
    });
  }

  test('a good link after a bad one takes the message away', () => {
    const bad = open(shown(TWO), 'u&w&graph=3,0,1').state;
    assert.equal(open(bad, THREE).state.message, null);
    assert.equal(open(bad, TWO).state.message, null, 'also the link already shown');
  });
});

describe('following the console', () => {
  test('a link that adds records after the last shown grows the graph: the vertices keep their places', () => {
    const before = drag(relayout(shown(TWO)).state).state;
    const { state, change } = follow(before, THREE, '', { records: 3 });
    assert.deepEqual(change, { graph: 'grown', from: 2 });
    assert.equal(state.step, 3);
    assert.equal(state.seed, before.seed, 'the layout goes on from the same seed');
    assert.equal(state.dragged, true);
  });

  // Links that do not carry on from TWO: each is a new graph.
  const NEW = [
    ['another count', 'u&w&graph=4,2,0,4,1,2,7,0,1,5'],
    ['directed', 'd&w&graph=3,2,0,4,1,2,7,0,1,5'],
    ['an earlier record changed', 'u&w&graph=3,2,0,4,1,2,8,0,1,5'],
    ['fewer records', 'u&w&graph=3,0,1,5'],
  ];
  for (const [what, query] of NEW) {
    test(`${what}: a new graph`, () => {
      const { state, change } = follow(drag(shown(TWO)).state, query);
      assert.equal(change.graph, 'new');
      assert.equal(state.dragged, false);
      assert.equal(state.seed, 0);
    });
  }

  test('a run pausing tells the story only when it is of the reading shown', () => {
    const reading = { records: 2 };
    const state = follow(EMPTY, TWO, '', reading).state;
    assert.deepEqual(read(state, reading).change, { graph: null, from: 2, told: true });
    assert.equal(read(state, { records: 2 }).change, null);
    assert.equal(carryingOn(state).state.reading, null, 'another run types the records shown');
  });
});

describe('steps, Restart and Re-layout', () => {
  const STEPS = [[0, 0], [1, 1], [-3, 0], [99, 2], [1.7, 1], [NaN, 2]];
  for (const [asked, step] of STEPS) {
    test(`step ${asked} shows step ${step}`, () => {
      const { state, change } = stepTo(stepTo(shown(TWO), 1).state, asked);
      assert.equal(state.step, step);
      assert.deepEqual(change, step === 1 ? null : { graph: null, from: 1 });
    });
  }

  test('Restart shows nothing; with nothing shown it changes nothing', () => {
    assert.deepEqual(clear(shown(TWO)), { state: EMPTY, change: { graph: 'cleared', from: 0 } });
    assert.equal(clear(EMPTY).change, null);
    assert.equal(stepTo(EMPTY, 3).change, null);
  });

  test('Re-layout lets dragged vertices go and takes the next seed; the link again takes the first', () => {
    const dragged = drag(shown(TWO)).state;
    const once = relayout(dragged), twice = relayout(once.state);
    assert.deepEqual(once.change, { graph: null, from: 2, layout: true });
    assert.deepEqual([once.state.seed, once.state.dragged, twice.state.seed], [1, false, 2]);
    assert.equal(open(twice.state, THREE).state.seed, 0);
  });
});

describe('changes one after the other', () => {
  const CASES = [
    [{ graph: 'new', from: 0, layout: true }, { graph: null, from: 5 }, { graph: 'new', from: 0, layout: true, told: false, run: false }],
    [{ graph: 'grown', from: 2 }, { graph: 'grown', from: 3 }, { graph: 'grown', from: 2, layout: false, told: false, run: false }],
    [{ graph: null, from: 2, told: true }, { graph: 'grown', from: 2 }, { graph: 'grown', from: 2, layout: false, told: false, run: false }],
    [{ graph: null, from: 2, told: true }, { graph: null, from: 2, told: true }, { graph: null, from: 2, layout: false, told: true, run: false }],
    [{ graph: 'new', from: 0 }, { graph: 'cleared', from: 0 }, { graph: 'cleared', from: 0, layout: false, told: false, run: false }],
    [{ graph: 'cleared', from: 0 }, { graph: 'new', from: 0, layout: true }, { graph: 'new', from: 0, layout: true, told: false, run: false }],
    [{ graph: null, from: 2, run: true }, { graph: 'grown', from: 2 }, { graph: 'grown', from: 2, layout: false, told: false, run: false }],
    [{ graph: null, from: 2, run: true }, { graph: null, from: 2, run: true }, { graph: null, from: 2, layout: false, told: false, run: true }],
  ];
  for (const [first, then, both] of CASES) {
    const name = (c) => `${c.graph}${c.told ? ' (told)' : ''}${c.run ? ' (run)' : ''}`;
    test(`${name(first)} then ${name(then)}`, () => {
      assert.deepEqual(combine(first, then), both);
    });
  }
});

test('a side panel filled in pieces owes what it has not done of a change along with the next', () => {
  const grown = { graph: 'grown', from: 2 }, told = { graph: null, from: 3, told: true };
  const CASES = [
    ['nothing owed, a change', null, grown, { change: grown, rest: true }],
    ['nothing owed, more of the story', null, told, { change: told, rest: false }],
    ['a growth owed whole, more of the story', { change: grown, rest: true }, told,
      { change: { graph: 'grown', from: 2, layout: false, told: false, run: false }, rest: true }],
    ['the store shown, the rest owed, more of the story', { change: null, rest: true }, told, { change: told, rest: true }],
    ['only the story owed, more of it', { change: told, rest: false }, told,
      { change: { graph: null, from: 3, layout: false, told: true, run: false }, rest: false }],
  ];
  for (const [name, owed, change, due] of CASES) assert.deepEqual(owing(owed, change), due, name);
});

describe('the algorithm run asked for', () => {
  const running = () => runAlgorithm(shown(TWO), 'bfs', 0).state;

  test('Run asks for the algorithm from its start vertex, at its first step; only the run changes', () => {
    const { state, change } = runAlgorithm(shown(TWO), 'dijkstra', 1);
    assert.deepEqual(state.run, { algorithm: 'dijkstra', source: 1, at: 0, end: false });
    assert.deepEqual(change, { graph: null, from: 2, run: true });
    assert.ok(Object.isFrozen(state.run));
    assert.equal(runAlgorithm(EMPTY, 'bfs', 0).change, null, 'nothing to run on');
  });

  // [k asked, last step of the run, at, end]
  const STEPS = [[3, 9, 3, false], [9, 9, 9, true], [12, 9, 9, true], [-2, 9, 0, false], [2.7, 9, 2, false], [NaN, 9, 9, true]];
  for (const [k, last, at, end] of STEPS) {
    test(`a step of the run: ${k} of 0..${last} shows ${at}${end ? ', its last' : ''}`, () => {
      const { state, change } = runStep(running(), k, last);
      assert.deepEqual([state.run.at, state.run.end, state.run.algorithm], [at, end, 'bfs']);
      assert.equal(change?.run ?? null, at === 0 ? null : true, 'the step shown again changes nothing');
    });
  }

  test('the run stays through steps of the build, Re-layout and records the console adds', () => {
    const at = runStep(running(), 5, 5).state;
    for (const { state } of [stepTo(at, 1), relayout(at), follow(at, THREE)]) assert.equal(state.run, at.run);
  });

  test('it goes with the graph: another link, Restart, or Clear', () => {
    const at = running();
    assert.equal(open(at, 'u&w&graph=4,0,1,5').state.run, null);
    assert.equal(clear(at).state.run, null);
    const { state, change } = stopRun(at);
    assert.deepEqual([state.run, change], [null, { graph: null, from: 2, run: true }]);
    assert.equal(stopRun(state).change, null, 'nothing to clear');
  });
});

describe('the selection', () => {
  test('the pointer on a record or a vertex selects it; on the same again, or on nothing twice, changes nothing', () => {
    const { state, change } = select(shown(TWO), { record: 2 });
    assert.deepEqual(state.selected, { record: '2' }, 'record numbers as the page\'s data-record has them');
    assert.deepEqual(change, { graph: null, from: 2, selected: true });
    assert.equal(select(state, { record: '2' }).change, null);
    const vertex = select(state, { vertex: 0 }).state;
    assert.deepEqual(vertex.selected, { vertex: 0 });
    assert.equal(select(vertex, null).state.selected, null);
    assert.equal(select(shown(TWO), null).change, null);
    assert.equal(select(EMPTY, { vertex: 0 }).change, null, 'nothing shown, nothing to select');
  });

  // [selected, step to, still selected]
  const STEPPED = [[{ record: '2' }, 1, false], [{ record: '1' }, 1, true], [{ record: '2' }, 0, false], [{ vertex: 2 }, 0, true]];
  for (const [target, step, kept] of STEPPED) {
    test(`${JSON.stringify(target)} at step ${step}: ${kept ? 'kept' : 'gone'}`, () => {
      const { state } = stepTo(select(shown(TWO), target).state, step);
      assert.deepEqual(state.selected, kept ? target : null);
    });
  }

  test('it stays while the console adds records, and goes with the graph', () => {
    const at = select(shown(TWO), { vertex: 1 }).state;
    assert.deepEqual(follow(at, THREE).state.selected, { vertex: 1 });
    assert.equal(open(at, 'u&w&graph=4,0,1,5').state.selected, null);
    assert.equal(clear(at).state.selected, null);
  });
});
