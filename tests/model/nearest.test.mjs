// Arrow-key moves between vertices: the vertex chosen for each direction.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { nearestToward } from '../../viewer/src/model/nearest.js';

test('each arrow goes to the nearest point that way, straight ahead before far aside, and nowhere past the edge', () => {
  //        1 (0,-100)
  // 2 (-100,0)   0 (0,0)   3 (60,0)   5 (90,5)
  //                 4 (50,45)
  //        6 (0,100)
  const points = [{ x: 0, y: 0 }, { x: 0, y: -100 }, { x: -100, y: 0 }, { x: 60, y: 0 }, { x: 50, y: 45 }, { x: 90, y: 5 }, { x: 0, y: 100 }];
  const cases = [
    [0, [1, 0], 3], [0, [-1, 0], 2], [0, [0, -1], 1],
    [0, [0, 1], 6],           // 4 is nearer, but 50 aside
    [4, [0, -1], 3],          // 3 is 45 up and 10 aside, 0 is 45 up and 50 aside
    [3, [1, 0], 5],           // 5 is 30 ahead and 5 aside; 4 is behind
    [5, [1, 0], -1],          // nothing further right
    [2, [-1, 0], -1],
    [6, [0, -1], 0],          // 0 straight up, 4 nearer but aside
  ];
  for (const [from, [dx, dy], want] of cases) {
    assert.equal(nearestToward(points, from, dx, dy), want, `from ${from} toward (${dx},${dy})`);
  }
});
