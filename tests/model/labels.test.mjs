// Where the weight labels go (viewer/src/model/labels.js): no label placed
// meets another or a vertex, however crowded the drawing, and zooming in,
// which makes the labels smaller against it, leaves fewer out. A stub's
// note sits against its far end, beyond it, whichever way it points.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { placeLabels, labelFont, idFont, stubEndAt, FONT } from '../../viewer/src/model/labels.js';
import { shapes, R } from '../../viewer/src/model/curves.js';
import { classify } from '../../viewer/src/model/drawn.js';

// Zoomed in, labels shrink against the drawing, so that more find room;
// zoomed out, they grow against it, so that they stay readable where they
// find room, as far out as the ids are drawn.
test('labels are never under 8 px on screen: FONT from 8 px, 14 to 14√2 px zoomed in, 8 to 8∜2 px zoomed out, none where the ids go', () => {
  for (let k = 0.05; k < 64; k *= 1.07) {
    const font = labelFont(k), px = font * k;
    if (FONT * k > 14) assert.ok(px >= 14 - 1e-9 && px < 14 * Math.SQRT2 + 1e-9, `zoom ${k}: ${px} px`);
    else if (FONT * k >= 8) assert.equal(font, FONT, `zoom ${k}`);
    else if (font !== null) {
      assert.ok(px >= 8 && (px < 8 * 2 ** 0.25 + 1e-9 || font >= 1.45 * R - 1e-9), `zoom ${k}: ${px} px at font ${font}`);
      assert.notEqual(idFont(k), null, `zoom ${k}: weights drawn where the ids are not`);
    } else assert.equal(idFont(k), null, `zoom ${k}: no weights, though the ids are drawn`);
  }
});

test('vertex ids are FONT while that is 8 px on screen, then grow to stay 8 px, as far as a circle holds them', () => {
  for (let k = 0.05; k < 64; k *= 1.07) {
    const font = idFont(k);
    if (FONT * k >= 8) assert.equal(font, FONT, `zoom ${k}`);
    else if (font !== null) assert.ok(Math.abs(font * k - 8) < 1e-9 && font <= 1.5 * R, `zoom ${k}: ${font}`);
    else assert.ok(8 / k > 1.4 * R, `zoom ${k}: no ids though ${8 / k} would fit`);
  }
});

// A crowded drawing: vertices on a grid, each record to a vertex a few
// places on, labels as wide as 3 to 9 digits.
function crowded(n, m) {
  const side = Math.ceil(Math.sqrt(n));
  const at = Array.from({ length: n }, (_, v) => ({ x: (v % side) * 60, y: Math.floor(v / side) * 60 }));
  const records = Array.from({ length: m }, (_, i) => ({ i: i + 1, a: i % n, b: (i * 7 + 1) % n, w: String(i) }));
  const { drawn } = classify({ count: n, records });
  const items = shapes(drawn, at).map((shape, k) => ({ shape, width: 7.2 * (3 + (k % 7)) }));
  return { at, items };
}

const HEIGHT = 16;   // as labels.js sizes a label's box at FONT (without its padding)
const box = (p, width, font) => {
  const s = font / FONT;
  return { x0: p.x - width * s / 2, x1: p.x + width * s / 2, y0: p.y - HEIGHT * s / 2, y1: p.y + HEIGHT * s / 2 };
};
const meet = (a, b) => Math.min(a.x1, b.x1) - Math.max(a.x0, b.x0) > 0.01 && Math.min(a.y1, b.y1) - Math.max(a.y0, b.y0) > 0.01;

test('no label placed meets another label or a vertex, at any label size, and smaller labels leave fewer out', () => {
  const { at, items } = crowded(400, 1200);
  let before = Infinity;
  for (const font of [13, 13 / Math.SQRT2, 6.5, 3.25, 1.6]) {
    const spots = placeLabels(items, at, font).weights;
    const boxes = spots.map((p, k) => p && box(p, items[k].width, font)).filter(Boolean);
    for (let i = 0; i < boxes.length; i++) {
      for (let j = i + 1; j < boxes.length; j++) assert.ok(!meet(boxes[i], boxes[j]), `font ${font}: labels ${i} and ${j} meet`);
      for (const v of at) {
        assert.ok(!meet(boxes[i], { x0: v.x - R, x1: v.x + R, y0: v.y - R, y1: v.y + R }), `font ${font}: a label on a vertex`);
      }
    }
    const left = spots.filter((p) => !p).length;
    assert.ok(left <= before, `font ${font}: ${left} left out, more than the ${before} at the size before`);
    before = left;
  }
  assert.equal(before, 0, 'small enough, every label finds room');
  assert.ok(placeLabels(items, at, 13).weights.some((p) => !p), 'at full size some are left out');
});

test('a stub\'s note touches its far end and lies beyond it, whichever way the stub points, at any label size', () => {
  const tip = { x: 100, y: 100 }, w = 110;
  for (const font of [13, 6.5, 1.6]) {
    const s = font / FONT;
    for (let k = 0; k < 48; k++) {
      const u = { x: Math.cos(k * Math.PI / 24), y: Math.sin(k * Math.PI / 24) };
      const { box } = stubEndAt({ tip, u }, w, font);
      const gap = Math.hypot(Math.max(box.x0 - tip.x, 0, tip.x - box.x1), Math.max(box.y0 - tip.y, 0, tip.y - box.y1));
      assert.ok(gap <= 6 * s, `font ${font}, direction ${k}: ${gap} from the end`);
      // None of the stub itself (the 40 units before its end) is under the note.
      for (let d = 0.5 * s; d <= 40; d += 0.5) {
        const q = { x: tip.x - d * u.x, y: tip.y - d * u.y };
        assert.ok(!(q.x > box.x0 && q.x < box.x1 && q.y > box.y0 && q.y < box.y1), `font ${font}, direction ${k}: the note covers the stub`);
      }
    }
  }
});

test('stubs\' notes are placed first, each against its own end, and no label meets them or a vertex', () => {
  const at = Array.from({ length: 30 }, (_, v) => ({ x: (v % 6) * 90, y: Math.floor(v / 6) * 90 }));
  const records = Array.from({ length: 60 }, (_, i) => ({ i: i + 1, a: i % 30, b: i % 3 ? (i * 7 + 1) % 30 : 40 + i, w: String(i) }));
  const { drawn } = classify({ count: 30, records });
  const items = shapes(drawn, at).map((shape, k) => ({ shape, width: 7.2 * (1 + (k % 4)), endWidth: shape.tip ? 100 : 0 }));
  const { weights, ends } = placeLabels(items, at, FONT);
  const boxes = [];
  items.forEach((item, k) => {
    if (!item.shape.tip) { assert.equal(ends[k], undefined); return; }
    if (ends[k]) {
      assert.deepEqual(ends[k], stubEndAt(item.shape, item.endWidth), `stub ${k}'s note where it must be`);
      boxes.push(ends[k].box);
    }
  });
  assert.ok(boxes.length >= 15, `${boxes.length} of 20 notes placed`);
  weights.forEach((p, k) => p && boxes.push(box(p, items[k].width, FONT)));
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) assert.ok(!meet(boxes[i], boxes[j]), `labels ${i} and ${j} meet`);
    for (const v of at) assert.ok(!meet(boxes[i], { x0: v.x - R, x1: v.x + R, y0: v.y - R, y1: v.y + R }), 'a label on a vertex');
  }
});
