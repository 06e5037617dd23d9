// What the program made of the input typed (model/reading.js) and how the
// story tells it (model/story.js): worked out from the input and the native
// program's own output for it. Word for word on a table of inputs; on
// five hundred generated sessions with bad tokens, refused counts and cut
// input, every retry line the program printed is told for a token, and every
// record told is the record its link holds; fed line by line to the
// WebAssembly program, as the console feeds it, it reads the same as from
// the whole output. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node --test tests/model/reading.test.mjs
import { test, describe, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Reading } from '../../viewer/src/model/reading.js';
import { OutputEvents } from '../../viewer/src/model/output-events.js';
import { readingSentences, sinceStory, typedStory } from '../../viewer/src/model/story.js';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { startSession } from '../../viewer/src/model/console-session.js';
import { PROGRAM, run } from './native.mjs';
import { randomSession } from './sessions.mjs';

const needsProgram = PROGRAM ? {} : { skip: 'EWG_PROGRAM is not set; point it at the edge-weighted-graph program' };
const RETRY = "That's not an integer - please try again: ";

// The reading of input and the program's output for it, the output handed
// over in odd pieces (a line may be cut anywhere). Input that ends in a
// newline is read as the console's program, waiting for more, reads it.
function readingOf(input, output = run(input), end = !input.endsWith('\n')) {
  const reading = new Reading();
  reading.typed(input);
  if (end) reading.end();
  for (let at = 0, size = 7; at < output.length; at += size, size = (size * 13) % 97 + 1) reading.printed(output.slice(at, at + size));
  return reading;
}

// What the story says of each record told and of the input since the last: { '#k': text, since: text }.
function told(reading) {
  const out = {};
  for (const [k, t] of reading.byRecord) out[`#${k}`] = readingSentences(t.notes).join(' ');
  const since = sinceStory(reading).join(' ');
  if (since) out.since = since;
  return out;
}

describe('what the program did with the input, word for word', needsProgram, () => {
  const HEAD = '3\nn\n';
  const cases = [
    ['a plain session tells nothing', `${HEAD}0 1 5\n1 2 7\n`, {}],
    ['a token that is not an integer, the rest of its line discarded', `${HEAD}0 1 5\n2 x 5\n`,
      { since: 'x, read as the second vertex id, is not an integer: the program discarded the rest of the line (5) and asked for it again. ' +
               'So far the next record has 2 as its first vertex id.' }],
    ['then the record it becomes, with what its last line left over', `${HEAD}0 1 5\n2 x 5\n1 2 3\n`,
      { '#2': 'x, read as the second vertex id, is not an integer: the program discarded the rest of the line (5) and asked for it again.',
        since: '3, typed on the same line after record #2, was read as the first vertex id.' }],
    ['a decimal: read as its whole part, its fraction asked again', `${HEAD}3.5 4 2\n1 2\n`,
      { '#1': '3.5 was read as 3 (the first vertex id), and its .5 as the second vertex id, which is not an integer: ' +
              'the program discarded the rest of the line (4 2) and asked for it again.' }],
    ['a decimal weight leaves its fraction to the next record', `${HEAD}0 1 2.5\n1 2 3\n`,
      { '#1': '2.5 was read as 2 (the weight); its .5 was left for the next read.',
        '#2': '.5, left over from 2.5, read as the first vertex id, is not an integer: the program asked for it again.' }],
    ['a number beyond an int', `${HEAD}0 99999999999 5\n1 2\n`,
      { '#1': '99999999999, read as the second vertex id, is beyond an int (at most 2147483647): ' +
              'the program discarded the rest of the line (5) and asked for it again.' }],
    ['a negative number beyond an int', `${HEAD}0 1 -2147483649 7\n4\n`,
      { '#1': '-2147483649, read as the weight, is beyond an int (at least -2147483648): the program discarded the rest of the line (7) and asked for it again.' }],
    ['refused counts, and the rest of their lines', '-3 9\n99999999999\n3\nn\n0 1 5\n',
      { '#1': '-3 was refused as the vertex count (the number of nodes must be 0 or more) and asked for again; the rest of its line (9) was discarded. ' +
              '99999999999 was refused as the vertex count (not enough memory for that many nodes) and asked for again.' }],
    ['a count too large to allocate: only the program knows', '2000000000\n2\nn\n0 1 5\n',
      { '#1': '2000000000 was refused as the vertex count (not enough memory for that many nodes) and asked for again.' }],
    ['a decimal count: its fraction answers the direction', '3.5\nn\n0 1 2\n',
      { '#1': '3.5 was read as 3 vertices, and its .5 as the answer to directed or not: it does not start with y, so the graph is undirected. ' +
              'n, read as the first vertex id, is not an integer: the program asked for it again.' }],
    ['a count that is no number', 'x\nn\n0 1 5\n',
      { '#1': 'x is not a number, so the graph has 0 vertices and the direction was not asked. ' +
              'The rest of that line (x) was discarded, and the first vertex id asked for again. ' +
              'n, read as the first vertex id, is not an integer: the program asked for it again.' }],
    ['an odd answer to the direction', '3\nmaybe\n0 1 5\n',
      { '#1': 'maybe was taken as the answer to directed or not: it does not start with y, so the graph is undirected.' }],
    ['two records on one line', `${HEAD}0 1 5 1 2 3\n`,
      { '#2': '1, 2 and 3, typed on the same line after record #1, were read as the first vertex id, the second vertex id and the weight.' }],
    ['a sign alone, and a number run into a word', `${HEAD}- 1 2\n0 1x 2\n`,
      { since: '-, read as the first vertex id, is not an integer: the program discarded the rest of the line (1 2) and asked for it again. ' +
               '1x was read as 1 (the second vertex id), and its x as the weight, which is not an integer: ' +
               'the program discarded the rest of the line (2) and asked for it again. So far the next record has 0 and 1 as its vertex ids.' }],
    ['a number run into a negative one ends the run', `${HEAD}3-4 5\n`,
      { since: '3-4 was read as 3 (the first vertex id), and its -4 as the second vertex id. 3 -4 5 ended the run, as a vertex id is negative.' }],
    ['the input ending in a triple', `${HEAD}0 1 5\n2 1`,
      { since: 'The input ended before the weight: no record was added.' }],
  ];
  for (const [name, input, want] of cases) test(name, () => assert.deepEqual(told(readingOf(input)), want));

  test('the record a decimal became is told at its step, and only when the link holds that record', () => {
    const input = `${HEAD}3.5 4 2\n1 2\n`, output = run(input), reading = readingOf(input, output);
    const graph = parseQuery(output.match(/\?(\S*graph=\S*)$/m)[1]);
    assert.match(typedStory(replay(graph, 1), reading).join(' '), /^3\.5 was read as 3 \(the first vertex id\)/);
    const other = parseQuery('?u&w&graph=3,0,1,2');   // not what was typed
    assert.deepEqual(typedStory(replay(other, 1), reading), []);
    assert.deepEqual(typedStory(replay(graph, 1), null), []);
  });
});

// The retry lines the program printed, and the notes that tell them.
const retries = (output) => output.split(RETRY).length - 1;
const toldRetries = (reading) => [...reading.byRecord.values()].flatMap((t) => t.notes).concat(reading.pending().notes)
  .filter((n) => ['not-integer', 'beyond-int', 'discarded'].includes(n.kind)).length;

describe('on generated sessions it follows the program throughout', needsProgram, () => {
  test('five hundred sessions: each retry told for a token, each record told as its link holds it', () => {
    let tokens = 0;
    for (let seed = 1; seed <= 500; seed++) {
      const input = randomSession(seed), output = run(input), reading = readingOf(input, output, true);
      const where = `session ${seed}: ${JSON.stringify(input)}`;
      const links = output.match(/^https?:\/\/\S*\?(\S*graph=\S*)$/gm) || [];
      assert.ok(!reading.fromOutput, `${where}: it lost the program`);
      assert.equal(reading.records, links.length, `${where}: records`);
      assert.equal(toldRetries(reading), retries(output), `${where}: retries`);
      tokens += retries(output);
      if (!links.length) continue;
      const graph = parseQuery(links[links.length - 1].split('?')[1]);
      for (const [k, t] of reading.byRecord) {
        const r = graph.records[k - 1];
        assert.deepEqual([t.triple[0], t.triple[1]], [r.a, r.b], `${where}: record #${k}`);
        assert.ok(Math.abs(Number(r.w) - t.triple[2]) <= 5e-6 * Math.abs(t.triple[2]), `${where}: record #${k}'s weight ${r.w}`);
      }
    }
    assert.ok(tokens > 100, `only ${tokens} retries in all`);
  });
});

describe('told from the output alone when the input does not explain it', () => {
  test('a retry line the input has no token for: the rest is counted from the output', () => {
    const output = ` How many nodes do you want in your graph(ex: 2)? NOTE: All vertex IDs must be from zero to 2 (inclusive)\n` +
      'Enter pairs of ids WITH AN INTEGER WEIGHT, or any NEGATIVE pair of values when done entering pairs\n' +
      `Enter 2 vertex IDs: ${RETRY}${RETRY}\nAdjacencies: All Vertices and their respective adj lists:\n`;
    const reading = readingOf('3\nn\n0 1 5\n', output);
    assert.ok(reading.fromOutput);
    assert.equal(reading.records, 1);
    assert.deepEqual(told(reading), { '#1': 'The program asked again twice ("That\'s not an integer - please try again").' });
  });

  test('the output\'s lines are found wherever its pieces are cut', () => {
    const text = `a${RETRY}b\nThe number of nodes must be 0 or more.\nAdjacencies: All Vertices and their respective adj lists:\n`;
    for (let cut = 0; cut <= text.length; cut++) {
      const events = new OutputEvents();
      events.scan(text.slice(0, cut));
      events.scan(text.slice(cut));
      assert.deepEqual([events.take(), events.take(), events.take(), events.take()], ['retry', 'negative', 'record', undefined], `cut at ${cut}`);
    }
  });
});

// The console feeds the program a line at a time, and the output of each
// comes before the next line: the reading must come out the same.
const here = dirname(fileURLToPath(import.meta.url));
const WASM = process.env.EWG_WASM || join(here, '..', '..', 'viewer', 'program', 'edge-weighted-graph.wasm');

describe('fed line by line, as the console feeds the program', existsSync(WASM) ? {} : { skip: `no wasm program at ${WASM}` }, () => {
  let module;
  before(async () => { module = await WebAssembly.compile(readFileSync(WASM)); });

  async function lineByLine(input) {
    const reading = new Reading(), decoder = new TextDecoder(), output = [];
    const session = await startSession(module, {
      output: (bytes) => { const text = decoder.decode(bytes, { stream: true }); output.push(text); reading.printed(text); },
      typed: (bytes, end) => { reading.typed(new TextDecoder().decode(bytes)); if (end) reading.end(); },
    }, { turn: setImmediate });
    for (const line of input.match(/[^\n]*\n/g) || []) session.send(line);
    session.finish(input.replace(/^[^]*\n/, ''));
    await new Promise((resolve) => { const wait = () => (session.queued() ? setImmediate(wait) : setImmediate(resolve)); wait(); });
    return { reading, output: output.join('') };
  }

  test('three hundred generated sessions read the same as from the whole output', async () => {
    for (let seed = 1; seed <= 300; seed++) {
      const input = randomSession(seed);
      const fed = await lineByLine(input);
      const whole = readingOf(input, fed.output, true);
      assert.ok(!fed.reading.fromOutput, `session ${seed}: it lost the program`);
      assert.deepEqual(told(fed.reading), told(whole), `session ${seed}: ${JSON.stringify(input)}`);
    }
  });
});
