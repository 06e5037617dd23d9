// The console's model in plain node: the output buffer (lines, typed
// ranges, what is saved, the last link), a session of the program built to
// WebAssembly driven as the console drives it (queued lines, slices, the
// end of input), and the layout that grows with the graph. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node --test tests/model/console.test.mjs
import { test, describe, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { ConsoleBuffer, printedLink } from '../../viewer/src/model/console-buffer.js';
import { startSession } from '../../viewer/src/model/console-session.js';
import { parseQuery } from '../../viewer/src/model/link.js';
import { PROGRAM, run as runNative } from './native.mjs';
import { bigSessionLines } from './sessions.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const WASM = process.env.EWG_WASM || join(here, '..', '..', 'viewer', 'program', 'edge-weighted-graph.wasm');
const noWasm = existsSync(WASM) ? false : `no wasm program at ${WASM}`;
const bytes = (text) => new TextEncoder().encode(text);
const joined = (views) => Buffer.concat(views.map((v) => Buffer.from(v))).toString();

// ---- the buffer ------------------------------------------------------------

describe('the console buffer', () => {
  // Appends [text, typed] pieces and reads every line back as pieces.
  const fill = (appends) => {
    const buf = new ConsoleBuffer();
    for (const [text, typed] of appends) buf.append(bytes(text), typed);
    return buf;
  };
  const lines = (buf) => Array.from({ length: buf.lineCount }, (_, k) =>
    buf.pieces(k).map(({ text, typed }) => (typed ? `[${text}]` : text)).join(''));

  test('splits lines and marks what was typed, wherever the pieces break', () => {
    const cases = [
      [[], ['']],
      [[['How many? ', false], ['3\n', true], ['NOTE\n', false]], ['How many? [3]', 'NOTE', '']],
      [[['a', false], ['b', false], ['\nc', false]], ['ab', 'c']],
      [[['p: ', false], ['1 2', true], [' 3\n', true], ['done', false]], ['p: [1 2 3]', 'done']],
      [[['x: ', false], ['0 1', true], ['DONE\n', false]], ['x: [0 1]DONE', '']],
      [[['two\nlines', true]], ['[two]', '[lines]']],
    ];
    for (const [appends, expected] of cases) assert.deepEqual(lines(fill(appends)), expected, JSON.stringify(appends));
  });

  test('saves the output and the input apart, byte for byte, past its first sizes', () => {
    const buf = new ConsoleBuffer();
    let output = '', input = '';
    for (let i = 0; i < 3000; i++) {
      const printed = `prompt ${i}: `, typed = `${i} ${i + 1} ${'7'.repeat(i % 40)}\n`;
      buf.append(bytes(printed));
      buf.append(bytes(typed), true);
      output += printed;
      input += typed;
    }
    buf.append(bytes('DONE\n'));
    output += 'DONE\n';
    assert.ok(buf.size > 1 << 16 && buf.lineCount > 1 << 10);
    assert.equal(joined(buf.output()), output);
    assert.equal(joined(buf.input()), input);
    assert.equal(buf.lineCount, 3002);
    assert.deepEqual(buf.pieces(2999), [{ text: 'prompt 2999: ', typed: false }, { text: `2999 3000 ${'7'.repeat(39)}`, typed: true }]);
  });

  test('finds the last link printed on a finished line, not one typed', () => {
    const link = (q) => `https://x.example/index.html?${q}\n`;
    const buf = fill([[link('u&w&graph=2,0,1,5'), false], ['ok\n', false], [link('d&w&graph=3'), false],
                      ['prompt: ', false], [link('u&w&graph=9,1,2,3'), true], ['\n', false],
                      ['https://x.example/index.html?u&w&graph=2,1,0,4', false]]);
    assert.deepEqual(buf.lastLink(), { address: 'https://x.example/index.html', query: 'd&w&graph=3', line: 2 });
    assert.equal(buf.lastLink(3), null);
    assert.deepEqual(buf.lastLink(0).query, 'd&w&graph=3');
    assert.deepEqual(printedLink('http://h/p/index.html?u&w&graph=3,0,1,5'),
                     { address: 'http://h/p/index.html', query: 'u&w&graph=3,0,1,5' });
    for (const line of ['see https://x/index.html?u&w&graph=3', 'https://x/index.html?u&w', 'https://x/a b?graph=3']) {
      assert.equal(printedLink(line), null, line);
    }
  });
});

describe('the console buffer keeps the last of a long run', () => {
  // A run of 2,000 prompts, typed lines and links, into a buffer that keeps about 4 KiB.
  const run = () => {
    const buf = new ConsoleBuffer(4096), lines = [];
    for (let i = 0; i < 2000; i++) {
      buf.append(bytes(`prompt ${i}: `));
      buf.append(bytes(`${i} 1 5\n`), true);
      buf.append(bytes(`https://x.example/index.html?u&w&graph=${i}\n`));
      lines.push(`prompt ${i}: [${i} 1 5]`, `https://x.example/index.html?u&w&graph=${i}`);
    }
    buf.append(bytes('DONE'));
    return { buf, lines: [...lines, 'DONE'] };
  };

  test('drops the oldest lines whole, keeping between one and two times its size, and counts them', () => {
    const { buf, lines } = run();
    assert.ok(buf.size >= 4096 && buf.size <= 2 * 4096, `${buf.size} bytes kept`);
    assert.ok(buf.bytes.length <= 4 * 4096 + (1 << 16), 'its memory stays bounded');
    const kept = Array.from({ length: buf.lineCount }, (_, k) =>
      buf.pieces(k).map(({ text, typed }) => (typed ? `[${text}]` : text)).join(''));
    assert.deepEqual(kept, lines.slice(buf.dropped.lines), 'the lines kept, typed text still marked');
    const total = lines.reduce((n, l) => n + Buffer.byteLength(l.replace(/[[\]]/g, '')) + 1, 0) - 1;
    assert.equal(buf.dropped.bytes + buf.size, total, 'every byte is kept or counted dropped');
  });

  test('what it saves and the links it finds are those it kept', () => {
    const { buf } = run();
    const input = joined(buf.input()), output = joined(buf.output());
    assert.match(input, /^\d+ 1 5\n/, 'the input saved starts at a whole typed line');
    assert.ok(input.endsWith('1999 1 5\n') && output.endsWith('graph=1999\nDONE'));
    assert.equal(buf.lastLink().query, 'u&w&graph=1999');
    assert.equal(buf.lastLink(buf.lineCount - 1), null);
  });

  test('a last line longer than it keeps stays whole', () => {
    const buf = new ConsoleBuffer(1024);
    buf.append(bytes('first\nsecond\n'));
    buf.append(bytes('x'.repeat(5000)));
    assert.equal(buf.lineCount, 1);
    assert.equal(buf.pieces(0)[0].text.length, 5000);
    assert.deepEqual(buf.dropped, { lines: 2, bytes: 13 });
  });
});

// ---- a session of the wasm program ------------------------------------------

describe('a console session of the program', { skip: noWasm }, () => {
  let module;
  before(async () => { module = await WebAssembly.compile(readFileSync(WASM)); });

  // Starts a session that records everything; resolves { session, buf, turns, settled } once it first waits.
  async function open() {
    const buf = new ConsoleBuffer();
    const seen = { settled: [], turns: 0 };
    let resolveSettled = () => {};
    const turn = (fn) => { seen.turns++; setImmediate(fn); };
    const session = await startSession(module, {
      output: (b) => buf.append(b),
      typed: (b) => buf.append(b, true),
      settled: (s) => { seen.settled.push(s.state); resolveSettled(s); },
    }, { turn });
    const settle = () => new Promise((resolve) => { resolveSettled = resolve; });
    return { session, buf, seen, settle };
  }

  test('takes lines sent at once in order, echoes exactly them, and prints what the transcript shows', async () => {
    for (const name of ['undirected-listings', 'triple-over-several-lines', 'count-refused-then-accepted']) {
      const input = readFileSync(join(here, '..', 'transcripts', `${name}.in`), 'utf8');
      const { session, buf, seen, settle } = await open();
      assert.deepEqual([session.state, seen.settled], ['waiting', ['waiting']]);
      const ended = settle();
      for (const line of input.match(/[^\n]*\n/g)) session.send(line);
      assert.equal(session.state, 'running');
      await ended;
      assert.deepEqual([session.state, session.status], ['ended', 0], name);
      assert.equal(joined(buf.output()), readFileSync(join(here, '..', 'transcripts', `${name}.out`), 'utf8'), name);
      assert.equal(joined(buf.input()), input, name);
    }
  });

  test('a record that prints megabytes is printed over many turns, and as the native program prints it', async () => {
    const input = '400000\nn\n0 1 5\n1 2 7\n-1 -1 0\n';   // each record prints 400,000 lists (about 4 MB)
    const { session, buf, seen, settle } = await open();
    const ended = settle(), before = seen.turns;
    for (const line of input.match(/[^\n]*\n/g)) session.send(line);
    await ended;
    assert.deepEqual([session.state, session.status], ['ended', 0]);
    assert.ok(seen.turns - before > 10, `fed over ${seen.turns - before} turns`);
    if (PROGRAM) assert.ok(joined(buf.output()) === runNative(input), 'the same output as the native program');
    assert.equal(joined(buf.input()), input);
  });

  test('finish sends a partial line without its newline, then the end of input', async () => {
    const { session, buf, settle } = await open();
    session.send('3\n');
    session.send('n\n');
    session.finish('0 1');
    session.send('1 2 3\n');   // after the end: never read
    await settle();
    assert.deepEqual([session.state, session.status], ['ended', 0]);
    assert.equal(joined(buf.input()), '3\nn\n0 1');
    assert.match(joined(buf.output()), /then return\): \nDONE\n$/);
    if (PROGRAM) assert.equal(joined(buf.output()), runNative('3\nn\n0 1'));
  });

  test('feeds a long paste over several turns, and ends as the native program does', async () => {
    const lines = bigSessionLines(300, 1000);
    const { session, buf, seen, settle } = await open();
    const ended = settle();
    for (const line of lines) session.send(line);
    await ended;
    assert.deepEqual([session.state, session.status, session.queued()], ['ended', 0, 0]);
    assert.ok(seen.turns > 3, `fed in ${seen.turns} turns`);
    assert.ok(buf.size > 20e6, `${buf.size} bytes`);
    if (PROGRAM) {
      const native = spawnSync(PROGRAM, [], { input: lines.join(''), maxBuffer: 1 << 28 });
      assert.ok(Buffer.concat(buf.output()).equals(native.stdout));
    }
    const link = buf.lastLink();
    assert.equal(parseQuery(link.query).records.length, 1000);
  });

  test('a program that cannot start is stopped, with the reason, and takes no input', async () => {
    // (module (import "wasi_snapshot_preview1" "nope" (func))): an import the host does not give.
    const name = Buffer.from('wasi_snapshot_preview1');
    const broken = await WebAssembly.compile(Buffer.concat([
      Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 2, 31, 1, name.length]), name,
      Buffer.from([4, ...Buffer.from('nope'), 0, 0])]));
    const settled = [];
    const session = await startSession(broken, { settled: (s) => settled.push(s.state) });
    assert.deepEqual([session.state, settled], ['stopped', ['stopped']]);
    assert.match(session.message, /^the program stopped: /);
    session.send('3\n');
    assert.deepEqual([session.state, session.queued()], ['stopped', 0]);
  });

  test('close drops what is queued and feeds nothing more', async () => {
    const { session, buf } = await open();
    session.send('3\n');
    session.close();
    session.send('n\n');
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(joined(buf.input()), '');
    assert.equal(session.queued(), 0);
  });
});
