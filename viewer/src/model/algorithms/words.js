// The words the algorithms' stories share. A story is a list of pieces, as
// the build's story is (model/story.js): strings, and { record, text } for
// the words that name a record, which the view makes hover like any other
// element of that record.
import { recordText } from '../records.js';
import { numberText } from '../number-text.js';

export const n = numberText;

// A record named by its text as the program prints it, e.g. (3,5:2).
export const mention = (record) => ({ record: record.i, text: recordText(record) });

// The record of an entry, and for an undirected record's second record the
// list it is on, as that is the way back: "(3,5:2) on 5's list".
export const entryWords = (e) => [mention(e.record), e.second ? ` on ${e.from}'s list` : ''];

// 1st, 2nd, 3rd, 4th, ... 11th, 12th, 13th, ... 21st.
export function ordinal(k) {
  const tens = k % 100, ones = k % 10;
  return `${k}${tens >= 11 && tens <= 13 ? 'th' : ones === 1 ? 'st' : ones === 2 ? 'nd' : ones === 3 ? 'rd' : 'th'}`;
}

export const plural = (k, one, many = `${one}s`) => `${k} ${k === 1 ? one : many}`;

const range = (count) => (count ? `0 to ${count - 1}` : 'the graph has none');
export const noVertex = (e, count) => [...entryWords(e), `: ${e.to} is no vertex (${range(count)}), so there is nothing to follow.`];

export const SHOWN = 12;   // longer lists of vertices or records are cut, saying how many more

// "4, 7 and 9" (cut after SHOWN, "... and 20 more").
export function listOf(items) {
  const shown = items.slice(0, SHOWN).map(String), more = items.length - shown.length;
  if (more > 0) return `${shown.join(', ')} and ${more} more`;
  return shown.length > 1 ? `${shown.slice(0, -1).join(', ')} and ${shown.at(-1)}` : shown.join('');
}

// Records as pieces, separated by spaces (cut after SHOWN).
export function recordList(records) {
  const pieces = [];
  records.slice(0, SHOWN).forEach((r, k) => { if (k) pieces.push(' '); pieces.push(mention(r)); });
  if (records.length > SHOWN) pieces.push(` and ${records.length - SHOWN} more`);
  return pieces;
}

// The vertices not visited, or with no distance, after a run: " (not reached: 4 and 7)".
export function unreached(flags) {
  const left = [];
  flags.forEach((reached, v) => { if (!reached) left.push(v); });
  return left.length ? ` (not reached: ${listOf(left)})` : '';
}

// The one line of a run's story about the refused records it passed over.
export function passedWords(records) {
  if (!records.length) return [];
  return [` ${records.length === 1 ? 'A refused record is' : 'Refused records are'} on no list, so the run never saw `,
          ...recordList(records), '.'];
}
