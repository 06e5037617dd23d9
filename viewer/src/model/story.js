// What became of the record added at a step, in plain words: which lists it
// went on, which refused it and why, naming the records it collided with.
// Pure: a store (replay.js) in, a list of pieces out; costs one pass over
// the two chains the record was offered to.
//
// A story is a list of pieces: strings, and { record, text } for the words
// that name a record (#3), so the view can make those hover like any other
// element of that record.
import { samePair, isVertex } from './replay.js';
import { recordText } from './records.js';

// The lists record was offered to, in the program's order, and what each did:
// { vertex, second, result, holder }. result is 'linked', 'out of range' or
// 'duplicate'; holder is the record already on that list with the same pair
// (for an undirected self-loop's second record, the record itself).
export function offers(store, record) {
  const ends = store.directed ? [[record.a, false]] : [[record.a, false], [record.b, true]];
  return ends.map(([vertex, second]) => {
    if (!isVertex(vertex, store.count)) return { vertex, second, result: 'out of range', holder: null };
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
    if (!isVertex(end, store.count)) {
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

// ---- what the program did with the input --------------------------------

const ROLES = ['the first vertex id', 'the second vertex id', 'the weight'];
const WHY = { negative: 'the number of nodes must be 0 or more', memory: 'not enough memory for that many nodes' };
const listed = (xs) => (xs.length < 2 ? xs.join('') : `${xs.slice(0, -1).join(', ')} and ${xs[xs.length - 1]}`);
const times = (n) => (n === 1 ? 'once' : n === 2 ? 'twice' : `${n} times`);
const discarding = (rest) => (rest ? `discarded the rest of the line (${rest}) and asked for it again` : 'asked for it again');

// One sentence per note (model/reading.js), or per run of notes that tell
// one thing: a token read in part with what became of its rest, values
// carried over from one line.
export function readingSentences(notes) {
  const out = [];
  let after = '';   // a token read in part was typed after a record, on its line
  for (let k = 0; k < notes.length; k++) {
    const n = notes[k], next = notes[k + 1];
    const restOf = (kind) => next && next.kind === kind && next.of === n.token;
    switch (n.kind) {
      case 'count-refused':
        out.push(`${n.token === null ? 'A vertex count' : n.token} was refused as the vertex count (${WHY[n.why]}) and asked for again` +
                 `${n.rest ? `; the rest of its line (${n.rest}) was discarded` : ''}.`);
        break;
      case 'count-part':
        if (restOf('direction')) {
          k++;
          out.push(`${n.token} was read as ${n.value} vertices, and its ${n.left} as the answer to directed or not: ` +
                   `${next.directed ? 'it starts with y, so the graph is directed' : 'it does not start with y, so the graph is undirected'}.`);
        } else out.push(`${n.token} was read as ${n.value} vertices; ${n.left} was left for the next read.`);
        break;
      case 'count-none':
        out.push(`${n.token} is not a number, so the graph has 0 vertices and the direction was not asked.`);
        break;
      case 'direction':
        out.push(`${n.word} was taken as the answer to directed or not: ${n.directed ? 'it starts with y, so the graph is directed'
          : 'it does not start with y, so the graph is undirected'}.`);
        break;
      case 'discarded':
        out.push(`The rest of that line${n.rest ? ` (${n.rest})` : ''} was discarded, and ${ROLES[n.role]} asked for again.`);
        break;
      case 'part': {
        const read = `${n.token}${after} was read as ${n.value} (${ROLES[n.role]})`;
        after = '';
        if (restOf('not-integer') || restOf('beyond-int') || restOf('rest-read')) {
          k++;
          const head = `${read}, and its ${n.left} as ${ROLES[next.role]}`;
          out.push(next.kind === 'rest-read' ? `${head}.` : `${head}, which ${refusal(next)}: the program ${discarding(next.rest)}.`);
        } else out.push(`${read}; its ${n.left} was left for the next read.`);
        break;
      }
      case 'not-integer':
      case 'beyond-int':
        out.push(`${n.token}${n.of ? `, left over from ${n.of}` : ''}, read as ${ROLES[n.role]}, ${refusal(n)}: the program ${discarding(n.rest)}.`);
        break;
      case 'rest-read':
        out.push(`${n.token}, left over from ${n.of}, was read as ${ROLES[n.role]}.`);
        break;
      case 'carried': {
        const run = [n];
        while (notes[k + 1]?.kind === 'carried' && notes[k + 1].record === n.record) run.push(notes[++k]);
        const last = run[run.length - 1], then = notes[k + 1];
        if (then?.kind === 'part' && then.token === last.token && then.role === last.role) {   // told with its part
          run.pop();
          after = `, typed on the same line after record #${n.record},`;
        }
        if (run.length) out.push(`${listed(run.map((c) => c.token))}, typed on the same line after record #${n.record}, ` +
                 `${run.length > 1 ? 'were' : 'was'} read as ${listed(run.map((c) => ROLES[c.role]))}.`);
        break;
      }
      case 'lost':
        out.push(`${n.triple ? `${n.triple.join(' ')} was read, but` : 'A triple was read, but'} there was no memory for its record: it was not added.`);
        break;
      case 'end':
        out.push(`${n.triple.join(' ')} ended the run, as a vertex id is negative.`);
        break;
      case 'cut':
        out.push(n.role ? `The input ended before ${ROLES[n.role]}: no record was added.` : 'The input ended.');
        break;
      case 'retries':
        out.push(`The program asked again ${times(n.count)} ("That's not an integer - please try again").`);
        break;
      default:
    }
  }
  return out;
}

function refusal(n) {
  if (n.kind === 'not-integer') return 'is not an integer';
  return `is beyond an int (${n.token.startsWith('-') ? 'at least -2147483648' : 'at most 2147483647'})`;
}

// Whether a triple the reading took for a record is that record: the same
// ids, and the weight as the program prints it (six significant digits).
function sameRecord(triple, r) {
  const w = Number(r.w);
  return triple[0] === r.a && triple[1] === r.b && Math.abs(w - triple[2]) <= 5e-6 * Math.abs(triple[2]);
}

// What the program did with the input typed for the record added at the
// store's step (sentences), from reading (model/reading.js; null: a link
// not typed into this page), when it read it as that record.
export function typedStory(store, reading) {
  const told = reading && store.step > 0 ? reading.told(store.step) : null;
  const record = told && store.fates[store.step - 1].record;
  return told && (!told.triple || sameRecord(told.triple, record)) ? readingSentences(told.notes) : [];
}

// What the program did with the input typed since its last record
// (sentences), and the values of the next record read so far.
export function sinceStory(reading) {
  const { notes, values } = reading.pending();
  const out = readingSentences(notes);
  const done = notes.some((n) => ['end', 'cut'].includes(n.kind));
  const named = new Set(notes.filter((n) => ['carried', 'part', 'rest-read'].includes(n.kind)).map((n) => n.role));
  if (values.length && !done && named.size < values.length) {
    out.push(`So far the next record has ${listed(values.map(String))} as ${values.length === 1 ? 'its first vertex id' : 'its vertex ids'}.`);
  }
  return out;
}
