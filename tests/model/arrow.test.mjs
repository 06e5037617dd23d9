// The arrowheads' size (viewer/src/model/arrow.js): as long on screen at
// every zoom from 1:1 in, where the lines keep their width too; shrinking
// with the drawing, as the lines do, below it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { arrowSize, linesKeepWidth, ARROW_PX } from '../../viewer/src/model/arrow.js';

test('a head is ARROW_PX on screen from 1:1 in, and shrinks with the drawing below it, as its line does', () => {
  for (let k = 0.05; k < 64; k *= 1.09) {
    const px = arrowSize(k) * k;
    if (k >= 1) assert.ok(Math.abs(px - ARROW_PX) < 1e-9 && linesKeepWidth(k) === (k > 1), `zoom ${k}: ${px} px`);
    else assert.ok(Math.abs(px - ARROW_PX * k) < 1e-9 && !linesKeepWidth(k), `zoom ${k}: ${px} px`);
  }
});
