// The files for other tools, downloaded from the page in Chromium and read
// by the tools themselves: the DOT drawn by Graphviz's dot, the GraphML and
// the node-link JSON read by NetworkX, the two CSV files by Python's csv.
// Each holds the store at the step shown, as the native program's own
// listings give it then; the note names what the graph formats leave out.
// Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/interchange.test.mjs
// (EWG_DOT and EWG_NETWORKX_PYTHON name the tools; tests/model/readers.mjs
// looks them up when unset, and a test whose tool is missing is skipped.)
import { test, describe, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { prerequisitesOrSkip, usePages, setStep } from './browser.mjs';
import { PARALLEL } from './drawing.mjs';
import { run, blocks, sessionInput, stateFrom } from '../model/native.mjs';
import { listedCells, listedEdges, typedRecords } from '../model/listing.mjs';
import { dotDraws, pythonReads, skipDot, skipNetworkx, skipCsv } from '../model/readers.mjs';

const env = await prerequisitesOrSkip('to print the graphs saved');
const withPage = usePages(env, { width: 1400, height: 850 });

const dir = mkdtempSync(join(tmpdir(), 'viewer-interchange-'));
after(() => rmSync(dir, { recursive: true, force: true }));
let saved = 0;
// Presses a download button; returns the file's name and text.
async function save(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  const path = join(dir, `${++saved}-${download.suggestedFilename()}`);
  await download.saveAs(path);
  return { name: download.suggestedFilename(), text: readFileSync(path, 'utf8') };
}

// Sessions typed into the program: a directed one with a refused repeat, a
// loop and an end out of range on either side; an undirected one with a
// refused reversal, a partial record and weights the program writes with an
// exponent. { count, directed, query, blocks, states } (states: each
// record's, from the program's messages).
function typed(count, directed, triples) {
  const bs = blocks(run(sessionInput(count, directed, triples)));
  return { count, directed, blocks: bs, query: bs.at(-1).query,
           states: bs.map((b, k) => stateFrom(directed, triples[k][0], triples[k][1], b.messages)) };
}
const SESSIONS = [
  typed(5, true, [[0, 1, 5], [1, 2, 1234567], [0, 1, 7], [2, 2, -3], [3, 9, 1], [9, 0, 2], [1, 0, 4], [4, 3, -2147483648]]),
  typed(6, false, [[0, 1, 5], [1, 0, 9], [2, 7, 3], [3, 3, 1], [1, 2, 99999950], [4, 5, 0], [5, 2, -7], [2, 5, 1]]),
];
const FILES = ['#export-dot', '#export-graphml', '#export-json', '#export-matrix-csv', '#export-edges-csv'];
const ids = (n) => Array.from({ length: n }, (_, v) => v);

// Every file, at the last step and at step 4.
const cases = SESSIONS.flatMap((s) => [s.blocks.length, 4].map((step) => ({ ...s, step, block: s.blocks[step - 1] })));
async function saveAll(c) {
  const got = {};
  await withPage(c.query, async (page) => {
    await setStep(page, c.step);
    for (const button of FILES) got[button] = await save(page, button);
    got.note = await page.textContent('#interchange-note');
  }, { acceptDownloads: true });
  return got;
}
const files = new Map();   // case -> its files { selector: { name, text } } (a promise), saved once for the tests
const filesOf = (c) => { if (!files.has(c)) files.set(c, saveAll(c)); return files.get(c); };
const where = (c) => `${c.query} at step ${c.step}`;
const listed = (c) => listedEdges(c.block.adjacency, c.count);

describe('the files, read by the tools', { concurrency: PARALLEL }, () => {
  test('dot draws every vertex id, and an edge for every record on a list, labelled with its weight', { skip: skipDot }, async () => {
    for (const c of cases) {
      const f = await filesOf(c);
      assert.equal(f['#export-dot'].name, 'graph.dot');
      const [drawn] = dotDraws([f['#export-dot'].text]);
      assert.deepEqual(drawn.nodes.map(Number).sort((a, b) => a - b), ids(c.count), `${where(c)}: vertices`);
      const arrow = c.directed ? '->' : '--';
      assert.deepEqual(drawn.edges.map((e) => `${e.title}:${e.texts.join('')}`).sort(),
                       listed(c).map((e) => `${e.a}${arrow}${e.b}:${e.w}`).sort(), `${where(c)}: edges`);
    }
  });

  test('NetworkX reads the GraphML and the JSON into the vertex ids and the weighted edges on the lists', { skip: skipNetworkx }, async () => {
    for (const c of cases) {
      const f = await filesOf(c);
      assert.deepEqual([f['#export-graphml'].name, f['#export-json'].name], ['graph.graphml', 'graph.json']);
      const [read] = pythonReads([{ graphml: f['#export-graphml'].text, json: f['#export-json'].text }]);
      const key = (u, v, w) => (c.directed || u <= v ? `${u},${v}:${w}` : `${v},${u}:${w}`);
      for (const format of ['graphml', 'json']) {
        const g = read[format];
        assert.equal(g.directed, c.directed, `${where(c)}: ${format}`);
        assert.deepEqual(g.nodes, ids(c.count), `${where(c)}: ${format} vertices`);
        assert.deepEqual(g.edges.map(([u, v, , label]) => key(u, v, label)).sort(), listed(c).map((e) => key(e.a, e.b, e.w)).sort(),
                         `${where(c)}: ${format} edges`);
        for (const [, , weight, label, record, state] of g.edges) {
          assert.equal(weight, Number(label), `${where(c)}: ${format} weight of #${record}`);
          assert.equal(state, c.states[record - 1], `${where(c)}: ${format} state of #${record}`);
        }
      }
    }
  });

  test('Python\'s csv reads the matrix the listing gives, and every record typed with its state', { skip: skipCsv }, async () => {
    for (const c of cases) {
      const f = await filesOf(c);
      assert.deepEqual([f['#export-matrix-csv'].name, f['#export-edges-csv'].name], ['graph-matrix.csv', 'graph-edges.csv']);
      const [read] = pythonReads([{ csv: [f['#export-matrix-csv'].text, f['#export-edges-csv'].text] }]);
      const { cells } = listedCells(c.block.adjacency, c.count);
      assert.deepEqual(read.csv[0], [['from\\to', ...ids(c.count).map(String)],
        ...ids(c.count).map((a) => [String(a), ...ids(c.count).map((b) => (cells.get(`${a},${b}`) || []).join(','))])], `${where(c)}: matrix`);
      assert.deepEqual(read.csv[1], [['a', 'b', 'weight', 'state'],
        ...typedRecords(c.block.allEdges).map((r, k) => [...r, c.states[k]])], `${where(c)}: edge list`);
    }
  });

  test('the note names the records the graph formats leave out, and the step', async () => {
    const f = await filesOf(cases[0]);
    assert.equal(f.note, 'DOT, GraphML and JSON hold the 5 vertices (0 to 4) and the 5 records on a list whose two ends are vertices. ' +
      'Left out of them (the edge list CSV keeps them, with their states): #3 (0,1:7) refused; #5 (3,9:1) linked, an end out of range; ' +
      '#6 (9,0:2) refused, an end out of range. The files hold the graph after record 8.');
  });
});
