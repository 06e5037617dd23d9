// The lines of the program's standard output that tell how it took what was
// typed, found as the output comes and kept as events in the order printed:
//   negative  "The number of nodes must be 0 or more.": a count refused, asked again
//   memory    "Not enough memory for that many nodes.": a count refused, asked again
//   count     the NOTE line: a vertex count was taken
//   edges     the line before the first triple's prompt: the direction was read
//   retry     "That's not an integer - please try again: "
//   lost      "Not enough memory for that edge. Not added."
//   record    the adjacency heading the program prints after every triple
// (a 'record' right after a 'lost' added none). No DOM.
//
//   const events = new OutputEvents();
//   events.scan(text)     // the next piece of the output, cut anywhere
//   events.take()         // the oldest event not taken yet, or undefined
//   events.peek(k)        // the k-th of them (0: the oldest), left in place
//
// Costs: one pass of a regular expression over the output (about 30 MB in
// 40 ms); the events kept are those not taken yet.

const LINES = {
  negative: 'The number of nodes must be 0 or more.',
  memory: 'Not enough memory for that many nodes.',
  count: 'NOTE: All vertex IDs must be from zero to ',
  edges: 'Enter pairs of ids WITH AN INTEGER WEIGHT',
  retry: "That's not an integer - please try again: ",
  lost: 'Not enough memory for that edge. Not added.',
  record: 'Adjacencies: All Vertices and their respective adj lists:',
};
const KIND = new Map(Object.entries(LINES).map(([kind, text]) => [text, kind]));
const ANY = new RegExp([...KIND.keys()].map((t) => t.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('|'), 'g');
const LONGEST = Math.max(...[...KIND.keys()].map((t) => t.length));

export class OutputEvents {
  constructor() {
    this.queue = [];
    this.first = 0;     // queue[first] is the oldest event not taken
    this.tail = '';     // the end of the output scanned so far, which a line cut in two may start in
  }

  scan(text) {
    const all = this.tail + text, seen = this.tail.length;
    ANY.lastIndex = 0;
    for (let m = ANY.exec(all); m; m = ANY.exec(all)) {
      if (m.index + m[0].length > seen) this.queue.push(KIND.get(m[0]));   // (one wholly in the tail was found before)
    }
    this.tail = all.slice(-(LONGEST - 1));
  }

  peek(k = 0) { return this.queue[this.first + k]; }

  take() {
    const event = this.queue[this.first];
    if (event === undefined) return undefined;
    if (++this.first > 1024 && this.first * 2 > this.queue.length) {
      this.queue = this.queue.slice(this.first);
      this.first = 0;
    }
    return event;
  }
}
