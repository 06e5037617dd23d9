// The adjacency matrix and the number form, in plain node, against the
// native program: every cell holds the weights of the records the
// program's adjacency listing shows on the row's list with the column as
// their other end, in its order; a number is written as the program writes
// a weight. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node --test tests/model/matrix.test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { matrixOf, cellText, cellOf } from '../../viewer/src/model/matrix.js';
import { numberText } from '../../viewer/src/model/number-text.js';
import { PROGRAM, run, blocks, sessions, sessionInput } from './native.mjs';
import { random } from './sessions.mjs';
import { listedCells } from './listing.mjs';

const needsProgram = PROGRAM ? {} : { skip: 'EWG_PROGRAM is not set; point it at the edge-weighted-graph program' };

describe('the adjacency matrix against the program\'s listing', needsProgram, () => {
  test('every cell of every step of a thousand generated sessions', () => {
    let cells = 0, offDiagonal = 0;
    for (const s of PROGRAM ? sessions(1000, 4242) : []) {
      const bs = blocks(run(s.input));
      if (!bs.length) continue;
      const graph = parseQuery(bs.at(-1).query);
      bs.forEach((block, k) => {
        const m = matrixOf(replay(graph, k + 1)), want = listedCells(block.adjacency, graph.count), where = `${block.query}`;
        for (let a = 0; a < graph.count; a++) {
          for (let b = 0; b < graph.count; b++) {
            const shown = cellText(cellOf(m, a, b)), expected = (want.cells.get(`${a},${b}`) || []).join(',');
            assert.equal(shown, expected, `${where}: cell ${a},${b}`);
            if (shown) { cells++; if (a !== b) offDiagonal++; }
          }
        }
        assert.equal(m.outside.length, want.outside, `${where}: entries with no column`);
        if (!graph.directed) {
          // Symmetric exactly where the store is: here, always (an undirected record is on
          // both lists or on one with its other end out of range, which has no column).
          for (const [key, w] of want.cells) assert.deepEqual(want.cells.get(key.split(',').reverse().join(',')), w, `${where}: ${key}`);
        }
      });
    }
    assert.ok(cells > 10000 && offDiagonal > 5000, `${cells} cells filled`);
  });

  test('a cell\'s records, a directed pair each way, the diagonal and the widest text', () => {
    const m = matrixOf(replay(parseQuery('?d&w&graph=3,1,0,-2.14748e+09,0,1,5,2,2,7,0,1,9,0,5,1')));
    assert.deepEqual(cellOf(m, 0, 1).map((r) => r.i), [2]);   // the repeat (0,1:9) was refused
    assert.equal(cellText(cellOf(m, 1, 0)), '-2.14748e+09');
    assert.equal(cellText(cellOf(m, 2, 2)), '7');
    assert.equal(cellText(cellOf(m, 2, 0)), '');
    assert.deepEqual(m.outside.map((o) => [o.record.i, o.from]), [[1, 0]]);
    assert.equal(m.widest, '-2.14748e+09'.length);
  });
});

describe('numbers in the program\'s form', () => {
  test('every int weight the program prints, as it prints it (ties go to the even digit)', { skip: needsProgram.skip }, () => {
    const rnd = random(99), weights = [0, 1, -1, 999999, 1000000, 1234565, 1234575, 99999950, 2147483647, -2147483648];
    for (let k = 0; k < 600; k++) {
      const roll = rnd();
      weights.push(roll < 0.3 ? Math.floor(rnd() * 2 ** 32) - 2 ** 31
        : roll < 0.6 ? (Math.floor(rnd() * 2e5) * 10 + 5) * [1, 10, 100][k % 3]   // ties at six digits
        : Math.floor(rnd() * 2e7) - 1e7);
    }
    // Every one a self-loop on vertex 0, refused but the first: the all-edges listing prints them all.
    const input = sessionInput(1, true, weights.map((w) => [0, 0, w]));
    const printed = blocks(run(input)).at(-1).allEdges.map((line) => line.match(/:(.*)\)$/)[1]).reverse();
    assert.deepEqual(weights.map(numberText), printed);
  });

  test('sums and fractions, as C\'s %g writes them', () => {
    const cases = [[0, '0'], [-0, '-0'], [0.5, '0.5'], [2.5, '2.5'], [123456.5, '123456'], [123457.5, '123458'],
      [0.0001, '0.0001'], [0.00001, '1e-05'], [1 / 3, '0.333333'], [1e21, '1e+21'], [1e100, '1e+100'], [5e-324, '4.94066e-324'],
      [999999.5, '1e+06'], [12345650000, '1.23456e+10'], [-0.000123456789, '-0.000123457'], [Infinity, 'inf'], [-Infinity, '-inf']];
    for (const [x, want] of cases) assert.equal(numberText(x), want, String(x));
  });
});
