// What became of the record added at a step, in plain words: which lists it
// went on, which refused it and why, naming the records it collided with.
// Pure: a store (replay.js) in, a list of pieces out; costs one pass over
// the two chains the record was offered to.
//
// A story is a list of pieces: strings, and { record, text } for the words
// that name a record (#3), so the view can make those hover like any other
// element of that record.
import { samePair } from './replay.js';
import { recordText } from './records.js';

// The lists record was offered to, in the program's order, and what each did:
// { vertex, second, result, holder }. result is 'linked', 'out of range' or
// 'duplicate'; holder is the record already on that list with the same pair
// (for an undirected self-loop's second record, the record itself).
export function offers(store, record) {
  const ends = store.directed ? [[record.a, false]] : [[record.a, false], [record.b, true]];
  return ends.map(([vertex, second]) => {
    if (!(vertex >= 0 && vertex < store.count)) return { vertex, second, result: 'out of range', holder: null };
    const chain = store.chains[vertex];
    if (chain.some((e) => e.record === record && e.second === second)) return { vertex, second, result: 'linked', holder: null };
    return { vertex, second, result: 'duplicate', holder: chain.find((e) => samePair(e.record, record)).record };
  });
}

const mention = (record, text = `#${record.i}`) => ({ record: record.i, text });
const pair = (r) => `{${Math.min(r.a, r.b)},${Math.max(r.a, r.b)}}`;
const list = (v) => `vertex ${v}'s list`;
const range = (count) => (count ? `(0 to ${count - 1})` : '(the graph has no vertices)');

// Why the refused offers were refused, as one clause (pieces).
function why(refused, record, count) {
  const [p, q] = refused;
  if (q && p.result === 'duplicate' && q.result === 'duplicate' && p.holder === q.holder) {
    return [`${pair(record)} is already there as `, mention(p.holder)];
  }
  if (q && p.result === 'out of range' && q.result === 'out of range') {
    return p.vertex === q.vertex ? [`vertex ${p.vertex} is out of range ${range(count)}`]
      : [`vertices ${p.vertex} and ${q.vertex} are out of range ${range(count)}`];
  }
  const one = (o) => (o.result === 'out of range' ? [`vertex ${o.vertex} is out of range ${range(count)}`]
    : [`${list(o.vertex)} already holds ${pair(record)} as `, mention(o.holder)]);
  return q ? [...one(p), ' and ', ...one(q)] : one(p);
}

// The story of the record added at the store's step (pieces), or of the
// empty lists at step 0.
export function stepStory(store) {
  if (store.step === 0) return [store.count ? 'No record typed yet: every list is empty.' : 'No record typed yet.'];
  const { record, state } = store.fates[store.step - 1];
  const tried = offers(store, record);
  const linked = tried.filter((o) => o.result === 'linked'), refused = tried.filter((o) => o.result !== 'linked');
  const name = [mention(record, `Record #${record.i} ${recordText(record)}`)];
  if (state === 'refused') {
    return [...name, ` was refused${store.directed ? '' : ' on both lists'}, because `, ...why(refused, record, store.count),
            '; it is on the all-edges list only.'];
  }
  if (state === 'partial') {
    const [kept] = linked;
    return [...name, ` is partial: it went on ${list(kept.vertex)} only, as `, ...why(refused, record, store.count),
            kept.second ? '.' : '; its second record was freed.'];
  }
  // Linked: on every list it goes to.
  const story = [...name, ` is linked: it went on ${list(record.a)}`];
  if (store.directed) {
    const end = record.b;
    if (!(end >= 0 && end < store.count)) {
      story.push(`; its other end, ${end}, is out of range ${range(store.count)}, which the program does not check for a directed record`);
    }
  } else if (record.a === record.b) {
    story.push(` once; its second record was refused there, as the list now holds ${pair(record)}, and freed`);
  } else {
    story.push(`, and its second record on ${list(record.b)}`);
  }
  story.push('.');
  return story;
}

// The pieces as one plain text.
export const storyText = (pieces) => pieces.map((p) => (typeof p === 'string' ? p : p.text)).join('');
