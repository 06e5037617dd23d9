// Tokens of any length where the program reads an integer. The program
// built to WebAssembly, run through the page's own host
// (viewer/src/model/wasi-host.js), must end as the native program does, byte
// for byte (standard output, standard error, status), and the memory either
// of them uses must not grow with the token. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node --test tests/model/long-tokens.test.mjs
// EWG_WASM picks the module (default: the committed viewer/program/edge-weighted-graph.wasm).
// Without EWG_PROGRAM or without the module, everything is skipped.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startProgram } from '../../viewer/src/model/wasi-host.js';
import { PROGRAM, SANITIZED } from './native.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const WASM = process.env.EWG_WASM || join(here, '..', '..', 'viewer', 'program', 'edge-weighted-graph.wasm');
const skip = !existsSync(WASM) ? `no wasm program at ${WASM} (cmake --preset wasm && cmake --build --preset wasm)`
  : !PROGRAM ? 'EWG_PROGRAM is not set (the native program to compare with)' : false;
if (skip) console.log(`SKIP: ${skip}`);

const MiB = 1 << 20;
// Where the native program runs under a limit on its address space (unless
// it is built with AddressSanitizer, which cannot start under one): this
// much more than the vertex count's heads need, which is far less than the
// longest token, so a run whose memory grew with its token could not end
// as it should.
const NATIVE_ROOM = 32 * MiB;
// The most the wasm program's memory may grow over what it has with a short
// token in the same place.
const WASM_SLACK = MiB;

// ---- running both ------------------------------------------------------------

// The instance each run makes, to read its memory's size once it has ended.
const instantiate = WebAssembly.instantiate;
let lastInstance = null;
before(() => {
  WebAssembly.instantiate = async (...args) => {
    const made = await instantiate.apply(WebAssembly, args);
    lastInstance = made.instance || made;
    return made;
  };
});
after(() => { WebAssembly.instantiate = instantiate; });

let module;
before(async () => { if (!skip) module = await WebAssembly.compile(readFileSync(WASM)); });

/** Input as its parts: strings, or { repeat, times } for a long run of one text, made lazily. */
function* chunksOf(parts, size = 4 * MiB) {
  for (const part of parts) {
    if (typeof part === 'string') {
      yield Buffer.from(part);
      continue;
    }
    const whole = Buffer.alloc(Math.min(size, part.repeat.length * part.times), part.repeat);
    const perChunk = whole.length / part.repeat.length;
    for (let left = part.times; left > 0; left -= perChunk) yield left >= perChunk ? whole : whole.subarray(0, left * part.repeat.length);
  }
}

/** Runs the wasm program on the input, fed in pieces as it reads; { stdout, stderr, status, state, memory }. */
async function runWasm(parts) {
  const stdout = [];
  const stderr = [];
  const run = await startProgram(module, {
    stdout: (b) => stdout.push(b),
    stderr: (b) => stderr.push(b),
    stopped: (message) => stderr.push(Buffer.from(message)),
  });
  const instance = lastInstance;
  for (const chunk of chunksOf(parts)) {
    if (run.state !== 'waiting') break;
    run.feed(chunk);
  }
  run.end();
  return {
    stdout: Buffer.concat(stdout).toString('latin1'),
    stderr: Buffer.concat(stderr).toString(),
    status: run.status,
    state: run.state,
    memory: instance.exports.memory.buffer.byteLength,
  };
}

/** Runs the native program on the same input, with room for headsBytes more than NATIVE_ROOM. */
function runNative(parts, headsBytes) {
  const input = Buffer.concat([...chunksOf(parts)]);
  const limitKb = Math.ceil((headsBytes + NATIVE_ROOM) / 1024);
  const [command, args] = SANITIZED ? [PROGRAM, []] : ['sh', ['-c', `ulimit -v ${limitKb} && exec "$0"`, PROGRAM]];
  const r = spawnSync(command, args, { input, timeout: 60000, maxBuffer: 64 * MiB });   // a hang catcher
  assert.equal(r.error, undefined, `the native program: ${r.error}`);
  return { stdout: r.stdout.toString('latin1'), stderr: r.stderr.toString(), status: r.status };
}

// ---- the cases -------------------------------------------------------------------

const digits = (n, digit = '9') => ({ repeat: digit, times: n });

// Each: its name, its input with a long token, the same input with a short
// token there instead, and the bytes the native program's vertex heads take.
const COUNT = 268000000;   // heads that fit under the wasm program's 1 GiB, just
const cases = [
  ['a 256 MiB number where a vertex ID is expected',
    ['3\nn\n', digits(256 * MiB, '1'), ' 1 5\n0 1 5\n-1 -1 -1\n'], 0],
  [`the count ${COUNT}, then a 1,000,000-digit number as a vertex ID`,
    [`${COUNT}\nn\n`, digits(1000000), ' 0 0\n-1 -1 -1\n'], COUNT * 8],
  ['a 100 MiB number as the count',
    [digits(100 * MiB), '\n2\nn\n0 1 5\n-1 -1 -1\n'], 0],
  ['a 100 MiB negative number as a weight',
    ['2\ny\n0 1 -', digits(100 * MiB, '8'), '\n1 0 3\n-1 -1 -1\n'], 0],
  ['a 100 MiB run of zeros before a vertex ID',
    ['2\nn\n', digits(100 * MiB, '0'), '1 0 7\n-1 -1 -1\n'], 0],
  ['a 100 MiB number that input ends in',
    ['2\nn\n0 1 ', digits(100 * MiB, '3')], 0],
];
/** The case's input with a 20-digit token (or 20 zeros) in place of the long one. */
const short = (parts) => parts.map((p) => (typeof p === 'string' ? p : digits(20, p.repeat)));

describe('a token of any length where an integer is read', { skip }, () => {
  for (const [name, parts, heads] of cases) {
    test(`${name}: the wasm program ends as the native one does, in memory that does not grow with it`, { timeout: 60000 }, async () => {   // each takes under 5 s; this catches a hang
      const native = runNative(parts, heads);
      const wasm = await runWasm(parts);
      assert.equal(wasm.stderr, native.stderr, 'standard error');
      assert.deepEqual([wasm.state, wasm.status], ['ended', native.status], 'how the run ended');
      assert.equal(wasm.stdout, native.stdout, 'standard output');

      const shortWasm = await runWasm(short(parts));
      assert.ok(wasm.memory <= shortWasm.memory + WASM_SLACK,
        `the wasm program's memory grew to ${wasm.memory} bytes, from ${shortWasm.memory} with a short token`);
      const shortNative = runNative(short(parts), heads);
      assert.deepEqual([shortWasm.stdout, shortWasm.stderr, shortWasm.status], [shortNative.stdout, shortNative.stderr, shortNative.status],
        'with a short token');
    });
  }
});
