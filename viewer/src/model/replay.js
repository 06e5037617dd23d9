// Replays the program's rules for adding edges, record by record, so the
// page knows everything the program holds after any step: each vertex's
// adjacency chain, the all-edges chain, and what became of every record.
// Pure: data in, data out.
//
// The rules, as the program applies them to each typed record r = (a, b, w):
//   - r goes to the head of the all-edges chain (newest first), always;
//   - r is offered to vertex a's chain;
//   - undirected only: a second record with the same a, b, w (not swapped)
//     is offered to vertex b's chain, and freed at once if refused.
// Offering a record to vertex v's chain refuses it when v is out of range,
// or when the chain already holds the same unordered pair {a, b}; otherwise
// it goes to the chain's tail (oldest first).

// The lines the program prints when it refuses; "#i" stands for the record's
// memory address, which the program prints twice in the duplicate message.
export const outOfBounds = (v, count) => `addAdj: vertex ${v} is out of bounds 0, ${count - 1}. Abort.`;
export const duplicate = (i, v) =>
  `addAdj(): duplicate adjacency. Edge #${i} already exists for ${v}. Ignorning add for edge #${i}`;

// Whether v is one of a graph's count vertices: the one range check, wherever the page makes it.
export const isVertex = (v, count) => v >= 0 && v < count;

export const samePair = (r, s) => (r.a === s.a && r.b === s.b) || (r.a === s.b && r.b === s.a);

// Offers an entry to vertex v's chain; returns whether it was linked.
function offer(chains, v, entry) {
  if (!isVertex(v, chains.length)) return false;
  const chain = chains[v];
  if (chain.some((held) => samePair(held.record, entry.record))) return false;
  chain.push(entry);
  return true;
}

// The line the program prints when vertex v's chain refuses record #i:
// v is out of range, or the chain holds the pair already.
const refusal = (i, v, count) => (isVertex(v, count) ? duplicate(i, v) : outOfBounds(v, count));

// What became of a record. Its reasons (the program's refusal lines) are
// written when asked for: most pages never show most of them, and for
// thousands of refused records they would fill megabytes. refused says
// which of its offers were refused: FIRST (to a's chain), SECOND (to b's).
const FIRST = 1, SECOND = 2;
class Fate {
  constructor(record, state, second, refused, count) {
    this.record = record;
    this.state = state;
    this.second = second;
    this.refused = refused;
    this.count = count;
  }
  get reasons() {
    const { record, refused, count } = this, lines = [];
    if (refused & FIRST) lines.push(refusal(record.i, record.a, count));
    if (refused & SECOND) lines.push(refusal(record.i, record.b, count));
    return lines;
  }
}

// What became of a record:
//   linked   on every chain it goes to (an undirected self-loop, kept once on
//            its vertex, counts as linked: its second record is always refused)
//   partial  undirected, on one of its two chains
//   refused  on none
function fate(directed, record, firstLinked, secondLinked) {
  if (directed) return firstLinked ? 'linked' : 'refused';
  if (firstLinked && (secondLinked || record.a === record.b)) return 'linked';
  return firstLinked || secondLinked ? 'partial' : 'refused';
}

// Returns the store after the first `step` records of graph (records oldest
// first, each { i, a, b, w, ... }):
//   chains[k]  vertex k's chain, oldest first: entries { record, second }
//   allEdges   the typed records, newest first
//   fates      one { record, state, reasons, second } per typed record, oldest
//              first; reasons are the lines the program printed for it, in
//              order (made when read); second says whether its second record is held
export function replay({ directed, count, records }, step = records.length) {
  const chains = Array.from({ length: count }, () => []);
  const allEdges = [];
  const fates = [];
  for (const record of records.slice(0, step)) {
    allEdges.push(record);   // turned newest first at the end: unshift here would cost O(n²)
    const firstLinked = offer(chains, record.a, { record, second: false });
    const secondLinked = !directed && offer(chains, record.b, { record, second: true });
    const refused = (firstLinked ? 0 : FIRST) | (directed || secondLinked ? 0 : SECOND);
    fates.push(new Fate(record, fate(directed, record, firstLinked, secondLinked), secondLinked, refused, count));
  }
  allEdges.reverse();
  return { directed, count, step, chains, allEdges, fates };
}
