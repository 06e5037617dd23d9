// What the program made of the input typed into it, kept per record: the
// tokens it asked for again (and the rest of the line it discarded with
// them), a number read from the start of a token (3 from 3.5, the .5 left
// for the next read), numbers beyond an int, refused vertex counts, an odd
// answer to the direction question, and values typed on the line of an
// earlier record. No DOM.
//
//   const reading = new Reading();
//   reading.typed('3\nn\n2 x 5\n');   // the input, as the program is given it
//   reading.printed(output);          // its standard output, in pieces cut anywhere
//   reading.end();                    // the input has ended
//   reading.records                   // records added, as far as followed
//   reading.told(1)                   // { notes, triple } for record 1, or null if it was typed plainly
//   reading.pending()                 // { notes, values }: what was read since the last record
//
// The program's output says what happened: each retry line, each refused
// count, each record (model/output-events.js). The input says to which
// token: the tokens are split as the program's reads split them (white
// space apart; an int is a sign and the digits after it), and each one the
// reads refuse must meet the program's retry line for it, each triple its
// record, each count its answer (which only the program knows: a count too
// large to allocate is refused). Should one ever not meet its line, the
// rest of the run is told from the output alone (notes 'retries' and
// 'count-refused' without a token).
//
// A note is { kind, ... }, role being 0, 1 or 2 (the first vertex id, the
// second, the weight), tokens cut to TOKEN_MAX characters:
//   count-refused { token, why: 'negative' | 'memory', rest }   asked for again, rest of its line discarded
//   count-part    { token, value, left }    the count read from the start of token, left for the direction
//   count-none    { token }                 no number: the count is 0, the direction is not asked
//   direction     { word, directed, of }    an answer not starting with y or n, or (of) the count's leftover
//   discarded     { role, rest }            the rest of the count's line, discarded at the first read
//   not-integer   { token, role, rest, of } asked for again, rest of the line discarded; of: the token it is left of
//   beyond-int    { token, role, rest }     the same, for digits beyond an int
//   part          { token, value, left, role }  a value read from the start of token, left for the next read
//   rest-read     { token, of, role }       a value read from what part left
//   carried       { token, role, record }   a value typed after record #record, on its line
//   lost          { triple }                no memory for the record: not added
//   end           { triple }                a negative vertex id: the run ended
//   cut           { role }                  the input ended before that value of a triple
//   retries       { count }                 (told from the output alone) how many times the program asked again
import { OutputEvents } from './output-events.js';
import { cut } from './link.js';

export const TOKEN_MAX = 24;
const SPACE = /[ \t\n\v\f\r]*/y, TOKEN = /[^ \t\n\v\f\r]*/y, INT = /([+-]?)([0-9]*)/y;
const INT_MAX = '2147483647', INT_MIN = '2147483648';   // the magnitudes
const clip = (text) => cut(text, TOKEN_MAX);

// Whether the digits (a magnitude) are beyond an int of that sign.
function beyond(digits, negative) {
  const d = digits.replace(/^0+(?=.)/, ''), most = negative ? INT_MIN : INT_MAX;
  return d.length > most.length || (d.length === most.length && d > most);
}

export class Reading {
  constructor() {
    this.input = '';            // typed; input[at] is the next character the program reads
    this.at = 0;
    this.ended = false;
    this.events = new OutputEvents();
    this.phase = 'count';       // 'count' | 'direction' | 'edges' | 'done'
    this.stale = false;         // the count was no number: the stream failed, and the first read discards its line
    this.role = 0;
    this.values = [];           // the triple read so far
    this.notes = [];            // since the last record
    this.leftover = -1;         // where the rest of a token read in part starts (-1: none)
    this.leftoverOf = '';       // that token
    this.carried = false;       // the line of the last record goes on
    this.records = 0;
    this.byRecord = new Map();  // record number -> { notes, triple }, for records with notes
    this.fromOutput = false;    // told from the output alone
    this.retries = 0;           // (then) retry lines since the last record
    this.lostNext = false;      // (then) the next record line follows a 'lost'
    this.waiting = null;        // an event to meet before the next read
  }

  typed(text) { this.input += text; this.advance(); }
  end() { this.ended = true; this.advance(); }
  printed(text) { this.events.scan(text); this.advance(); }

  told(i) { return this.byRecord.get(i) || null; }

  pending() {
    const notes = this.retries ? [...this.notes, { kind: 'retries', count: this.retries }] : this.notes;
    return { notes, values: this.fromOutput ? [] : this.values };
  }

  // Reads on while both the input and the output say what the program did.
  advance() {
    while (this.phase !== 'done') {
      if (this.fromOutput) { this.followOutput(); return; }
      const step = { count: this.readCount, direction: this.readDirection, edges: this.readValue }[this.phase];
      if (!step.call(this)) break;
    }
    if (this.at > 65536) {   // forget what has been read
      this.input = this.input.slice(this.at);
      if (this.leftover >= 0) this.leftover -= this.at;
      this.at = 0;
    }
  }

  // ---- the input --------------------------------------------------------

  // The token from the first character at or after at that is not white
  // space: { start, end, text, newline (a line ended before it) }, or null
  // while more input may come (the program waits there too).
  token(at = this.at) {
    SPACE.lastIndex = at;
    SPACE.test(this.input);
    const start = SPACE.lastIndex;
    TOKEN.lastIndex = start;
    TOKEN.test(this.input);
    const end = TOKEN.lastIndex;
    if (end === this.input.length && !this.ended) return null;
    return { start, end, text: this.input.slice(start, end), newline: this.input.slice(at, start).includes('\n') };
  }

  // An int at the token's start, as the program's read takes it: { sign,
  // digits, stop (where the read stopped), beyond }.
  int(t) {
    INT.lastIndex = t.start;
    const [, sign, digits] = INT.exec(this.input);
    return { sign, digits, stop: t.start + sign.length + digits.length, beyond: digits !== '' && beyond(digits, sign === '-') };
  }

  // The rest of the line from at, and where the next line starts; null
  // while the line may go on.
  line(at) {
    const nl = this.input.indexOf('\n', at);
    if (nl < 0 && !this.ended) return null;
    const end = nl < 0 ? this.input.length : nl;
    return { text: this.input.slice(at, end), next: nl < 0 ? end : nl + 1, ends: nl < 0 };
  }

  // ---- the output --------------------------------------------------------

  // Whether the next events are these: true (taken), null (not printed
  // yet), false (others: the rest is told from the output).
  expect(...kinds) {
    for (let k = 0; k < kinds.length; k++) {
      const event = this.events.peek(k);
      if (event === undefined) return null;
      if (event !== kinds[k]) { this.fromOutput = true; return false; }
    }
    for (const _ of kinds) this.events.take();
    return true;
  }

  // Told from the output alone: retries counted, refused counts noted, records closed.
  followOutput() {
    for (let event = this.events.take(); event !== undefined; event = this.events.take()) {
      if (event === 'retry') this.retries++;
      else if (event === 'negative' || event === 'memory') this.notes.push({ kind: 'count-refused', token: null, why: event, rest: '' });
      else if (event === 'lost') this.lostNext = true;
      else if (event === 'record' && this.lostNext) { this.lostNext = false; this.notes.push({ kind: 'lost', triple: null }); }
      else if (event === 'record') {
        if (this.retries) this.notes.push({ kind: 'retries', count: this.retries });
        this.retries = 0;
        this.values = [];
        this.closeRecord();
      }
    }
  }

  closeRecord() {
    this.records++;
    if (this.notes.length) this.byRecord.set(this.records, { notes: this.notes, triple: this.fromOutput ? null : this.values });
    this.notes = [];
    this.values = [];
    this.role = 0;
  }

  finish(note) {
    if (note.kind !== 'cut' || note.role) this.notes.push(note);   // (ended between records: nothing cut)
    this.phase = 'done';
    return false;
  }

  // ---- the dialogue, one read at a time; each returns false to wait ------

  // A read refused at from: the program discards the rest of the line and
  // asks again (its retry line), unless the input ends first. note(rest)
  // makes the note, rest being what of the line was discarded after restFrom.
  refused(from, restFrom, note) {
    const rest = this.line(from);
    if (!rest) return false;
    if (rest.ends) return this.finish({ kind: 'cut', role: this.role });
    const seen = this.expect('retry');
    if (seen === null) return false;
    if (!seen) return true;
    this.notes.push(note(clip(this.input.slice(restFrom, rest.next).trim())));
    this.at = rest.next;
    this.carried = false;
    this.leftover = -1;
    return true;
  }

  readCount() {
    const t = this.token();
    if (!t) return false;
    if (t.start === t.end) { this.phase = 'done'; return false; }   // the input ended
    const n = this.int(t);
    const rest = this.line(n.stop);
    if (!rest) return false;
    const negative = n.sign === '-' && /[1-9]/.test(n.digits);
    const answers = !n.digits ? ['count'] : n.beyond ? [n.sign === '-' ? 'negative' : 'memory']
      : negative ? ['negative'] : ['count', 'memory'];
    const event = this.events.peek();
    if (event === undefined) return false;
    if (!answers.includes(event)) { this.fromOutput = true; return true; }
    this.events.take();
    if (event !== 'count') {   // refused: the rest of its line goes with it
      this.notes.push({ kind: 'count-refused', token: clip(t.text), why: event, rest: clip(this.input.slice(t.end, rest.next).trim()) });
      this.at = rest.next;
    } else if (!n.digits) {
      this.notes.push({ kind: 'count-none', token: clip(t.text) });
      this.at = n.stop;
      this.stale = true;
      this.waiting = 'edges';   // printed all the same: readValue meets it first
      this.phase = 'edges';
    } else {
      if (n.stop < t.end) {
        this.notes.push({ kind: 'count-part', token: clip(t.text), value: Number(n.sign + n.digits), left: clip(this.input.slice(n.stop, t.end)) });
        this.leftover = n.stop;
        this.leftoverOf = clip(t.text);
      }
      this.at = n.stop;
      this.phase = 'direction';
    }
    return true;
  }

  readDirection() {
    const t = this.token();
    if (!t) return false;
    if (t.start === t.end) { this.phase = 'done'; return false; }
    const seen = this.expect('edges');
    if (seen === null) return false;
    if (!seen) return true;
    const directed = /^[yY]/.test(t.text), of = t.start === this.leftover ? this.leftoverOf : null;
    if (of || !/^[yYnN]/.test(t.text)) this.notes.push({ kind: 'direction', word: clip(t.text), directed, of });
    this.at = t.end;
    this.leftover = -1;
    this.phase = 'edges';
    return true;
  }

  readValue() {
    if (this.waiting) {
      const seen = this.expect(this.waiting);
      if (seen === null) return false;
      this.waiting = null;
      if (!seen) return true;
    }
    const role = this.role;
    if (this.stale) {   // the failed stream: the first read discards the rest of the count's line
      return this.refused(this.at, this.at, (rest) => {
        this.stale = false;
        return { kind: 'discarded', role, rest };
      });
    }
    const t = this.token();
    if (!t) return false;
    if (t.start === t.end) return this.finish({ kind: 'cut', role });
    if (t.newline) this.carried = false;
    const n = this.int(t), of = t.start === this.leftover ? this.leftoverOf : null;
    if (!n.digits || n.beyond) {   // refused: asked for again, the rest of the line discarded
      if (n.stop === this.input.length) return this.finish({ kind: 'cut', role });
      return this.refused(n.stop, t.end, (rest) => (n.digits ? { kind: 'beyond-int', token: clip(t.text), role, rest }
        : { kind: 'not-integer', token: clip(t.text), role, rest, of }));
    }
    const value = Number(n.sign + n.digits), triple = [...this.values, value];
    let lost = false;
    if (role === 2 && triple[0] >= 0 && triple[1] >= 0) {   // a record: its lines must be printed
      const next = this.events.peek();
      if (next === undefined) return false;
      lost = next === 'lost';
      const seen = lost ? this.expect('lost', 'record') : this.expect('record');
      if (seen === null) return false;
      if (!seen) return true;
    }
    if (of) this.notes.push({ kind: 'rest-read', token: clip(t.text), of, role });
    else if (this.carried) this.notes.push({ kind: 'carried', token: clip(t.text), role, record: this.records });
    if (n.stop < t.end) {
      this.notes.push({ kind: 'part', token: clip(t.text), value, left: clip(this.input.slice(n.stop, t.end)), role });
      this.leftover = n.stop;
      this.leftoverOf = clip(t.text);
    } else {
      this.leftover = -1;
    }
    this.at = n.stop;
    this.values = triple;
    this.role = role + 1;
    if (this.role < 3) return true;
    if (triple[0] < 0 || triple[1] < 0) return this.finish({ kind: 'end', triple });
    if (lost) {
      this.notes.push({ kind: 'lost', triple });
      this.values = [];
      this.role = 0;
    } else {
      this.closeRecord();
    }
    // The rest of this line, if it holds more, goes to the next record.
    const rest = this.input.slice(this.at, this.input.indexOf('\n', this.at) + 1 || undefined);
    this.carried = /[^ \t\n\v\f\r]/.test(rest);
    return true;
  }
}
