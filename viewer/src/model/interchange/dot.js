// The graph after a step (exported.js) as Graphviz DOT: a graph or digraph
// with a node for every vertex id and an edge for every record on a list,
// its weight as the program printed it in label (what dot draws) and in
// weight, and its record number and state. A weight is written in quotes,
// escaped, so no text can end a string or a statement early. Pure; costs
// O(vertices + records).
//
// (dot itself reads weight as how hard to pull an edge short, as an
// integer: only the digits before a "." or "e" count, and a negative one
// counts as 0; Graphviz 2.43 crashes on one near 2^31, which a weight the
// program printed never is: from 1e+06 on it prints an exponent.)
import { recordText } from '../records.js';
import { whyLeftOut } from './exported.js';

// A DOT quoted string: a backslash and a double quote escaped, a line
// break written \n, and an ampersand written &amp; (Graphviz reads entities
// such as &amp; in strings).
export const quote = (text) => `"${String(text).replace(/\\/g, '\\\\').replace(/"/g, '\\"').replace(/&/g, '&amp;')
  .replace(/\r?\n|\r/g, '\\n')}"`;

// A comment line: no line break can end it early.
const comment = (text) => `// ${text.replace(/[\r\n]+/g, ' ')}`;

export function dotText(x) {
  const arrow = x.directed ? '->' : '--';
  const lines = [
    comment(`The store of edge-weighted-graph after ${x.step} of its records: ${x.count} vertices and an edge for each record on a list.`),
    ...x.leftOut.map((o) => comment(`left out: #${o.record.i} ${recordText(o.record)} ${whyLeftOut(o)}`)),
    `${x.directed ? 'digraph' : 'graph'} ${quote('edge-weighted-graph')} {`,
  ];
  for (let v = 0; v < x.count; v++) lines.push(`  ${v};`);
  for (const e of x.edges) {
    lines.push(`  ${e.a} ${arrow} ${e.b} [label=${quote(e.w)}, weight=${quote(e.w)}, record=${e.record.i}, state=${quote(e.state)}];`);
  }
  lines.push('}', '');
  return lines.join('\n');
}
