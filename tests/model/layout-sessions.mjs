// Graphs for the tests of where records are drawn (in node, and in
// tests/viewer): the sessions that once had a record drawn through a
// vertex, and random ones of every kind of record. The same seed always
// gives the same graph. And whether the layout can be loaded here.
import { existsSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { random } from './sessions.mjs';

// Why the layout (d3-force's simulation, one of the viewer's own npm
// packages: npm ci --prefix viewer, which the ctest fixture viewer.modules
// runs first) cannot be loaded here, or false. Tests of it are skipped
// with this reason, except in CI (CI=true), where its absence fails.
export const layoutMissing = existsSync(join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'viewer', 'node_modules', 'd3-force'))
  ? false : 'd3-force is not installed (npm ci --prefix viewer)';
if (layoutMissing && process.env.CI === 'true') throw new Error(`${layoutMissing}, and in CI that is a failure`);

// Typed into the console after the vertex count and the direction answer
// (n: undirected), each drew a record through a vertex when laid out
// record by record.
export const TYPED_THROUGH = {
  // 0-5 ran straight through 2, with its weight beside 2: it read as 0-2-5.
  '5 0 1 drawn through vertex 2': { count: 6, lines: ['1 3 4', '0 2 6', '4 5 3', '5 0 1'] },
  // Five vertices in a row, 1-4 and 2-5 running through those between.
  'a 6-cycle with chords': { count: 6, lines: ['0 1 1', '1 2 1', '2 3 1', '3 4 1', '4 5 1', '5 0 1', '1 4 1', '2 5 1'] },
};

/**
 * The triples 'a,b,w' of n vertices and m distinct undirected pairs, none a
 * self-loop, weights 1 to 99, in the order a link lists them.
 */
export function distinctPairs(n, m, seed) {
  const rnd = random(seed), seen = new Set(), triples = [];
  while (triples.length < m) {
    const a = Math.floor(rnd() * n), b = Math.floor(rnd() * n), k = Math.min(a, b) * n + Math.max(a, b);
    if (a === b || seen.has(k)) continue;
    seen.add(k);
    triples.push(`${a},${b},${1 + Math.floor(rnd() * 99)}`);
  }
  return triples.join(',');
}

// 30 vertices and 60 distinct undirected pairs, laid out as a circle: four
// records ran along the rim through the vertices between their ends.
export const CIRCLE_30_60 = 'u&w&graph=30,' + distinctPairs(30, 60, 33);

/** The records of lines typed ('a b w'), as parseQuery gives a link's. */
export const typedRecords = (lines) => lines.map((line, k) => {
  const [a, b, w] = line.split(' ');
  return { i: k + 1, a: Number(a), b: Number(b), w, key: `${a},${b},${w}` };
});

/**
 * A random graph of up to 60 vertices, as parseQuery gives a link's:
 * { count, directed, records }, with about up to twice as many records as
 * vertices, some of them self-loops, repeats of an earlier record's pair
 * (either way round) and records with an end out of range.
 */
export function layoutSession(seed) {
  const rnd = random(seed), int = (n) => Math.floor(rnd() * n);
  const count = 1 + int(60), total = int(2 * count + 4), records = [];
  for (let i = 1; i <= total; i++) {
    let a = int(count), b = int(count);
    const kind = rnd();
    if (kind < 0.06) b = a;
    else if (kind < 0.14 && records.length) {
      const r = records[int(records.length)];
      [a, b] = rnd() < 0.5 ? [r.a, r.b] : [r.b, r.a];
    } else if (kind < 0.19) {
      const out = rnd() < 0.8 ? count + int(3) : -1;
      if (rnd() < 0.5) a = out; else b = out;
    }
    const w = String(int(100));
    records.push({ i, a, b, w, key: `${a},${b},${w}` });
  }
  return { count, directed: rnd() < 0.5, records };
}

/**
 * A random graph of 6 to 40 vertices and twice as many distinct pairs,
 * with a few self-loops, repeats and stubs: dense enough that most are laid
 * out as a circle.
 */
export function denseSession(seed) {
  const rnd = random(seed), int = (n) => Math.floor(rnd() * n);
  const count = 6 + int(35), seen = new Set(), records = [];
  const add = (a, b) => {
    const w = String(int(100));
    records.push({ i: records.length + 1, a, b, w, key: `${a},${b},${w}` });
  };
  while (seen.size < 2 * count) {
    const a = int(count), b = int(count), k = Math.min(a, b) * count + Math.max(a, b);
    if (a === b || seen.has(k)) continue;
    seen.add(k);
    add(a, b);
  }
  for (let extra = int(5); extra > 0; extra--) {
    const r = records[int(records.length)], kind = int(3);
    if (kind === 0) add(r.a, r.a); else if (kind === 1) add(r.b, r.a); else add(r.a, count + int(3));
  }
  return { count, directed: rnd() < 0.5, records };
}

/**
 * A random graph of 50 to 60 vertices and 8 to 10 times as many records,
 * any pairs, repeats, self-loops among them: too crowded to be laid out
 * before the page's first paint, so it settles after it.
 */
export function crowdedSession(seed) {
  const rnd = random(seed), int = (n) => Math.floor(rnd() * n);
  const count = 50 + int(11), total = Math.floor(count * (8 + rnd() * 2)), records = [];
  for (let i = 1; i <= total; i++) {
    const a = int(count), b = int(count), w = String(int(100));
    records.push({ i, a, b, w, key: `${a},${b},${w}` });
  }
  return { count, directed: rnd() < 0.5, records };
}
