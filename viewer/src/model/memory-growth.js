// Whether the memory view can keep what it built for a graph when the
// graph grows by records typed after its last one (view/memory.js): it can
// when the layout of the grown store (model/memory-layout.js) leaves every
// head and every box of the layout shown where it was, in the same columns,
// and the label of the records on no chain where it was, once there is one.
// Then every pointer between the boxes shown keeps its path too, and only
// the new records' boxes and pointers are to be made.
//
// A new record goes at the tail of its chain (or two, undirected), or after
// the records on no chain, so mostly it does. It does not when the picture
// takes another number of columns, when a chain wraps onto a row more (the
// rows after it go down, some into the next column), when the longest row
// grows (the next column moves right), or when a chain grows past the
// right end of the rows of records on no chain and they are wrapped again:
// then the view moves what it built, or builds it afresh where the number
// of columns changed. Pure: two layouts in, a yes or no out; linear in the boxes.

const samePlace = (a, b) => !!b && a.x === b.x && a.y === b.y;

// was: the layout shown; now: the layout of the same graph with records added.
export function keepsPlaces(was, now) {
  if (was.columns !== now.columns || was.heads.length !== now.heads.length) return false;
  if (!was.spans.every((s, c) => s.x === now.spans[c].x)) return false;
  if (!was.heads.every((h, k) => samePlace(h, now.heads[k]))) return false;
  if (was.noChain && !samePlace(was.noChain, now.noChain)) return false;
  const at = new Map(now.boxes.map((b) => [b.key, b]));
  return was.boxes.every((b) => { const n = at.get(b.key); return samePlace(b, n) && b.w === n.w && b.chain === n.chain; });
}
