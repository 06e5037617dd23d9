// Arrow-key moves between vertices: the vertex chosen for each direction;
// and the vertex a pointer is near on screen, if any.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { nearestToward, vertexNear } from '../../viewer/src/model/nearest.js';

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

test('a pointer marks the vertex whose rim is within reach on screen, at any zoom, and none off screen or further', () => {
  // Vertices of radius 10 at x = 0, 100, 400 (layout), in a view 500 wide.
  const points = [{ x: 0, y: 0 }, { x: 100, y: 0 }, { x: 400, y: 0 }, null];
  const cases = [
    // [zoom, pointer (screen), want]
    [{ k: 1, x: 50, y: 50 }, { x: 50, y: 50 }, 0],          // on vertex 0
    [{ k: 1, x: 50, y: 50 }, { x: 70, y: 50 }, 0],          // 10 px past its rim
    [{ k: 1, x: 50, y: 50 }, { x: 73, y: 50 }, -1],         // 13 px past it: too far
    [{ k: 1, x: 50, y: 50 }, { x: 138, y: 50 }, 1],         // nearer vertex 1's rim than 0's
    [{ k: 1, x: 50, y: 50 }, { x: 300, y: 50 }, -1],        // empty space: nothing, however near the nearest is in layout units
    [{ k: 0.1, x: 50, y: 50 }, { x: 72, y: 50 }, 1],        // zoomed out: 11 px from vertex 1 on screen (its rim 1 px)
    [{ k: 4, x: 50, y: 50 }, { x: 50 + 4 * 10 + 11, y: 50 }, 0],   // zoomed in: the rim is 40 px out
    [{ k: 1, x: 105, y: 50 }, { x: 497, y: 50 }, -1],       // vertex 2's centre at 505, off screen: never, though 2 px from its rim
  ];
  for (const [t, p, want] of cases) {
    assert.equal(vertexNear(points, 10, p, t, [500, 300], 12), want, `zoom ${JSON.stringify(t)}, pointer ${JSON.stringify(p)}`);
  }
  assert.equal(vertexNear(points, 10, { x: 490, y: 50 }, { k: 1, x: 95, y: 50 }, [500, 300], 12), 2, 'in view, it is marked');
});
