// What the console shows: every byte the program wrote to standard output,
// with the lines typed into it between (where a terminal echoes them), in
// one growing byte buffer, plus an index of where each line starts and
// which ranges were typed. No DOM: the view (view/console-output.js) shows
// a window of its lines, and the page saves the output or the input from it.
//
//   const buf = new ConsoleBuffer();
//   buf.append(bytes);             // the program's output
//   buf.append(bytes, true);       // a line typed (echoed)
//   buf.lineCount                  // lines so far (the last one may be unfinished)
//   buf.pieces(k)                  // line k as [{ text, typed }]
//   buf.pieces(k, [from, to])      // only the bytes [from, to) of line k, the same way
//   buf.link(k)                    // line k's { address, query } if it is a link the program printed
//   buf.output(), buf.input()      // arrays of byte views, for a Blob
//   buf.lastLink(from)             // the last link the program printed on a line >= from
//
//   buf.dropped                    // { lines, bytes } dropped from the start so far
//
// It keeps the last KEEP bytes or so, as a terminal keeps its scrollback:
// past 2 × KEEP, the oldest lines are dropped, whole, down to about KEEP
// (the last line stays whole however long it is), and lines are numbered
// from the first one kept. So a run that prints gigabytes (a big graph
// carried on prints its lists at every edge) costs a bounded memory.
// Costs: appending n bytes costs O(n) (amortised: the buffer doubles when
// full, and a drop moves what is kept once per KEEP bytes appended);
// reading a line costs its length; saving costs one view per typed range.
// 24 MB of output takes about 26 MB here, a line index included, where the
// same text as JavaScript strings would take several times that.

export const KEEP = 64 << 20;   // bytes of output kept, at least (up to twice as many)
const NEWLINE = 10;
const decoder = new TextDecoder();
// A link the program prints: its address, "?", and a query holding graph=.
const LINK = /^https?:\/\/[^\s?#]*\?(\S*graph=\S*)$/;
const HTTP = [104, 116, 116, 112];   // "http"

/** The { address, query } of a line that is a link the program prints, or null. */
export function printedLink(line) {
  const match = LINK.exec(line);
  return match && { address: line.slice(0, -match[1].length - 1), query: match[1] };
}

export class ConsoleBuffer {
  constructor(keep = KEEP) {
    this.keep = keep;
    this.dropped = { lines: 0, bytes: 0 };
    this.bytes = new Uint8Array(1 << 16);
    this.size = 0;
    this.starts = new Uint32Array(1 << 10);   // starts[k]: where line k begins
    this.lineCount = 1;
    this.typed = [];                         // [start, end) of each typed range, in order
  }

  /** Appends bytes (a Uint8Array); typed marks a line typed into the console. */
  append(bytes, typed = false) {
    if (bytes.length === 0) return;
    if (this.size + bytes.length > this.bytes.length) {
      const grown = new Uint8Array(Math.max(this.bytes.length * 2, this.size + bytes.length));
      grown.set(this.bytes.subarray(0, this.size));
      this.bytes = grown;
    }
    const at = this.size;
    this.bytes.set(bytes, at);
    this.size += bytes.length;
    if (typed) {
      const last = this.typed[this.typed.length - 1];
      if (last && last[1] === at) last[1] = this.size;   // typed right after typed: one range
      else this.typed.push([at, this.size]);
    }
    for (let i = bytes.indexOf(NEWLINE); i >= 0; i = bytes.indexOf(NEWLINE, i + 1)) this.startLine(at + i + 1);
    if (this.size > 2 * this.keep) this.dropOldest();
  }

  // Drops the oldest lines, whole, so that about keep bytes are left.
  dropOldest() {
    let lo = 0, hi = this.lineCount - 1;   // the first line that starts at or after size - keep (or the last line)
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (this.starts[mid] >= this.size - this.keep) hi = mid; else lo = mid + 1;
    }
    const lines = lo, cut = this.starts[lo];
    if (lines === 0) return;
    this.bytes.copyWithin(0, cut, this.size);
    this.size -= cut;
    this.starts.copyWithin(0, lines, this.lineCount);
    this.lineCount -= lines;
    for (let k = 0; k < this.lineCount; k++) this.starts[k] -= cut;
    this.typed = this.typed.filter(([, to]) => to > cut).map(([from, to]) => [Math.max(0, from - cut), to - cut]);
    this.dropped = { lines: this.dropped.lines + lines, bytes: this.dropped.bytes + cut };
  }

  startLine(offset) {
    if (this.lineCount === this.starts.length) {
      const grown = new Uint32Array(this.starts.length * 2);
      grown.set(this.starts);
      this.starts = grown;
    }
    this.starts[this.lineCount++] = offset;
  }

  /** The byte range [start, end) of line k, its newline left out. */
  range(k) {
    const start = this.starts[k];
    const end = k + 1 < this.lineCount ? this.starts[k + 1] - 1 : this.size;
    return [start, end];
  }

  /**
   * Line k as pieces { text, typed }, split where typed text begins or ends;
   * or only its bytes [start, end), which begin and end characters.
   */
  pieces(k, [start, end] = this.range(k)) {
    const out = [];
    let at = start;
    for (let t = this.firstTypedAfter(start); t < this.typed.length && this.typed[t][0] < end; t++) {
      const [from, to] = this.typed[t];
      if (from > at) out.push({ text: this.text(at, from), typed: false });
      out.push({ text: this.text(Math.max(from, at), Math.min(to, end)), typed: true });
      at = Math.min(to, end);
    }
    if (at < end || out.length === 0) out.push({ text: this.text(at, end), typed: false });
    return out;
  }

  /** The index of the first typed range that ends after offset. */
  firstTypedAfter(offset) {
    let lo = 0, hi = this.typed.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (this.typed[mid][1] <= offset) lo = mid + 1; else hi = mid;
    }
    return lo;
  }

  text(start, end) {
    return decoder.decode(this.bytes.subarray(start, end));
  }

  /** The program's output alone, byte for byte, as views into the buffer. */
  output() {
    const out = [];
    let at = 0;
    for (const [from, to] of this.typed) {
      if (from > at) out.push(this.bytes.subarray(at, from));
      at = to;
    }
    if (at < this.size) out.push(this.bytes.subarray(at, this.size));
    return out;
  }

  /** The lines typed, in order, as views into the buffer. */
  input() {
    return this.typed.map(([from, to]) => this.bytes.subarray(from, to));
  }

  /**
   * The query of the last link the program printed on a finished line at or
   * after line `from` ({ address, query, line }), or null. Looks from the end
   * back, so it costs the lines after that link.
   */
  lastLink(from = 0) {
    for (let k = this.lineCount - 2; k >= from; k--) {
      const link = this.link(k);
      if (link) return { ...link, line: k };
    }
    return null;
  }

  /**
   * The { address, query } of line k if it is a link the program printed
   * (none of it typed), or null. Decodes only a line that begins "http".
   */
  link(k) {
    const [start, end] = this.range(k);
    if (end - start < 12 || HTTP.some((c, i) => this.bytes[start + i] !== c)) return null;
    const t = this.firstTypedAfter(start);
    if (t < this.typed.length && this.typed[t][0] < end) return null;   // typed, not printed
    return printedLink(this.text(start, end));
  }
}
