// The adjacency matrix of the store: the cell in row a, column b holds
// every record on vertex a's list whose other end is b (for an undirected
// record's second record, on b's list, that is its a), in list order. So a
// self-loop is on the diagonal, a directed record in its first end's row
// only, and an undirected graph's matrix is symmetric exactly where the
// store is: a record on one list only shows on one side. A record whose
// other end is out of range has no column; it is kept apart. Pure; costs
// one pass over the chains, and a row's cells are gathered again when
// asked for, the last one kept (a big graph's view asks for the few dozen
// rows in view, and keeping every row would hold a map per vertex).
//   row(a)     a Map from b to the records of cell (a, b), in list order
//   outside    the entries { record, from } whose other end is no vertex
//   widest     the length of the longest cell's text (at least 1)
import { isVertex } from './replay.js';

export function matrixOf(store) {
  const { count } = store, outside = [];
  let widest = 1, last = -1, lastCells = null;   // (the row asked for last, kept: its cells are asked for one by one)
  const gather = (a) => {
    const cells = new Map();
    for (const { record, second } of store.chains[a]) {
      const b = second ? record.a : record.b;
      if (!isVertex(b, count)) continue;
      const cell = cells.get(b);
      if (cell) cell.push(record); else cells.set(b, [record]);
    }
    return cells;
  };
  const row = (a) => {
    if (a !== last) { last = a; lastCells = gather(a); }
    return lastCells;
  };
  store.chains.forEach((chain, a) => {
    for (const { record, second } of chain) {
      const b = second ? record.a : record.b;
      if (!isVertex(b, count)) outside.push({ record, from: a });
    }
    for (const cell of gather(a).values()) widest = Math.max(widest, cellText(cell).length);
  });
  return { count, row, outside, widest };
}

// A cell's text: its records' weights as the program printed them (the
// link's text, as in its listings), separated by commas.
export const cellText = (records) => records.map((r) => r.w).join(',');

// The records of cell (a, b), or an empty list.
export const cellOf = (matrix, a, b) => (isVertex(a, matrix.count) && matrix.row(a).get(b)) || [];
