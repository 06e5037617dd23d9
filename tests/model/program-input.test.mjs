// The program input the page writes for a graph, fed to the native program:
// it prints the same link again, at the last step and at earlier ones; and
// the graphs it cannot rebuild say why.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery } from '../../viewer/src/model/link.js';
import { programInput } from '../../viewer/src/model/program-input.js';
import { PROGRAM, transcriptRuns, blocks, run } from './native.mjs';

const needsProgram = PROGRAM ? {} : { skip: 'EWG_PROGRAM is not set; point it at the edge-weighted-graph program' };

// The link of the first `step` records of query, as the program prints it.
function linkAt(query, step) {
  const items = query.split(',');
  return [items[0], ...items.slice(1).slice(items.length - 1 - 3 * step)].join(',');
}

describe('the input round trip through the program', needsProgram, () => {
  const runs = PROGRAM ? transcriptRuns((name, why) => test(`transcript ${name}`, { skip: why }, () => {})) : [];
  test('every transcript\'s last link, every int weight form, and earlier steps', () => {
    const links = new Set(runs.map((r) => r.blocks[r.blocks.length - 1].query));
    const cases = [...links].map((query) => ({ query }));
    cases.push({ query: '?u&w&graph=3,0,0,1e+06,1,2,-2.14748e+09,0,1,1.23457e+06,2,1,2.14748e+09' });
    cases.push({ query: '?u&w&graph=5,7,1,4,1,0,9,0,1,5,2,2,3', step: 2 }, { query: '?d&w&graph=3,0,1,5', step: 0 });
    for (const c of cases) {
      const graph = parseQuery(c.query), step = c.step ?? graph.records.length;
      const { text, reason } = programInput(graph, c.step);
      assert.equal(reason, undefined, c.query);
      assert.match(text, /\n-1 -1 -1\n$/);
      const got = blocks(run(text));
      if (step === 0) assert.equal(got.length, 0, `${c.query}: nothing typed`);
      else assert.equal(got[got.length - 1].query, linkAt(c.query, step), `${c.query}: the program's link from\n${text}`);
    }
  });
});

describe('graphs the program cannot rebuild', () => {
  const cases = [
    ['?u&w&graph=3,0,1,0.5', /record #1 has weight 0\.5, and the program reads whole numbers only/],
    ['?u&w&graph=3,0,1,3e+09', /record #1 has weight 3e\+09, beyond what the program reads \(an int\)/],
    ['?u&w&graph=3,0,1,2147483648', /beyond what the program reads \(an int\)/],
    ['?d&w&graph=3,0,1,5,-1,2,2', /record #1 \(-1,2\) has a negative vertex id, which ends the program's run/],
    ['?d&w&graph=3,0,3000000000,1', /record #1 has a vertex id beyond what the program reads/],
  ];
  for (const [query, why] of cases) {
    test(query, () => {
      const { text, reason } = programInput(parseQuery(query));
      assert.equal(text, undefined);
      assert.match(reason, /^Cannot be typed into the program: /);
      assert.match(reason, why);
    });
  }

  test('the step before such a record can be typed', () => {
    assert.deepEqual(programInput(parseQuery('?d&w&graph=3,-1,2,2,0,1,5'), 1), { text: '3\ny\n0 1 5\n-1 -1 -1\n' });
  });
});
