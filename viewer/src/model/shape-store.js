// The shapes of a drawing's records (curves.js makes them), kept in typed
// arrays rather than as objects: for 30,000 records, four objects and six
// boxed numbers each would take several megabytes of the page's heap. Each
// record has a slot; get() makes its shape object again when asked (the
// labels and Fit ask for them now and then, a move only writes them). A
// shape is one of
//   { s, c, e, straight: true }   c halfway from s to e
//   { s, c, e }                   a quadratic curve
//   { s, c1, c2, e }              a cubic one (a self-loop)
//   { s, c, e, tip, u, straight: true }   a stub: tip is s or e, u its way
// Pure: no DOM.
import { pathBox } from './curves.js';

const SIZE = 8;   // numbers a slot holds
const NONE = 0, STRAIGHT = 1, CURVE = 2, CUBIC = 3, STUB_OUT = 4, STUB_IN = 5;

export class ShapeStore {
  constructor(slots = 64) {
    this.kinds = new Uint8Array(slots);
    this.xs = new Float64Array(SIZE * slots);
    this.widths = new Float64Array(2 * slots).fill(NaN);   // a label's widths, measured once (view/draw.js)
    this.used = 0;
  }

  // A new slot, with no shape yet.
  add() {
    if (this.used === this.kinds.length) this.grow();
    return this.used++;
  }

  grow() {
    const more = (a, fill) => { const b = new a.constructor(2 * a.length); if (fill !== undefined) b.fill(fill); b.set(a); return b; };
    this.kinds = more(this.kinds);
    this.xs = more(this.xs);
    this.widths = more(this.widths, NaN);
  }

  put(slot, sh) {
    this.kinds[slot] = kindOf(sh);
    pointsOf(sh).forEach((p, j) => { this.xs[SIZE * slot + 2 * j] = p.x; this.xs[SIZE * slot + 2 * j + 1] = p.y; });
  }

  // The shape in slot, or null before one is put there.
  get(slot) {
    const kind = this.kinds[slot], at = (j) => ({ x: this.xs[SIZE * slot + 2 * j], y: this.xs[SIZE * slot + 2 * j + 1] });
    if (kind === NONE) return null;
    if (kind === CUBIC) return { s: at(0), c1: at(1), c2: at(2), e: at(3) };
    if (kind === CURVE) return { s: at(0), c: at(1), e: at(2) };
    if (kind === STRAIGHT) return { s: at(0), c: at(1), e: at(2), straight: true };
    const s = at(0), e = at(1), c = { x: (s.x + e.x) / 2, y: (s.y + e.y) / 2 };
    return { s, c, e, tip: kind === STUB_OUT ? e : s, u: at(2), straight: true };
  }

  // The box around slot's shape, into out as curves.js's pathBox has it;
  // a straight record's and a stub's from the numbers kept (Fit asks for
  // every record's). Returns out.
  box(slot, out) {
    const kind = this.kinds[slot];
    if (kind === CURVE || kind === CUBIC) return pathBox(this.get(slot), out);
    const xs = this.xs, s = SIZE * slot, e = s + (kind === STRAIGHT ? 4 : 2);   // (a straight record keeps s, c, e; a stub s, e, u)
    out.x0 = Math.min(xs[s], xs[e]); out.y0 = Math.min(xs[s + 1], xs[e + 1]);
    out.x1 = Math.max(xs[s], xs[e]); out.y1 = Math.max(xs[s + 1], xs[e + 1]);
    return out;
  }

  // Whether slot holds a stub.
  stub(slot) { return this.kinds[slot] === STUB_OUT || this.kinds[slot] === STUB_IN; }

  // Whether slot holds a shape with the points of sh.
  same(slot, sh) {
    return this.kinds[slot] === kindOf(sh) &&
      pointsOf(sh).every((p, j) => this.xs[SIZE * slot + 2 * j] === p.x && this.xs[SIZE * slot + 2 * j + 1] === p.y);
  }
}

const kindOf = (sh) => (sh.tip ? (sh.tip === sh.e ? STUB_OUT : STUB_IN) : sh.c1 ? CUBIC : sh.straight ? STRAIGHT : CURVE);
// The points kept of a shape (a stub's middle is worked out again).
const pointsOf = (sh) => (sh.tip ? [sh.s, sh.e, sh.u] : sh.c1 ? [sh.s, sh.c1, sh.c2, sh.e] : [sh.s, sh.c, sh.e]);
