// The graph after a step (exported.js) as node-link JSON, the shape
// NetworkX's node_link_graph reads: directed, multigraph (false: no two
// records on the lists join the same ends the same way), graph (what is
// left out), nodes ({ id }) and the edges ({ source, target, weight,
// label, record, state }), under both the names NetworkX has read them by:
// links (up to 3.5, and d3's examples) and edges (from 3.6). weight is the weight as a number (1e999 for one too
// big for a double, which JSON's grammar allows and readers take as
// infinite); label is its text as the program printed it, as a JSON
// string. Pure; costs O(vertices + records).
import { recordText } from '../records.js';

export function jsonNumber(text) {
  const x = Number(text);
  return Number.isFinite(x) ? JSON.stringify(x) : `${x < 0 ? '-' : ''}1e999`;
}

export function nodeLinkText(x) {
  const about = {
    directed: x.directed,
    multigraph: false,
    graph: {
      name: 'edge-weighted-graph',
      step: x.step,
      left_out: x.leftOut.map((o) => ({ record: o.record.i, text: recordText(o.record), state: o.state, why: o.why })),
    },
  };
  const nodes = Array.from({ length: x.count }, (_, v) => `{"id":${v}}`);
  const links = x.edges.map((e) => `{"source":${e.a},"target":${e.b},"weight":${jsonNumber(e.w)},` +
    `"label":${JSON.stringify(e.w)},"record":${e.record.i},"state":${JSON.stringify(e.state)}}`);
  const list = `[\n${links.join(',\n')}\n]`;
  return `${JSON.stringify(about).slice(0, -1)},\n"nodes":[${nodes.join(',')}],\n"links":${list},\n"edges":${list}}\n`;
}
