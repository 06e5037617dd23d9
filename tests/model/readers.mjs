// The tools that read the page's exports, as the model's and the browser's
// tests run them: Graphviz's dot, and a python3 (with NetworkX, for GraphML
// and node-link JSON; any, for its csv module).
//   EWG_DOT               dot's path (set by ctest; empty: missing)
//   EWG_NETWORKX_PYTHON   a python3 that imports networkx (set by ctest; empty: missing)
// Unset, each is looked up here. Where one is missing, its tests skip
// themselves with the reason (skipDot, skipNetworkx, skipCsv).
import { spawnSync } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    try { accessSync(join(dir, name), constants.X_OK); return join(dir, name); } catch { /* not here */ }
  }
  return null;
}

const imports = (python, module) => spawnSync(python, ['-c', `import ${module}`]).status === 0;
const chosen = (name, look) => (process.env[name] !== undefined ? process.env[name] || null : look());

export const DOT = chosen('EWG_DOT', () => onPath('dot'));
// (Debian's python3-networkx is for /usr/bin/python3; a python3 earlier on PATH may lack it.)
export const NETWORKX_PYTHON = chosen('EWG_NETWORKX_PYTHON',
  () => [onPath('python3'), '/usr/bin/python3'].find((p) => p && imports(p, 'networkx')) || null);
const CSV_PYTHON = NETWORKX_PYTHON || [onPath('python3'), '/usr/bin/python3'].find((p) => p && imports(p, 'csv')) || null;

export const skipDot = DOT ? false : 'dot not found (package graphviz)';
export const skipNetworkx = NETWORKX_PYTHON ? false : 'no python3 that imports networkx (package python3-networkx)';
export const skipCsv = CSV_PYTHON ? false : 'no python3 found, whose csv module reads the CSV files (package python3)';

const ENTITIES = { '&lt;': '<', '&gt;': '>', '&amp;': '&', '&quot;': '"', '&#39;': "'", '&#45;': '-' };
const unescape = (s) => s.replace(/&(lt|gt|amp|quot|#39|#45);|&#(\d+);/g, (m, _, code) => ENTITIES[m] ?? String.fromCodePoint(Number(code)));

// Runs dot -Tsvg once on several DOT texts; returns, for each, what its SVG
// draws: { nodes: [titles], edges: [{ title, texts }] } (an edge's title is
// "a->b" or "a--b", its texts the lines of its label).
export function dotDraws(texts) {
  const r = spawnSync(DOT, ['-Tsvg'], { input: texts.join('\n'), encoding: 'utf8', maxBuffer: 1 << 28, timeout: 120000 });
  if (r.status !== 0) throw new Error(`dot failed (${r.status ?? r.signal}): ${r.stderr}`);
  const svgs = r.stdout.split('<?xml').slice(1);
  if (svgs.length !== texts.length) throw new Error(`dot drew ${svgs.length} graphs of ${texts.length}: ${r.stderr}`);
  return svgs.map((svg) => {
    const nodes = [], edges = [];
    for (const [, kind, body] of svg.matchAll(/<g id="\w+?\d+" class="(node|edge)">([\s\S]*?)<\/g>/g)) {
      const title = unescape(body.match(/<title>([\s\S]*?)<\/title>/)[1]);
      if (kind === 'node') nodes.push(title);
      else edges.push({ title, texts: [...body.matchAll(/<text[^>]*>([\s\S]*?)<\/text>/g)].map((m) => unescape(m[1])) });
    }
    return { nodes, edges };
  });
}

// What NetworkX and csv read from each case { graphml?, json?, csv?: [texts] }:
// { graphml, json: { directed, nodes, edges: [[u, v, weight, label, record, state]] }, csv: [rows] }.
// A weight comes back as Python's repr of it, read back as a number.
const READ = String.raw`
import csv, io, json, sys
cases = json.load(sys.stdin)
def graph(g):
    edges = [[u, v, repr(d.get('weight')), d.get('label'), d.get('record'), d.get('state')] for u, v, d in g.edges(data=True)]
    return {'directed': g.is_directed(), 'multigraph': g.is_multigraph(), 'nodes': sorted(g.nodes()), 'edges': edges, 'graph': g.graph}
out = []
for c in cases:
    r = {}
    if 'graphml' in c or 'json' in c:
        import networkx as nx
    if 'graphml' in c:
        r['graphml'] = graph(nx.read_graphml(io.BytesIO(c['graphml'].encode('utf-8')), node_type=int))
    if 'json' in c:
        r['json'] = graph(nx.node_link_graph(json.loads(c['json'])))
    if 'csv' in c:
        r['csv'] = [list(csv.reader(io.StringIO(t, newline=''))) for t in c['csv']]
    out.append(r)
json.dump(out, sys.stdout)
`;

const pythonNumber = (s) => ({ inf: Infinity, '-inf': -Infinity })[s] ?? Number(s);

export function pythonReads(cases) {
  const python = cases.some((c) => c.graphml || c.json) ? NETWORKX_PYTHON : CSV_PYTHON;
  const r = spawnSync(python, ['-c', READ], { input: JSON.stringify(cases), encoding: 'utf8', maxBuffer: 1 << 28, timeout: 120000 });
  if (r.status !== 0) throw new Error(`python failed (${r.status ?? r.signal}): ${r.stderr}`);
  const out = JSON.parse(r.stdout);
  for (const c of out) {
    for (const g of [c.graphml, c.json]) if (g) for (const e of g.edges) e[2] = pythonNumber(e[2]);
  }
  return out;
}
