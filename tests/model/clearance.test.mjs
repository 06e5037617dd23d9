// The rule of how near a drawn record comes to a point
// (viewer/src/model/clearance.js), which the layout keeps to and
// never-through.test.mjs checks: its distances are the least over each
// kind of record's path, sampled densely, and recordsNear finds every
// record and vertex not its end that come within a distance, and no other.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { classify } from '../../viewer/src/model/drawn.js';
import { shapes, pairShape, loopShape, stubShape, pointAt, unit, CLEAR } from '../../viewer/src/model/curves.js';
import { distanceTo, passesNear, recordsNear } from '../../viewer/src/model/clearance.js';
import { random } from './sessions.mjs';
import { layoutSession } from './layout-sessions.mjs';

// The least distance from p to a shape's path, over 20,000 points along it.
function sampledDistance(sh, p) {
  let best = Infinity;
  for (let i = 0; i <= 20000; i++) {
    const q = pointAt(sh, i / 20000);
    best = Math.min(best, Math.hypot(q.x - p.x, q.y - p.y));
  }
  return best;
}

describe('the rule: how near a drawn record comes to a point', () => {
  const rnd = random(11), spot = () => ({ x: rnd() * 300, y: rnd() * 300 });
  const dir = () => unit(rnd() - 0.5, rnd() - 0.5);
  const kinds = {
    'a straight record': () => { const A = spot(), B = spot(); return pairShape(A, B, unit(A.y - B.y, B.x - A.x), 0); },
    'a curved record': () => { const A = spot(), B = spot(); return pairShape(A, B, unit(A.y - B.y, B.x - A.x), (rnd() - 0.5) * 200); },
    'a self-loop': () => loopShape(spot(), dir(), Math.floor(rnd() * 4)),
    'a stub': () => stubShape(spot(), dir(), rnd() < 0.5),
  };
  for (const [name, make] of Object.entries(kinds)) {
    test(`${name}: the distance is the least over its path, and passesNear agrees with it`, () => {
      for (let i = 0; i < 150; i++) {
        const sh = make(), p = spot(), d = distanceTo(sh, p), sampled = sampledDistance(sh, p);
        assert.ok(Math.abs(d - sampled) < 0.05, `${name} ${i}: ${d} measured, ${sampled} sampled`);
        assert.equal(passesNear(sh, p, d + 0.01), true, `${name} ${i}: within its own distance`);
        assert.equal(passesNear(sh, p, d - 0.01), false, `${name} ${i}: not nearer than its distance`);
      }
    });
  }

  test('recordsNear finds every record and vertex not its end that come within the distance, and no other', () => {
    for (let seed = 1; seed <= 40; seed++) {
      const g = layoutSession(seed), at = Array.from({ length: g.count }, spot);
      const { drawn } = classify(g), sh = shapes(drawn, at);
      const want = [];   // every record against every vertex
      drawn.forEach((d, k) => at.forEach((p, v) => {
        if (v !== d.a && v !== d.b && distanceTo(sh[k], p) <= CLEAR) want.push(`${k}~${v}`);
      }));
      const got = recordsNear(drawn, sh, at, CLEAR).map(({ k, v }) => `${k}~${v}`);
      assert.deepEqual(got.sort(), want.sort(), `seed ${seed}`);
    }
  });
});
