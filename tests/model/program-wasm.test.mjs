// The program built to WebAssembly, run through the page's own host
// (viewer/src/model/wasi-host.js) in node: it must print what the native
// program prints, byte for byte, however its input arrives. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node --test tests/model/program-wasm.test.mjs
// EWG_WASM picks the module (default: the committed viewer/program/edge-weighted-graph.wasm).
// Without EWG_PROGRAM the comparisons with the native program are skipped;
// without the module everything is.
import { test, describe, before } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startProgram } from '../../viewer/src/model/wasi-host.js';
import { randomSession, bigSessionLines } from './sessions.mjs';
import { masked } from './native.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const TRANSCRIPTS = join(here, '..', 'transcripts');
const WASM = process.env.EWG_WASM || join(here, '..', '..', 'viewer', 'program', 'edge-weighted-graph.wasm');
const PROGRAM = process.env.EWG_PROGRAM;
const noWasm = existsSync(WASM) ? false : `no wasm program at ${WASM} (cmake --preset wasm && cmake --build --preset wasm)`;
const noNative = PROGRAM ? false : 'EWG_PROGRAM is not set (the native program to compare with)';
if (noWasm) console.log(`SKIP: ${noWasm}`);

let module;
before(async () => { if (!noWasm) module = await WebAssembly.compile(readFileSync(WASM)); });

// ---- running it ----------------------------------------------------------

const sleep = () => new Promise((resolve) => setTimeout(resolve, 1));

/** The input in the pieces a feeding mode hands over: all at once, line by line, or in odd-sized pieces. */
function pieces(input, mode) {
  if (mode === 'once') return [input];
  if (mode === 'lines') return input.match(/[^\n]*\n|[^\n]+$/g) || [];
  const out = [];
  for (let at = 0, size = 1; at < input.length; at += size, size = (size * 5) % 11 + 1) out.push(input.slice(at, at + size));
  return out;
}

/**
 * Runs the wasm program on input and resolves to { stdout, stderr, status,
 * state, waits }. mode 'once' feeds it all at once; 'lines' and 'pieces'
 * feed one piece per turn of the event loop; 'handler' feeds each line
 * from the waiting callback itself.
 */
async function runWasm(input, mode = 'once', args) {
  const stdout = [];
  const stderr = [];
  let waits = 0;
  const queue = pieces(input, mode === 'handler' ? 'lines' : mode);
  const run = await startProgram(module, {
    stdout: (b) => stdout.push(b),
    stderr: (b) => stderr.push(b),
    waiting: (self) => {
      waits += 1;
      if (mode === 'handler') {
        if (queue.length) self.feed(queue.shift());
        else self.end();
      }
    },
    stopped: (message) => stderr.push(Buffer.from(message)),
  }, args);
  if (mode !== 'handler') {
    for (const piece of queue) {
      if (mode !== 'once') await sleep();
      run.feed(piece);
    }
    run.end();
  }
  return { stdout: Buffer.concat(stdout), stderr: Buffer.concat(stderr).toString(), status: run.status, state: run.state, waits };
}

function runNative(input) {
  const r = spawnSync(PROGRAM, [], { input, timeout: 20000, maxBuffer: 1 << 28 });
  return { stdout: r.stdout, stderr: r.stderr.toString(), status: r.status };
}

// ---- the tests -----------------------------------------------------------

describe('the wasm program through the page\'s host', { skip: noWasm }, () => {
  test('gives every transcript\'s exact output', async () => {
    const names = readdirSync(TRANSCRIPTS).filter((f) => f.endsWith('.in')).map((f) => f.slice(0, -3));
    assert.ok(names.length > 10);
    for (const name of names) {
      const input = readFileSync(join(TRANSCRIPTS, `${name}.in`), 'utf8');
      const expected = readFileSync(join(TRANSCRIPTS, `${name}.out`), 'utf8');
      const r = await runWasm(input);
      assert.equal(r.stderr, '', name);
      assert.deepEqual([r.state, r.status], ['ended', 0], name);
      assert.equal(masked(r.stdout.toString()), masked(expected), name);
    }
  });

  test('gives the same bytes whether input comes at once, line by line, in pieces or from the waiting handler', async () => {
    const sessions = [readFileSync(join(TRANSCRIPTS, 'session-retry-duplicate-self-loop.in'), 'utf8'),
      readFileSync(join(TRANSCRIPTS, 'triple-over-several-lines.in'), 'utf8')];
    for (let seed = 1; sessions.length < 12; seed++) sessions.push(randomSession(seed));
    for (const input of sessions) {
      const once = await runWasm(input);
      for (const mode of ['lines', 'pieces', 'handler']) {
        const r = await runWasm(input, mode);
        assert.ok(r.stdout.equals(once.stdout), `${mode} differs on:\n${input}`);
        assert.deepEqual([r.stderr, r.state, r.status], [once.stderr, once.state, once.status], mode);
      }
      // Between lines the program waits, alive, for the next one.
      const lines = pieces(input, 'lines').length;
      const byLine = await runWasm(input, 'lines');
      assert.ok(byLine.waits >= Math.min(lines, 1) && byLine.waits <= lines + 1, `waits ${byLine.waits} for ${lines} lines`);
    }
  });

  test('takes its command line as the native program does', async () => {
    const cases = [
      [['--version'], 'edge-weighted-graph 1.0.0\n', '', 0],
      [['--nope'], '', "edge-weighted-graph: unrecognized argument '--nope' (try 'edge-weighted-graph --help')\n", 2],
    ];
    for (const [args, stdout, stderr, status] of cases) {
      const r = await runWasm('', 'once', ['edge-weighted-graph', ...args]);
      assert.deepEqual([r.stdout.toString(), r.stderr, r.status], [stdout, stderr, status], args.join(' '));
    }
    const help = await runWasm('', 'once', ['edge-weighted-graph', '--help']);
    assert.match(help.stdout.toString(), /^Usage: edge-weighted-graph \[--help \| --version\]\n/);
  });

  test('a trap ends the run with a plain message, and the output before it is kept', async () => {
    // (module (import "wasi_snapshot_preview1" "fd_write" ...) (memory (export "memory") 1)
    //   (data (i32.const 16) "partial\n")
    //   (func (export "_start") ;; writes "partial\n" to standard output, then traps
    //     ... (call $fd_write (i32.const 1) ...) (unreachable)))
    const trapping = await WebAssembly.compile(Buffer.from(
      'AGFzbQEAAAABDAJgBH9/f38Bf2AAAAIjARZ3YXNpX3NuYXBzaG90X3ByZXZpZXcxCGZkX3dyaXRlAAADAgEBBQMBAAEHEwIGbWVtb3J5AgAG'
      + 'X3N0YXJ0AAEKHgEcAEEAQRA2AgBBBEEINgIAQQFBAEEBQQgQABoACwsOAQBBEAsIcGFydGlhbAo=', 'base64'));
    const out = [];
    const messages = [];
    const run = await startProgram(trapping, { stdout: (b) => out.push(b), stopped: (m) => messages.push(m) });
    assert.equal(run.state, 'stopped');
    assert.equal(Buffer.concat(out).toString(), 'partial\n');
    assert.deepEqual(messages, ['the program stopped: unreachable']);
    run.feed('1\n');   // nothing left to run: ignored
    run.end();
    assert.deepEqual([run.state, messages.length], ['stopped', 1]);
  });

  describe('against the native program', { skip: noNative }, () => {
    test('prints the same on generated sessions, bad tokens and cut input included', async () => {
      for (let seed = 1; seed <= 300; seed++) {
        const input = randomSession(seed);
        const native = runNative(input);
        const r = await runWasm(input, seed % 3 === 0 ? 'lines' : 'once');
        assert.equal(r.stderr, native.stderr, `seed ${seed}:\n${input}`);
        assert.equal(r.status, native.status, `seed ${seed}`);
        assert.equal(masked(r.stdout.toString()), masked(native.stdout.toString()), `seed ${seed}:\n${input}`);
      }
    });

    test('timing: first prompt, and each line of a 300-vertex, 1000-edge session', async () => {
      const started = performance.now();
      const fresh = await WebAssembly.compile(readFileSync(WASM));
      const compiled = performance.now();
      let prompted = 0;
      const chunks = [];
      const run = await startProgram(fresh, { stdout: (b) => chunks.push(b), waiting: () => { prompted ||= performance.now(); } });
      const lines = bigSessionLines(300, 1000);
      const times = [];
      for (const line of lines) {
        const t = performance.now();
        run.feed(line);
        times.push(performance.now() - t);
        if (run.state !== 'ended') assert.equal(run.state, 'waiting');
      }
      assert.deepEqual([run.state, run.status], ['ended', 0]);
      const output = Buffer.concat(chunks);
      const native = runNative(lines.join(''));
      assert.equal(masked(output.toString()), masked(native.stdout.toString()));

      const edgeTimes = times.slice(2, -1).sort((a, b) => a - b);
      const at = (q) => edgeTimes[Math.min(edgeTimes.length - 1, Math.floor(q * edgeTimes.length))];
      console.log(`wasm in node: compile ${(compiled - started).toFixed(1)} ms, first prompt ${(prompted - started).toFixed(1)} ms after reading the file`);
      console.log(`wasm in node: 300 vertices, 1000 edges, ${(output.length / 1e6).toFixed(1)} MB in ${chunks.length} chunks; `
        + `per line median ${at(0.5).toFixed(2)} ms, 95th ${at(0.95).toFixed(2)} ms, max ${edgeTimes.at(-1).toFixed(2)} ms, `
        + `all ${times.reduce((a, b) => a + b, 0).toFixed(0)} ms`);
    });
  });
});
