// The native program as the model's tests and the browser tests run it:
// feeding it input, splitting its output into one block per edge typed,
// the golden transcripts' runs, generated sessions, and the listings in the
// program's text.
//   EWG_PROGRAM            the built program (set by ctest)
//   EWG_PROGRAM_SANITIZED  non-empty when it is built with AddressSanitizer,
//                          which cannot start under a limit on its address space
//   EWG_MEMORY_LIMITED     the transcripts (comma separated) that need that limit
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { recordText } from '../../viewer/src/model/records.js';
import { random } from './sessions.mjs';

export const PROGRAM = process.env.EWG_PROGRAM;
export const SANITIZED = Boolean(process.env.EWG_PROGRAM_SANITIZED);
const MEMORY_LIMITED = new Set((process.env.EWG_MEMORY_LIMITED || '').split(',').filter(Boolean));
const TRANSCRIPTS = join(dirname(fileURLToPath(import.meta.url)), '..', 'transcripts');
const LIMIT_KB = 400000;

// Runs the program on input and returns its output, under a limit on its
// address space (one transcript asks for more vertices than fit) unless the
// program is sanitized.
export function run(input) {
  const args = SANITIZED ? ['-c', 'exec "$0"', PROGRAM] : ['-c', `ulimit -v ${LIMIT_KB} && exec "$0"`, PROGRAM];
  const r = spawnSync('sh', args, { input, encoding: 'utf8', timeout: 10000, maxBuffer: 1 << 28 });   // long sessions print megabytes
  assert.equal(r.status, 0, `the program failed on:\n${input}\n${r.stderr}`);
  return r.stdout;
}

// Splits the program's output into one block per edge typed: the refusal
// lines it printed (addresses masked as #n, n the edge's number), the
// adjacency lines, the all-edges lines and the link's query.
export function blocks(output) {
  const lines = output.split('\n');
  const out = [];
  let messages = [];
  for (let i = 0; i < lines.length; i++) {
    const refusal = lines[i].match(/(addAdj(:|\(\)).*)$/);
    if (refusal) {
      messages.push(refusal[1].replace(/0x[0-9a-f]+/g, `#${out.length + 1}`));
      continue;
    }
    if (lines[i] !== 'Adjacencies: All Vertices and their respective adj lists:') continue;
    const adjacency = [], allEdges = [];
    while (lines[++i] !== '') adjacency.push(lines[i]);
    assert.equal(lines[++i], 'printAllEdges():  Unique Edges');
    while (lines[++i] !== '') allEdges.push(lines[i]);
    const link = lines[++i];
    out.push({ messages, adjacency, allEdges, query: link.slice(link.indexOf('?')) });
    messages = [];
  }
  return out;
}

// Lines as one text, each ended by a newline (as the listings are).
export const text = (lines) => lines.map((l) => `${l}\n`).join('');

// The program's two listings for a store the model replayed, in its text.
export const listings = (store) => ({
  adjacency: text(store.chains.map((chain, k) => `${k}->${chain.map((e) => recordText(e.record)).join('')}`)),
  allEdges: text(store.allEdges.map(recordText)),
});

// What the program's messages for one edge say became of it.
export function stateFrom(directed, a, b, messages) {
  if (messages.length === 0) return 'linked';
  if (directed || messages.length === 2) return 'refused';
  return a === b ? 'linked' : 'partial';
}

// Every transcript that prints a link: { name, input, blocks }. In a
// sanitized build those that need the address space limit are left out, and
// skipped(name, reason) is told so.
export function transcriptRuns(skipped = () => {}) {
  const out = [];
  for (const f of readdirSync(TRANSCRIPTS).filter((f) => f.endsWith('.in')).sort()) {
    const name = f.replace(/\.in$/, '');
    if (SANITIZED && MEMORY_LIMITED.has(name)) {
      skipped(name, 'it needs ulimit -v, under which a program built with AddressSanitizer cannot start');
      continue;
    }
    const b = blocks(run(readFileSync(join(TRANSCRIPTS, f), 'utf8')));
    if (b.length) out.push({ name, blocks: b });
  }
  return out;
}

// ---- generated sessions -------------------------------------------------------

const WEIGHTS = [0, 1, 5, -4, 999999, 1000000, 1234565, 1234575, 2147483647, -2147483648, 99999950];

// What a person types for a graph of count vertices with these triples
// (oldest first), ending with a negative ID.
export const sessionInput = (count, directed, triples) =>
  [count, directed ? 'y' : 'n', ...triples.map((t) => t.join(' ')), '-1 -1 -1', ''].join('\n');

// n sessions (seeded, so every run types the same ones): { input, directed,
// triples }, with refusals, self-loops, reversed and repeated pairs, ends out
// of range, both kinds of graph, 0 and 1 vertices, any int weight and
// weights that tie when rounded to 6 digits.
export function sessions(n, seed) {
  const rnd = random(seed), pick = (xs) => xs[Math.floor(rnd() * xs.length)];
  const out = [];
  for (let s = 0; s < n; s++) {
    const count = pick([0, 1, 1, 2, 3, 4, 5, 8]);
    const directed = rnd() < 0.5;
    const triples = [];
    const typed = 1 + Math.floor(rnd() * 12);
    for (let t = 0; t < typed; t++) {
      const id = () => Math.floor(rnd() * (count + 2));
      const roll = rnd();
      const w = roll < 0.2 ? pick(WEIGHTS)
        : roll < 0.3 ? Math.floor(rnd() * 2 ** 32) - 2 ** 31                  // any int
        : roll < 0.4 ? (Math.floor(rnd() * 2e5) * 10 + 5) * pick([1, 10, 100]) // ties at 6 digits
        : Math.floor(rnd() * 20) - 5;
      const earlier = triples.length ? pick(triples) : null;
      const how = rnd();
      if (earlier && how < 0.15) triples.push([earlier[1], earlier[0], w]);        // reversed
      else if (earlier && how < 0.25) triples.push([earlier[0], earlier[1], w]);   // repeated
      else if (how < 0.35) { const v = id(); triples.push([v, v, w]); }            // self-loop
      else triples.push([id(), id(), w]);
    }
    out.push({ input: sessionInput(count, directed, triples), directed, triples });
  }
  return out;
}

// Generated sessions that type at least one edge, each with its blocks.
export function sessionRuns(n, seed) {
  return sessions(n, seed).map((s) => ({ ...s, blocks: blocks(run(s.input)) })).filter((r) => r.blocks.length > 0);
}

// Record addresses in duplicate messages differ between builds and runs: each
// message must name one address twice, and it is then masked (as
// tests/RunTranscript.cmake does). The wasm and the native program differ here.
const DUPLICATE = /Edge (0x[0-9a-f]+) already exists for (-?[0-9]+)\. Ignorning add for edge (0x[0-9a-f]+)/g;
export function masked(text) {
  return text.replace(DUPLICATE, (line, first, vertex, second) => {
    assert.equal(first, second, `a duplicate message names two addresses: ${line}`);
    return `Edge 0x<address> already exists for ${vertex}. Ignorning add for edge 0x<address>`;
  });
}
