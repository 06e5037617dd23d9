// The native program's adjacency listing read back, for the tests that
// check the page's algorithms, matrix and exports against it: each line
// "3->(0,3:2)(3,5:7)" is vertex 3's list, in the program's order.
// An entry is { text, a, b, w, from, to }: its text "(0,3:2)", its ends,
// its weight's text, the vertex whose list holds it and its other end (b,
// or a for an undirected record's second record, on b's list).
const inRange = (v, count) => v >= 0 && v < count;

export function listEntries(line) {
  const from = Number(line.slice(0, line.indexOf('->')));
  return [...line.matchAll(/\((-?\d+),(-?\d+):([^)]+)\)/g)].map(([text, a, b, w]) => {
    a = Number(a); b = Number(b);
    return { text, a, b, w, from, to: a === from ? b : a };
  });
}

// The cells of the matrix the listing gives: "a,b" -> the weights' texts in
// list order; and how many entries lead to no vertex.
export function listedCells(adjacency, count) {
  const cells = new Map();
  let outside = 0;
  for (const e of adjacency.flatMap(listEntries)) {
    if (!inRange(e.to, count)) { outside++; continue; }
    const key = `${e.from},${e.to}`;
    cells.set(key, [...(cells.get(key) || []), e.w]);
  }
  return { cells, outside };
}

// The records on the lists with both ends vertices, each once (an
// undirected one at its first record, on a's list).
export const listedEdges = (adjacency, count) =>
  adjacency.flatMap(listEntries).filter((e) => inRange(e.to, count) && e.from === e.a);

// The all-edges listing, "(a,b:w)" newest first, as [a, b, w] texts oldest first.
export const typedRecords = (allEdges) => allEdges.map((line) => line.match(/^\((-?\d+),(-?\d+):(.*)\)$/).slice(1)).reverse();
