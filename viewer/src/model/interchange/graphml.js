// The graph after a step (exported.js) as GraphML: a node for every vertex
// id and an edge for every record on a list, with the keys weight (a
// double: the weight as a number, INF for one too big for a double), label
// (the weight's text as the program printed it), record and state. What is
// left out is said in the graph's desc. Every text is XML-escaped. Pure;
// costs O(vertices + records).
import { recordText } from '../records.js';
import { xmlText } from './xml.js';
import { whyLeftOut } from './exported.js';

// A weight's text as an XML Schema double.
export function xmlDouble(text) {
  const x = Number(text);
  if (x === Infinity) return 'INF';
  if (x === -Infinity) return '-INF';
  return String(x);
}

const KEYS = [['weight', 'double'], ['label', 'string'], ['record', 'int'], ['state', 'string']];

export function graphmlText(x) {
  const desc = `The store of edge-weighted-graph after ${x.step} of its records.` +
    x.leftOut.map((o) => ` Left out: #${o.record.i} ${recordText(o.record)} ${whyLeftOut(o)}.`).join('');
  const lines = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<graphml xmlns="http://graphml.graphdrawing.org/xmlns" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"',
    '         xsi:schemaLocation="http://graphml.graphdrawing.org/xmlns http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd">',
    ...KEYS.map(([name, type]) => `  <key id="${name}" for="edge" attr.name="${name}" attr.type="${type}"/>`),
    `  <graph id="G" edgedefault="${x.directed ? 'directed' : 'undirected'}">`,
    `    <desc>${xmlText(desc)}</desc>`,
  ];
  for (let v = 0; v < x.count; v++) lines.push(`    <node id="${v}"/>`);
  for (const e of x.edges) {
    const data = { weight: xmlDouble(e.w), label: e.w, record: e.record.i, state: e.state };
    lines.push(`    <edge id="e${e.record.i}" source="${e.a}" target="${e.b}">` +
               KEYS.map(([name]) => `<data key="${name}">${xmlText(data[name])}</data>`).join('') + '</edge>');
  }
  lines.push('  </graph>', '</graphml>', '');
  return lines.join('\n');
}
