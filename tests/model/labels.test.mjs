// Where the weight labels go (viewer/src/model/labels.js): no label placed
// meets another or a vertex, however crowded the drawing, and zooming in,
// which makes the labels smaller against it, leaves fewer out.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { placeLabels, labelFont, idFont, FONT } from '../../viewer/src/model/labels.js';
import { shapes, R } from '../../viewer/src/model/curves.js';
import { classify } from '../../viewer/src/model/drawn.js';

test('labels stay between 14 and 14√2 px on screen once zoomed in that far, and grow with the zoom before', () => {
  for (let k = 0.05; k < 64; k *= 1.07) {
    const px = labelFont(k) * k;
    if (FONT * k <= 14) assert.equal(labelFont(k), FONT, `zoom ${k}`);
    else assert.ok(px >= 14 - 1e-9 && px < 14 * Math.SQRT2 + 1e-9, `zoom ${k}: ${px} px`);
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
    const spots = placeLabels(items, at, font);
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
  assert.ok(placeLabels(items, at, 13).some((p) => !p), 'at full size some are left out');
});
