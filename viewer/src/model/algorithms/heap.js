// A binary min-heap of [key, vertex] pairs, least key first and, among
// equal keys, the lowest vertex: the priority queue of Dijkstra and Prim.
// A vertex whose key drops is pushed again; the pair it had stays behind
// and is dropped when it comes to the top (the caller tells which pairs are
// stale). push and pop cost O(log n).

const less = (p, q) => p[0] < q[0] || (p[0] === q[0] && p[1] < q[1]);

export function makeHeap() {
  const a = [];
  const swap = (i, j) => { const t = a[i]; a[i] = a[j]; a[j] = t; };
  return {
    get size() { return a.length; },
    push(key, vertex) {
      a.push([key, vertex]);
      for (let i = a.length - 1; i > 0;) {
        const up = (i - 1) >> 1;
        if (!less(a[i], a[up])) break;
        swap(i, up); i = up;
      }
    },
    pop() {
      const top = a[0], last = a.pop();
      if (a.length) {
        a[0] = last;
        for (let i = 0; ;) {
          const l = 2 * i + 1, r = l + 1;
          let m = i;
          if (l < a.length && less(a[l], a[m])) m = l;
          if (r < a.length && less(a[r], a[m])) m = r;
          if (m === i) break;
          swap(i, m); i = m;
        }
      }
      return top;
    },
  };
}
