// Reading links in the model: the text pasted, the query, and the one text
// each weight keeps everywhere the page shows it.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery, linkFromText, linkQuery } from '../../viewer/src/model/link.js';
import { recordText } from '../../viewer/src/model/records.js';
import { describe as tooltip, labelText } from '../../viewer/src/model/drawn.js';

describe('pasted text', () => {
  const cases = [
    ['a bare query', '?u&w&graph=2,0,1,5', { address: '', query: 'u&w&graph=2,0,1,5' }],
    ['the program\'s last lines', 'Adjacencies: ...\nhttps://x/index.html?d&w&graph=2,0,1,5\r\nDone.\n',
      { address: 'https://x/index.html', query: 'd&w&graph=2,0,1,5' }],
    ['two links: the last', 'a/?u&w&graph=2\n  b/?u&w&graph=3,0,1,5#top  \n', { address: 'b/', query: 'u&w&graph=3,0,1,5' }],
    ['no link at all: the last line', 'one\ntwo\n\n', { address: '', query: 'two' }],
  ];
  for (const [name, pasted, want] of cases) test(name, () => assert.deepEqual(linkFromText(pasted), want));
});

describe('one text per weight', () => {
  // Hand-made links may hold forms the program never prints; each keeps its text.
  const weights = ['5', '1e+06', '1000000', '+5', '5.', '.5', '1E3', '-0', '1234567', '0.1234567'];
  test('the listing, the label, the tooltip and the link show the weight as written', () => {
    const query = `?d&w&graph=3,${weights.map((w, k) => `${k % 3},${(k + 1) % 3},${w}`).join(',')}`;
    const graph = parseQuery(query);
    const typed = [...weights].reverse();   // the link holds the newest record first
    assert.deepEqual(graph.records.map((r) => r.w), typed);
    graph.records.forEach((r, k) => {
      const w = typed[k];
      assert.equal(recordText(r), `(${r.a},${r.b}:${w})`);
      assert.equal(labelText({ r, kind: 'pair' }, graph), w);
      assert.match(tooltip(r, true), new RegExp(`, weight ${w.replace(/[.+]/g, '\\$&')}$`));
      assert.equal(r.key, `${r.a},${r.b},${w}`);
    });
    assert.equal(linkQuery(graph), query);
  });
});
