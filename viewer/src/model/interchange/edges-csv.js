// Every record typed up to a step as CSV, oldest first: a, b, weight (as
// the program printed it) and state (linked, partial or refused); those the
// graph formats leave out are here too. Pure; costs O(records).
import { csvText } from './csv.js';

export const edgesCsvText = (store) =>
  csvText([['a', 'b', 'weight', 'state'], ...store.fates.map(({ record: r, state }) => [r.a, r.b, r.w, state])]);
