// What the memory view holds, in a sentence: its accessible name, for a
// reader who does not see the picture. Pure; linear in the boxes.

// count: the graph's vertices; step: the records typed so far; boxes: the
// boxes held at that step (model/memory-layout.js), each with its chain
// (a vertex, or null for none).
export function memorySummary(count, step, boxes) {
  const lengths = new Map();
  for (const b of boxes) if (b.chain !== null) lengths.set(b.chain, (lengths.get(b.chain) || 0) + 1);
  const longest = Math.max(0, ...lengths.values());
  const loose = boxes.filter((b) => b.chain === null).length;
  return `Memory after ${step} of the records typed: allEdges and ${count} adjacency heads, ` +
    `${boxes.length} records held, the longest chain ${longest} long` + (loose ? `, ${loose} on no chain` : '') +
    '. The listings above hold the same, as text; arrow keys go from record to record.';
}
