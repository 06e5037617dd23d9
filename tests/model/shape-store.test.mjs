// A drawing's shape store (viewer/src/model/shape-store.js) keeps each
// record's shape as numbers: it gives back every kind of shape as it was
// put, and its box as curves.js's pathBox has it from the shape itself
// (Fit frames the boxes the store works out from its numbers).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ShapeStore } from '../../viewer/src/model/shape-store.js';
import { pairShape, loopShape, stubShape, pathBox } from '../../viewer/src/model/curves.js';

const P = { x: 3, y: -4 }, Q = { x: 200, y: 40 };
const SHAPES = {
  'a straight record': pairShape(P, Q, { x: 0, y: 1 }, 0),
  'a curved record': pairShape(P, Q, { x: -0.196, y: 0.981 }, 40),
  'a self-loop': loopShape(P, { x: 0.6, y: -0.8 }, 1),
  'a stub out of a vertex': stubShape(P, { x: 0.6, y: 0.8 }, true),
  'a stub into a vertex': stubShape(Q, { x: -1, y: 0 }, false),
};

test('a shape store gives back each kind of shape, its box, and whether it is a stub', () => {
  const store = new ShapeStore(2);   // (few slots, so that it grows)
  const slots = Object.entries(SHAPES).map(([name, shape]) => {
    const slot = store.add();
    store.put(slot, shape);
    return [name, shape, slot];
  });
  for (const [name, shape, slot] of slots) {
    assert.deepEqual(store.get(slot), shape, `${name}: its shape`);
    assert.ok(store.same(slot, shape), `${name}: the same shape`);
    assert.deepEqual(store.box(slot, {}), pathBox(shape), `${name}: its box`);
    assert.equal(store.stub(slot), Boolean(shape.tip), `${name}: a stub or not`);
  }
  assert.equal(store.get(store.add()), null, 'a slot with no shape yet');
});
