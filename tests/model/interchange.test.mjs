// The files the page saves for other tools, read by those tools: DOT drawn
// by Graphviz's dot, GraphML and node-link JSON read by NetworkX, the two
// CSV files read back by Python's csv. Each holds what the native program's
// own listings say it stored, at every few steps of generated sessions,
// and no text breaks a format. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node --test tests/model/interchange.test.mjs
// (EWG_DOT and EWG_NETWORKX_PYTHON name the tools; readers.mjs looks them up when unset.)
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { exported, leftOutText } from '../../viewer/src/model/interchange/exported.js';
import { dotText } from '../../viewer/src/model/interchange/dot.js';
import { graphmlText } from '../../viewer/src/model/interchange/graphml.js';
import { nodeLinkText } from '../../viewer/src/model/interchange/node-link.js';
import { matrixCsvText } from '../../viewer/src/model/interchange/matrix-csv.js';
import { edgesCsvText } from '../../viewer/src/model/interchange/edges-csv.js';
import { csvText } from '../../viewer/src/model/interchange/csv.js';
import { PROGRAM, run, blocks, sessions, stateFrom } from './native.mjs';
import { listedCells, listedEdges, typedRecords } from './listing.mjs';
import { dotDraws, pythonReads, skipDot, skipNetworkx, skipCsv } from './readers.mjs';

const needsProgram = PROGRAM ? {} : { skip: 'EWG_PROGRAM is not set; point it at the edge-weighted-graph program' };

// Every third step of generated sessions, and the last: the store the page
// replays, and what the program printed then.
function cases() {
  const out = [];
  for (const s of sessions(160, 31337)) {
    const bs = blocks(run(s.input));
    if (!bs.length) continue;
    const graph = parseQuery(bs.at(-1).query);
    bs.forEach((block, k) => {
      if (k % 3 !== 2 && k !== bs.length - 1) return;
      const states = bs.slice(0, k + 1).map((b, j) => stateFrom(s.directed, s.triples[j][0], s.triples[j][1], b.messages));
      out.push({ where: block.query, store: replay(graph, k + 1), graph, block, states });
    });
  }
  return out;
}

const ids = (count) => Array.from({ length: count }, (_, v) => v);
// An edge as "a->b:w" (directed) or "a--b:w" with the lower end first (undirected), sorted.
const edgeKeys = (directed, edges) =>
  edges.map(([a, b, w]) => (directed ? `${a}->${b}:${w}` : `${Math.min(a, b)}--${Math.max(a, b)}:${w}`)).sort();
const listed = (c) => listedEdges(c.block.adjacency, c.graph.count).map((e) => [e.a, e.b, e.w]);
const asNumber = (w) => Number(w);   // (what a weight's text is worth: Infinity for one too big)

describe('what the tools read is what the program stored', needsProgram, () => {
  const all = PROGRAM ? cases() : [];

  test('the cases hold both kinds, refusals and ends out of range', () => {
    assert.ok(all.length > 250, `${all.length} cases`);
    for (const why of ['refused', 'out of range']) {
      assert.ok(all.filter((c) => exported(c.store).leftOut.some((o) => o.why === why)).length > 30, why);
    }
  });

  test('dot draws a node for every vertex id and an edge for every record on a list, labelled with its weight',
    { skip: skipDot }, () => {
      const drawn = dotDraws(all.map((c) => dotText(exported(c.store))));
      all.forEach((c, k) => {
        assert.deepEqual(drawn[k].nodes.map(Number).sort((x, y) => x - y), ids(c.graph.count), `${c.where}: nodes`);
        const arrow = c.graph.directed ? '->' : '--';
        assert.deepEqual(drawn[k].edges.map((e) => `${e.title}:${e.texts.join('')}`).sort(),
                         listed(c).map(([a, b, w]) => `${a}${arrow}${b}:${w}`).sort(), `${c.where}: edges`);
      });
    });

  test('NetworkX reads the GraphML and the node-link JSON into the same vertices and weighted edges',
    { skip: skipNetworkx }, () => {
      const read = pythonReads(all.map((c) => {
        const x = exported(c.store);
        return { graphml: graphmlText(x), json: nodeLinkText(x) };
      }));
      all.forEach((c, k) => {
        for (const format of ['graphml', 'json']) {
          const g = read[k][format], where = `${c.where}: ${format}`;
          assert.equal(g.directed, c.graph.directed, where);
          assert.equal(g.multigraph, false, where);
          assert.deepEqual(g.nodes, ids(c.graph.count), `${where}: nodes`);
          assert.deepEqual(edgeKeys(g.directed, g.edges.map(([u, v, , label]) => [u, v, label])),
                           edgeKeys(c.graph.directed, listed(c)), `${where}: edges`);
          for (const [, , weight, label, record, state] of g.edges) {
            assert.equal(weight, asNumber(label), `${where}: the weight of #${record}`);
            assert.equal(state, c.states[record - 1], `${where}: the state of #${record}`);
          }
        }
      });
    });

  test('Python\'s csv reads back every record with its state, and the matrix the listing gives', { skip: skipCsv }, () => {
    const read = pythonReads(all.map((c) => ({ csv: [edgesCsvText(c.store), matrixCsvText(c.store)] })));
    all.forEach((c, k) => {
      const [edges, matrix] = read[k].csv, n = c.graph.count;
      assert.deepEqual(edges, [['a', 'b', 'weight', 'state'], ...typedRecords(c.block.allEdges).map((r, j) => [...r, c.states[j]])],
                       `${c.where}: edge list`);
      const { cells } = listedCells(c.block.adjacency, n);
      assert.deepEqual(matrix, [['from\\to', ...ids(n).map(String)],
                                ...ids(n).map((a) => [String(a), ...ids(n).map((b) => (cells.get(`${a},${b}`) || []).join(','))])],
                       `${c.where}: matrix`);
    });
  });
});

// Texts no link can hold (its parser takes numbers only), put in as a
// weight's text: each format must still parse, and give it back.
const NASTY = ['a"b', 'back\\slash', '\\"', '} digraph x {', ';[label=x]', '<tag attr="x">&amp;</tag>', "it's", ']]>', '--',
               'comma, here', ' padded ', 'two\nlines', 'cr\rlf\r\n', 'ctl\u0001\u0008\u001f', 'smile \u{1f600}', '"', '# 1e999'];
const nasty = (w, k) => ({ i: k + 1, a: 0, b: 1, w, key: `0,1,${w}` });
const fake = (w, k) => {
  const record = nasty(w, k);
  return { directed: true, count: 2, step: 2, records: 2, edges: [{ record, a: 0, b: 1, w, state: 'linked' }],
           leftOut: [{ record: { ...record, i: 2, a: 7 }, state: 'refused', why: 'out of range' }] };
};
const xmlSafe = (w) => w.replace(/[\u0001\u0008\u001f]/g, '\ufffd');

describe('no text breaks a format', () => {
  test('dot parses every one, one edge between the two vertices', { skip: skipDot }, () => {
    const drawn = dotDraws(NASTY.map((w, k) => dotText(fake(w, k))));
    NASTY.forEach((w, k) => {
      assert.deepEqual(drawn[k].nodes, ['0', '1'], JSON.stringify(w));
      assert.deepEqual(drawn[k].edges.map((e) => e.title), ['0->1'], JSON.stringify(w));
      if (!/[\r\n]|^ | $/.test(w)) assert.equal(drawn[k].edges[0].texts.join(''), w, JSON.stringify(w));
    });
  });

  test('NetworkX gives every one back as the label, in GraphML (controls as U+FFFD) and in JSON', { skip: skipNetworkx }, () => {
    const read = pythonReads(NASTY.map((w, k) => ({ graphml: graphmlText(fake(w, k)), json: nodeLinkText(fake(w, k)) })));
    NASTY.forEach((w, k) => {
      assert.equal(read[k].graphml.edges[0][3], xmlSafe(w), JSON.stringify(w));
      assert.equal(read[k].json.edges[0][3], w, JSON.stringify(w));
    });
  });

  test('csv gives every one back as the field', { skip: skipCsv }, () => {
    const [read] = pythonReads([{ csv: [csvText(NASTY.map((w) => [w, 'x']))] }]);
    assert.deepEqual(read.csv[0], NASTY.map((w) => [w, 'x']));
  });

  test('the page\'s note names what the graph formats leave out', () => {
    const x = exported(replay(parseQuery('?u&w&graph=4,5,2,3,1,0,9,1,2,7,0,1,5')));
    assert.equal(leftOutText(x), 'DOT, GraphML and JSON hold the 4 vertices (0 to 3) and the 2 records on a list whose two ends ' +
      'are vertices. Left out of them (the edge list CSV keeps them, with their states): #3 (1,0:9) refused; #4 (5,2:3) partial, an end out of range.');
  });
});
