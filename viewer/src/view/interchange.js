// The downloads of the store at the step shown for other tools (#interchange):
// Graphviz DOT, GraphML, the adjacency matrix and the edge list as CSV, and
// node-link JSON (model/interchange/ writes each), with the note that says
// what the graph formats leave out. A file is written when its button is
// pressed, from the store shown then.
import { exported, leftOutText } from '../model/interchange/exported.js';
import { dotText } from '../model/interchange/dot.js';
import { graphmlText } from '../model/interchange/graphml.js';
import { nodeLinkText } from '../model/interchange/node-link.js';
import { matrixCsvParts } from '../model/interchange/matrix-csv.js';
import { edgesCsvText } from '../model/interchange/edges-csv.js';
import { download } from './export.js';
import { $ } from './dom.js';

const MATRIX_MAX = 4000;   // above this many vertices the matrix CSV (vertices² cells) is not offered

// id: [file name, type, the file's parts from the store, what it is for].
const FILES = {
  'export-dot': ['graph.dot', 'text/vnd.graphviz', (s) => [dotText(exported(s))], 'Graphviz DOT: dot -Tsvg graph.dot > graph.svg'],
  'export-graphml': ['graph.graphml', 'application/graphml+xml', (s) => [graphmlText(exported(s))], 'GraphML, with the weight of each record'],
  'export-matrix-csv': ['graph-matrix.csv', 'text/csv', matrixCsvParts, 'The adjacency matrix as CSV: a row per vertex, a column per vertex'],
  'export-edges-csv': ['graph-edges.csv', 'text/csv', (s) => [edgesCsvText(s)], 'Every record typed, with its state: a,b,weight,state'],
  'export-json': ['graph.json', 'application/json', (s) => [nodeLinkText(exported(s))], 'Node-link JSON, as NetworkX\'s node_link_graph reads it'],
};

export function wireInterchange() {
  let store = null;
  for (const [id, [name, type, parts]] of Object.entries(FILES)) {
    $(id).addEventListener('click', () => { if (store) download(new Blob(parts(store), { type }), name); });
  }
  return {
    // The store shown (null: none).
    render(now) {
      store = now;
      $('interchange').hidden = !store;
      if (!store) return;
      const big = store.count > MATRIX_MAX;
      for (const [id, [, , , about]] of Object.entries(FILES)) {
        $(id).disabled = id === 'export-matrix-csv' && big;
        $(id).title = $(id).disabled ? `The matrix of ${store.count} vertices would have ${store.count ** 2} cells; ` +
          `it is offered up to ${MATRIX_MAX} vertices.` : about;
      }
      $('interchange-note').textContent = `${leftOutText(exported(store))} The files hold the graph after record ${store.step}.`;
    },
  };
}
