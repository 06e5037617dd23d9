// The adjacency matrix of the store: the cell in row a, column b holds
// every record on vertex a's list whose other end is b (for an undirected
// record's second record, on b's list, that is its a), in list order. So a
// self-loop is on the diagonal, a directed record in its first end's row
// only, and an undirected graph's matrix is symmetric exactly where the
// store is: a record on one list only shows on one side. A record whose
// other end is out of range has no column; it is kept apart. Pure; costs
// one pass over the chains, and a cell's text is made when asked for.
//   rows[a]    Map from b to the records of cell (a, b), in list order
//   outside    the entries { record, from } whose other end is no vertex
//   widest     the length of the longest cell's text (at least 1)
import { isVertex } from './replay.js';

export function matrixOf(store) {
  const { count } = store;
  const rows = store.chains.map(() => new Map()), outside = [];
  let widest = 1;
  store.chains.forEach((chain, a) => {
    for (const { record, second } of chain) {
      const b = second ? record.a : record.b;
      if (!isVertex(b, count)) { outside.push({ record, from: a }); continue; }
      const cell = rows[a].get(b);
      if (cell) cell.push(record); else rows[a].set(b, [record]);
    }
    for (const cell of rows[a].values()) widest = Math.max(widest, cellText(cell).length);
  });
  return { count, rows, outside, widest };
}

// A cell's text: its records' weights as the program printed them (the
// link's text, as in its listings), separated by commas.
export const cellText = (records) => records.map((r) => r.w).join(',');

// The records of cell (a, b), or an empty list.
export const cellOf = (matrix, a, b) => matrix.rows[a]?.get(b) || [];
