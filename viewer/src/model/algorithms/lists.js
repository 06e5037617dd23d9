// What an algorithm on the page sees of the program's store: each vertex's
// adjacency list, in the order the program linked it, and nothing else. So
// a directed record is followed from its first end only, an undirected one
// from each list that holds it (its second record is the way back), a
// refused record from nowhere, and an end out of range leads to no vertex.
// Pure: a store (replay.js) in; costs one pass over the chains.
//
// An entry is one record as it sits on one vertex's list:
//   { record, second, from, to, w, ok }
// from is the vertex whose list holds it, to the record's other end (for a
// second record, its a), w the weight as a number (the text the program
// printed, read once), and ok whether to is a vertex.

const inRange = (v, count) => v >= 0 && v < count;

// out[v]: vertex v's list as entries, oldest first (the program's order).
export function entries(store) {
  return store.chains.map((chain, from) => chain.map(({ record, second }) => {
    const to = second ? record.a : record.b;
    return { record, second, from, to, w: Number(record.w), ok: inRange(to, store.count) };
  }));
}

// The records a spanning tree may use: undirected, linked on both ends'
// lists, not a self-loop; each once, in the order a walk of the lists
// meets them (vertex 0's list first).
export function spanning(store, out) {
  const seen = new Set(), taken = [];
  for (const list of out) {
    for (const e of list) {
      if (!e.ok || e.record.a === e.record.b || seen.has(e.record)) continue;
      if (store.directed || store.fates[e.record.i - 1].state !== 'linked') continue;
      seen.add(e.record);
      taken.push(e);
    }
  }
  return taken;
}

// The refused records (on no list) with an end at a vertex whose list was
// walked (walked[v] true): those a run passed over without seeing them.
export function passedOver(store, walked) {
  return store.fates.filter((f) => f.state === 'refused' &&
    [f.record.a, f.record.b].some((v) => inRange(v, store.count) && walked[v])).map((f) => f.record);
}
