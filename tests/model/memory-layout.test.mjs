// The memory view's layout, in plain node: one row per list head, each
// record at its place in its chain, a size set by the vertices and the
// longest chain rather than by the records typed, the same place for a
// record at every step, and pointers that join the boxes the store links.
// Also the framing sums the view zooms with. Run:
//   node --test tests/model/memory-layout.test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { layout, pointers, allEdgesPointer, headShift, keyOf, H, PITCH, STRIP, HEAD_W } from '../../viewer/src/model/memory-layout.js';
import { fitTransform, revealTransform } from '../../viewer/src/model/frame.js';

const storeOf = (query, step) => { const graph = parseQuery(query); return replay(graph, step ?? graph.records.length); };
const VIEW = { width: 525, height: 370, maxScale: 1.25 };   // the view at 1400 x 850
const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + H && b.y < a.y + H;

// Links: [directed, vertices, triples oldest first].
const link = (directed, count, triples) =>
  `?${directed ? 'd' : 'u'}&w&graph=${count},${[...triples].reverse().map((t) => t.join(',')).join(',')}`;
const ring = (n, times) => Array.from({ length: n * times }, (_, i) => [i % n, (i % n + 1 + Math.floor(i / n)) % n, i]);
// Vertex 0 to each of the n others: one chain of n records.
const star = (n) => Array.from({ length: n }, (_, i) => [0, i + 1, i]);

const SHAPES = {
  'undirected, with refusals and an end out of range': '?u&w&graph=5,7,1,4,1,0,9,0,1,5,2,2,3,3,4,1,0,3,2',
  'directed, a duplicate and an end out of range': '?d&w&graph=4,3,9,1,0,1,7,2,3,5,0,2,1,0,1,4',
  'directed ring, 30 vertices, 60 records': link(true, 30, ring(30, 2)),
  'directed star, one chain of 40 records': link(true, 41, star(40)),
  'undirected star, 20 vertices': link(false, 20, star(19)),
  'no vertices': '?u&w&graph=0,0,1,5,2,2,1',
  'no records': '?d&w&graph=3,',
};

// Every held record has one box, in its chain's row (and the rows below
// it, where the chain wraps), in chain order, with the records on no chain
// after the chains, none overlapping, all inside.
function checkPlaces(store, placed) {
  const held = [...store.allEdges.map((r) => keyOf(r, false)),
                ...store.fates.filter((f) => f.second).map((f) => keyOf(f.record, true))];
  assert.deepEqual(placed.boxes.map((b) => b.key).sort(), held.sort());
  store.chains.forEach((chain, k) => {
    const row = chain.map((e) => placed.boxes.find((b) => b.key === keyOf(e.record, e.second)));
    assert.ok(row.every((b) => b.chain === k), `chain of vertex ${k}`);
    if (row.length) assert.equal(row[0].y, placed.heads[k + 1].y, `vertex ${k}: its first box in its head's row`);
    row.slice(1).forEach((b, j) => assert.ok(b.y === row[j].y ? b.x > row[j].x + row[j].w : b.y === row[j].y + PITCH && b.x < row[j].x,
                                             `vertex ${k}: box ${b.key} after ${row[j].key}`));
    const next = placed.heads[k + 2];
    if (next && next.x === placed.heads[k + 1].x) assert.ok(row.every((b) => b.y < next.y), `vertex ${k}: its rows before the next head's`);
  });
  for (const b of placed.boxes.filter((b) => b.chain === null)) {
    assert.ok(b.x > placed.noChain.x && (b.y >= placed.noChain.y || placed.columns > 1), `${b.key} after the chains`);
  }
  placed.boxes.forEach((a, j) => placed.boxes.slice(j + 1).forEach((b) => assert.ok(!overlap(a, b), `${a.key} and ${b.key}`)));
  for (const b of placed.boxes) assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.w <= placed.width && b.y + H <= placed.height);
}

describe('memory layout', () => {
  for (const [name, query] of Object.entries(SHAPES)) {
    test(`${name}: every held record has one box, in its chain's row, in chain order, none overlapping`, () => {
      const store = storeOf(query);
      for (const view of [null, VIEW]) checkPlaces(store, layout(store, view));
    });

    test(`${name}: the pointers are the store's links, from their fields to their boxes, each held from the step both its ends are`, () => {
      const store = storeOf(query);
      for (const placed of [layout(store), layout(store, VIEW)]) {
        const ptrs = pointers(store, placed);
        const newest = store.allEdges.length ? allEdgesPointer(placed, placed.boxes.find((b) => b.key === String(store.step))) : null;
        const count = (kind) => ptrs.filter((p) => p.kind === kind).length;
        assert.equal(count('next-all'), Math.max(0, store.allEdges.length - 1));
        assert.equal(count('next-adj'), store.chains.reduce((n, c) => n + Math.max(0, c.length - 1), 0));
        assert.equal(count('head'), store.chains.filter((c) => c.length).length);
        // Where each arrow starts and ends: a nextAll arrow leaves its box's left
        // field, a nextAdj arrow its right field and a head's arrow the head's
        // field; each ends on the edge of the box it points at.
        const ends = (d) => { const n = d.match(/-?[\d.]+/g).map(Number); return [n.slice(0, 2), n.slice(-2)]; };
        const within = (v, lo, hi) => v >= lo - 1e-9 && v <= hi + 1e-9;
        for (const p of newest ? [...ptrs, newest] : ptrs) {
          const [[x1, y1], [x2, y2]] = ends(p.d), { to } = p;
          const fieldX = p.kind === 'next-all' ? p.from.x : p.kind === 'next-adj' ? p.from.x + p.from.w - STRIP : p.head.x + HEAD_W - STRIP;
          const top = (p.from || p.head).y;
          assert.ok(within(x1, fieldX, fieldX + STRIP) && within(y1, top, top + H), `${p.kind} from its field: ${p.d}`);
          const onEdge = (within(x2, to.x, to.x + to.w) && (Math.abs(y2 - to.y) < 1e-9 || Math.abs(y2 - to.y - H) < 1e-9)) ||
                         (within(y2, to.y, to.y + H) && (Math.abs(x2 - to.x) < 1e-9 || Math.abs(x2 - to.x - to.w) < 1e-9));
          assert.ok(onEdge, `${p.kind} to the edge of ${to.key}: ${p.d}`);
        }
        for (const p of ptrs) {
          assert.equal(p.since, Math.max(p.to.record.i, p.from?.record.i ?? 0));
          if (p.kind === 'next-all') assert.equal(p.to.record.i, p.from.record.i - 1);
          if (p.kind === 'next-adj') assert.ok(p.from.chain === p.chain && p.to.chain === p.chain);
        }
        if (newest) assert.equal(newest.to.record.i, store.step);
      }
    });
  }

  test('the size grows with the vertices and the longest chain, not with the records typed', () => {
    const sizeOf = (q) => { const { width, height } = layout(storeOf(q)); return { width, height }; };
    // 40 vertices with 2 records on each chain (80 typed), or on one chain only (41 typed).
    const twice = ring(40, 2);
    const full = sizeOf(link(true, 40, twice)), sparse = sizeOf(link(true, 40, twice.slice(0, 41)));
    assert.ok(full.width < 500, `two records a row: ${full.width} wide`);
    assert.equal(full.height, sparse.height, 'as tall');
    assert.ok(Math.abs(full.width - sparse.width) < 60, 'about as wide (the texts differ)');
    // 300 records on 100 chains: about 3 boxes wide and 100 rows tall.
    const big = sizeOf(link(true, 100, ring(100, 3)));
    assert.ok(big.width < 800 && big.height < 102 * PITCH, JSON.stringify(big));
  });

  test('given the view, the rows go in as many columns as show them largest', () => {
    const scale = (p) => Math.min(VIEW.maxScale, VIEW.width / p.width, VIEW.height / p.height);
    const cases = [[link(true, 30, ring(30, 2)), 2], [link(true, 100, ring(100, 3)), 3], ['?d&w&graph=3,0,1,5', 1]];
    for (const [query, columns] of cases) {
      const store = storeOf(query), one = layout(store), placed = layout(store, VIEW);
      assert.equal(placed.columns, columns, query.slice(0, 20));
      if (columns > 1) assert.ok(scale(placed) > 1.5 * scale(one), `${scale(placed)} against ${scale(one)}`);
      const tops = new Set(placed.heads.map((h) => h.x));
      assert.equal(tops.size, columns, 'the heads start each column');
    }
  });

  test('given the view, a chain too long for it wraps onto rows below its own, shown larger; unwrapped without a view', () => {
    const scale = (p) => Math.min(VIEW.maxScale, VIEW.width / p.width, VIEW.height / p.height);
    // [link, wraps, at least so many times larger]
    const cases = [[link(true, 41, star(40)), true, 4], [link(false, 6, star(5)), true, 1.1],
                   [link(true, 30, ring(30, 2)), false], [link(false, 4, star(3)), false]];
    for (const [query, wraps, gain] of cases) {
      const store = storeOf(query), one = layout(store), placed = layout(store, VIEW);
      const rowsOf = (p) => new Set(p.boxes.filter((b) => b.chain === 0).map((b) => `${b.x > p.spans[0].end ? 1 : 0}:${b.y}`)).size;
      assert.equal(rowsOf(one), 1, 'one row without a view');
      assert.equal(rowsOf(placed) > 1, wraps, `${query.slice(0, 20)}: ${rowsOf(placed)} rows`);
      if (wraps) assert.ok(scale(placed) > gain * scale(one), `${scale(placed)} against ${scale(one)}`);
    }
  });

  test('records on no chain fill rows below the chains, at most as wide as the picture or the wrap', () => {
    const twice = ring(40, 2), again = [...twice, ...twice.map(([a, b]) => [a, b, 7])];   // 80 refused
    const chains = layout(storeOf(link(true, 40, twice))), placed = layout(storeOf(link(true, 40, again)));
    const loose = placed.boxes.filter((b) => b.chain === null);
    assert.equal(loose.length, 80);
    const rows = new Set(loose.map((b) => b.y)).size;
    assert.equal(placed.height, chains.height + rows * PITCH);
    assert.ok(rows <= 40 && Math.max(...loose.map((b) => b.x + b.w)) <= Math.max(chains.width, 600), `${rows} rows`);
    assert.deepEqual(loose.map((b) => b.record.i), loose.map((b) => b.record.i).sort((x, y) => x - y), 'oldest first');
  });

  test('a record has the same box at every step, so the last step\'s layout holds the earlier ones', () => {
    const query = '?u&w&graph=5,7,1,4,1,0,9,0,1,5,2,2,3,3,4,1,0,3,2';
    const last = layout(storeOf(query));
    for (let step = 0; step <= 6; step++) {
      const placed = layout(storeOf(query, step));
      for (const b of placed.boxes.filter((b) => b.chain !== null)) {
        const there = last.boxes.find((c) => c.key === b.key);
        assert.deepEqual([there.x, there.y, there.w], [b.x, b.y, b.w], `step ${step}: ${b.key}`);
      }
    }
  });
});

describe('the heads held at the view\'s left edge', () => {
  // Column 0 of two: its heads at x = 8, its longest row ending at 400.
  const column = { x: 8, end: 400 };
  const cases = [
    ['at Fit, the heads in view: where they are', { k: 0.8, x: 10, y: 0 }, 0],
    ['panned right: where they are', { k: 2, x: 300, y: -50 }, 0],
    ['panned so the heads would be 100 px left of the view: 100 px right', { k: 2, x: -116, y: 0 }, 100],
    ['so far left that the column is leaving: with its end', { k: 2, x: -900, y: 0 }, 2 * (400 - HEAD_W - 8)],
  ];
  for (const [name, t, shift] of cases) {
    test(name, () => {
      const dx = headShift(t, column);
      assert.ok(Math.abs(dx - shift) < 1e-9, `${dx} against ${shift}`);
      const left = t.x + t.k * column.x + dx, right = left + t.k * HEAD_W;
      assert.ok(left >= -1e-9 || right > t.x + t.k * column.end - 1e-9, 'at the view\'s edge or with its column');
      assert.ok(right <= t.x + t.k * column.end + 1e-9, 'inside its column');
    });
  }
  test('every column of a laid-out picture has a span that holds its heads and boxes', () => {
    const placed = layout(storeOf(link(true, 30, ring(30, 2))), VIEW);
    assert.equal(placed.spans.length, placed.columns);
    for (const b of [...placed.boxes, ...placed.heads.map((h) => ({ ...h, w: HEAD_W }))]) {
      assert.ok(placed.spans.some((s) => b.x >= s.x && b.x + b.w <= s.end + 1e-9), JSON.stringify(b.key ?? b.label));
    }
  });
});

describe('framing', () => {
  const inView = (t, b, W, H, m) => t.x + t.k * b.x >= m - 1e-9 && t.y + t.k * b.y >= m - 1e-9 &&
    t.x + t.k * (b.x + b.width) <= W - m + 1e-9 && t.y + t.k * (b.y + b.height) <= H - m + 1e-9;

  test('fit shows the whole box, centred, up to the largest scale', () => {
    for (const [b, W, H] of [[{ x: 0, y: 0, width: 2000, height: 300 }, 500, 380], [{ x: -50, y: 20, width: 100, height: 3000 }, 500, 380],
                             [{ x: 10, y: 10, width: 40, height: 20 }, 500, 380]]) {
      const t = fitTransform(b, W, H, 8, 1.25);
      assert.ok(inView(t, b, W, H, 8), JSON.stringify({ b, t }));
      assert.ok(t.k <= 1.25);
      assert.ok(Math.abs(t.x + t.k * (b.x + b.width / 2) - W / 2) < 1e-9 && Math.abs(t.y + t.k * (b.y + b.height / 2) - H / 2) < 1e-9);
    }
  });

  test('reveal pans as little as it takes, keeps the scale, and leaves a box in view alone', () => {
    const t = { k: 2, x: -100, y: -40 }, W = 400, H = 300;
    const seen = { x: 60, y: 30, width: 50, height: 20 };
    assert.equal(revealTransform(t, seen, W, H, 8), t);
    const right = { x: 300, y: 30, width: 50, height: 20 }, moved = revealTransform(t, right, W, H, 8);
    assert.ok(inView(moved, right, W, H, 8) && moved.k === 2 && moved.y === t.y);
    assert.equal(moved.x + 2 * (right.x + right.width), W - 8, 'its right edge just inside');
    const up = { x: 60, y: -100, width: 50, height: 20 }, lifted = revealTransform(t, up, W, H, 8);
    assert.equal(lifted.y + 2 * up.y, 8, 'its top edge just inside');
    const wide = { x: 0, y: 30, width: 1000, height: 20 };
    assert.equal(revealTransform(t, wide, W, H, 8).x + 2 * wide.x, 8, 'too wide: its left edge in view');
  });
});
