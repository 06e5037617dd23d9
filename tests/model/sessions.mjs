// Program input made up for tests: random sessions of any shape (bad
// tokens, refused counts, out-of-range IDs, input cut anywhere) and a big
// well-formed session. The same seed always gives the same text.

/** A small seeded generator (mulberry32): returns floats in [0, 1). */
export function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const pick = (rnd, list) => list[Math.floor(rnd() * list.length)];
const int = (rnd, lo, hi) => lo + Math.floor(rnd() * (hi - lo + 1));

// Tokens that are not one int: the program asks again, or reads a part.
const BAD_TOKENS = ['x', 'abc', '1.5', '-', '+', '2147483648', '-2147483649', '99999999999', '3e2', '0x1f', '--1'];
const WEIGHTS = [0, 1, -1, 7, 42, 999999, 1000000, 1234567, -1234567, 2147483647, -2147483648];
const SPACES = [' ', ' ', ' ', '  ', '\t', '\n', ' \n '];

/**
 * One session of any shape: a count (perhaps refused first), a direction
 * answer, then triples among bad tokens and odd spacing; it ends with a
 * negative ID, or just stops, perhaps in the middle of a token.
 */
export function randomSession(seed) {
  const rnd = random(seed);
  const parts = [];
  while (rnd() < 0.25) parts.push(pick(rnd, ['-3', '-1', 'abc', '2.5', '', '2147483648']), '\n');
  const n = pick(rnd, [0, 1, 2, 3, 4, 6, 9]);
  parts.push(String(n), '\n');
  parts.push(pick(rnd, ['y', 'n', 'Y', 'yes', 'no', 'N', 'maybe', '\n\ny', '1']), '\n');
  const triples = int(rnd, 0, 12);
  for (let i = 0; i < triples; i++) {
    for (let k = 0; k < 3; k++) {
      if (rnd() < 0.08) parts.push(pick(rnd, BAD_TOKENS), pick(rnd, SPACES));
      const id = rnd() < 0.85 ? int(rnd, 0, Math.max(n - 1, 0)) : int(rnd, n, n + 3);
      parts.push(String(k < 2 ? id : pick(rnd, WEIGHTS.concat([int(rnd, -50, 50)]))));
      parts.push(k < 2 ? pick(rnd, SPACES) : '\n');
    }
  }
  if (rnd() < 0.6) parts.push(pick(rnd, ['-1 -1 -1\n', '-1 0 0\n', '0 -2 5\n']));
  const text = parts.join('');
  // A third of the sessions are cut anywhere, as when input ends early.
  return rnd() < 0.35 ? text.slice(0, Math.floor(rnd() * (text.length + 1))) : text;
}

/**
 * A well-formed undirected session of vertices and edges (distinct pairs of
 * distinct vertices, weights 1 to 99), as lines: the count, the answer, one
 * line per triple, and the closing negative triple.
 */
export function bigSessionLines(vertices, edges, seed = 1) {
  const rnd = random(seed);
  const lines = [String(vertices), 'n'];
  const seen = new Set();
  while (lines.length < edges + 2) {
    const a = int(rnd, 0, vertices - 1);
    const b = int(rnd, 0, vertices - 1);
    const key = Math.min(a, b) * vertices + Math.max(a, b);
    if (a === b || seen.has(key)) continue;
    seen.add(key);
    lines.push(`${a} ${b} ${int(rnd, 1, 99)}`);
  }
  lines.push('-1 -1 0');
  return lines.map((line) => `${line}\n`);
}
