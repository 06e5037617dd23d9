// Reading and writing the links the program prints:
//   ?u&w&graph=COUNT,a,b,w,a,b,w,...     (u or d, the bare key w, newest record first)
// A weight is taken once, here, as the text written in the link (the
// program prints it in C's %g form, which may hold a "+"), and every part of
// the page shows that one text. So the query must come from location.search
// or pasted text, never through URLSearchParams, which reads "+" as a space.

export const MAX_VERTICES = 10000;
export const MAX_RECORDS = 30000;
const QUOTE_MAX = 40;   // longer items are quoted cut short in messages

const WHOLE = /^-?\d+$/;
// A decimal number: what printf("%g") writes, and the other plain forms a
// hand-made link may hold (+5, .5, 5.); written so that no input makes it
// backtrack long.
const NUMBER = /^[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?$/;

// A malformed link. message quotes overlong items cut short; full quotes them whole.
export class LinkError extends Error {
  constructor(message, full = message) { super(message); this.full = full; }
}

function decode(part) {
  try { return decodeURIComponent(part); } catch (_) { return part; }
}

// Cuts overlong text for display, marking the cut with an ellipsis.
export function cut(text, max) {
  return text.length > max ? text.slice(0, max - 1) + '\u2026' : text;
}

// Turns the query part of a link into { directed, count, records } or throws
// LinkError. records are in typed order (oldest first, the reverse of the
// link's), each { i, a, b, w, key }: i counts from 1, w is the weight's
// text as written (the one text the page shows for it), key is "a,b,w".
export function parseQuery(query) {
  const parts = query.replace(/^\?/, '').split('&').map(decode);
  if (parts.length === 1 && parts[0] === '') {
    throw new LinkError('No graph yet: type one into the program, or paste a link it printed into the box above.');
  }
  const directed = parts.includes('d'), undirected = parts.includes('u');
  if (directed === undirected) {
    throw new LinkError('The link must say either d (directed) or u (undirected), and only one of them.');
  }
  if (!parts.includes('w')) throw new LinkError('The link lacks the w key, so its records carry no weights.');
  const lists = parts.filter((p) => p.startsWith('graph='));
  if (lists.length !== 1) {
    throw new LinkError(lists.length ? 'The link has more than one graph= list.' : 'The link has no graph= list.');
  }
  const items = lists[0].slice('graph='.length).split(',');
  if (items.length === 2 && items[1] === '') items.pop();   // "3," is a graph with no records yet
  if ((items.length - 1) % 3 !== 0) {
    throw new LinkError(`The graph= list has ${items.length} items; it must be the vertex count ` +
                        'followed by a,b,weight triples (1, 4, 7, ... items).');
  }
  const at = (i) => `item ${i + 1} ("${cut(items[i], QUOTE_MAX)}")`;
  const whole = (i) => `item ${i + 1} ("${items[i]}")`;
  // Throws with the message written by say(quote), once with cut and once with whole quotes.
  const fail = (say) => { throw new LinkError(say(at), say(whole)); };
  if (!/^\d+$/.test(items[0])) {
    if (WHOLE.test(items[0])) fail(() => `The vertex count ${cut(items[0], QUOTE_MAX)} is negative.`);
    fail((q) => `The vertex count, ${q(0)}, is not a whole number.`);
  }
  const count = Number(items[0]);
  if (count > MAX_VERTICES) {
    throw new LinkError(`The graph has ${cut(items[0], QUOTE_MAX)} vertices; this page draws at most ${MAX_VERTICES}.`);
  }
  const nRecords = (items.length - 1) / 3;
  if (nRecords > MAX_RECORDS) {
    throw new LinkError(`The graph has ${nRecords} records; this page draws at most ${MAX_RECORDS}.`);
  }
  const records = [];
  for (let j = 1; j < items.length; j += 3) {
    for (const k of [j, j + 1]) {
      if (!WHOLE.test(items[k])) fail((q) => `The vertex id in ${q(k)} is not a whole number.`);
    }
    if (!NUMBER.test(items[j + 2])) fail((q) => `The weight in ${q(j + 2)} is not a number.`);
    const a = Number(items[j]), b = Number(items[j + 1]), w = items[j + 2];
    records.push({ a, b, w, key: `${a},${b},${w}` });
  }
  records.reverse().forEach((r, n) => { r.i = n + 1; });
  return { directed, count, records };
}

// The query of a graph, as the program would print it (newest record first).
export function linkQuery({ directed, count, records }) {
  const triples = records.map((r) => `,${r.a},${r.b},${r.w}`).reverse();
  return `?${directed ? 'd' : 'u'}&w&graph=${count}${triples.join('')}`;
}

// Picks the link out of pasted text: the last line that holds a graph= list
// (or the last line at all). Returns { address, query }: the address before
// the "?" (may be empty) and the query after it, without any #fragment.
export function linkFromText(text) {
  const line = linkLine(text);
  const q = line.indexOf('?');
  return { address: q >= 0 ? line.slice(0, q) : '', query: (q >= 0 ? line.slice(q + 1) : line).split('#')[0] };
}

// The line of pasted text that holds the link, trimmed: the last line with a
// graph= list, or else the last line that is not blank. Reads the text from
// its end and copies only that line, so a whole session's output (megabytes)
// costs little.
export function linkLine(text) {
  const at = text.lastIndexOf('graph=');
  let end = text.length;
  if (at >= 0) {
    const eol = text.indexOf('\n', at);
    if (eol >= 0) end = eol;
  } else {
    while (end > 0 && /\s/.test(text[end - 1])) end--;
  }
  const start = text.lastIndexOf('\n', at >= 0 ? at : end - 1) + 1;
  return text.slice(start, end).trim();
}
