// Draws a view of a graph (model/drawn.js says what a view is and which of
// its records are drawn) into the drawing's layers as SVG elements, and
// moves them when the vertices move. Between views of one graph (steps) the
// elements of records in both are kept.
import { svg } from './dom.js';
import { shapes, pathData, f1, R } from '../model/curves.js';
import { placeLabels } from '../model/labels.js';
import { classify, labelText } from '../model/drawn.js';
import { textWidth } from './text-width.js';

// Builds the elements of a view into the layers { edges, labels, vertices }
// at the positions at[v] = { x, y }. Returns what moveView needs later.
// Given the parts of an earlier view of the same graph (another step), the
// elements of records in both are kept and only the others are made or
// removed.
export function drawView(layers, view, at, quick = false, previous = null) {
  const { drawn, undrawable } = classify(view);
  const degree = new Array(view.count).fill(0);
  for (const d of drawn) {
    degree[d.end]++;
    if (d.kind === 'pair') degree[d.b]++;
  }
  const kept = new Map(previous ? previous.drawn.map((d, k) => [d.r.i, [previous.paths[k], previous.labels[k]]]) : []);
  const paths = [], labels = [], items = [];
  const newPaths = document.createDocumentFragment(), newLabels = document.createDocumentFragment();
  for (const d of drawn) {
    const state = d.r.state || 'linked', text = labelText(d, view);
    let [path, label] = kept.get(d.r.i) || [];
    if (path) {
      kept.delete(d.r.i);
      path.dataset.state = label.dataset.state = state;
    } else {
      const attrs = { 'data-record': String(d.r.i), 'data-state': state };
      path = svg('path', { class: `edge ${d.kind}`, 'data-edge': d.r.key, ...attrs });
      label = svg('text', { class: 'weight', ...attrs }, text);
      newPaths.appendChild(path); newLabels.appendChild(label);
    }
    paths.push(path); labels.push(label); items.push({ width: textWidth(text), shape: null });
  }
  for (const [path, label] of kept.values()) { path.remove(); label.remove(); }
  const vertices = previous ? previous.vertices : [];
  if (!previous) {
    const vertexLayer = document.createDocumentFragment();
    for (let v = 0; v < view.count; v++) {
      const g = svg('g', { class: 'vertex', 'data-vertex': String(v), tabindex: '-1', role: 'img' });
      g.append(svg('circle', { r: R }), svg('text', {}, String(v)));
      vertices.push(g); vertexLayer.appendChild(g);
    }
    // Arrowheads come from the style sheet (.directed .edge): one rule for all
    // records restyles far faster than an attribute on each.
    layers.edges.classList.toggle('directed', view.directed);
    layers.edges.replaceChildren();
    layers.labels.replaceChildren();
    layers.vertices.replaceChildren(vertexLayer);
  }
  vertices.forEach((g, v) => g.setAttribute('aria-label', `vertex ${v}, ${degree[v]} record${degree[v] === 1 ? '' : 's'}`));
  layers.edges.appendChild(newPaths);
  layers.labels.appendChild(newLabels);
  const parts = { view, drawn, undrawable, paths, labels, items, vertices, degree };
  moveView(parts, at, quick);
  return parts;
}

// Moves everything to the positions at[v]; quick skips the search for free
// label spots. With only (a Set of vertex ids), just those vertices and
// their records move, each label to its first spot. Attributes that keep
// their value are not set again, which would make the browser redo them.
export function moveView(parts, at, quick = false, only = null) {
  const sh = shapes(parts.drawn, at);
  const touches = (d) => only.has(d.end) || (d.kind === 'pair' && only.has(d.b));
  parts.vertices.forEach((g, v) => {
    if (!only || only.has(v)) set(g, 'transform', `translate(${f1(at[v].x)},${f1(at[v].y)})`);
  });
  sh.forEach((s, k) => {
    parts.items[k].shape = s;
    if (!only || touches(parts.drawn[k])) set(parts.paths[k], 'd', pathData(s));
  });
  const some = only ? parts.items.filter((_, k) => touches(parts.drawn[k])) : parts.items;
  const labels = only ? parts.labels.filter((_, k) => touches(parts.drawn[k])) : parts.labels;
  placeLabels(some, at, quick || Boolean(only)).forEach((p, k) => {
    set(labels[k], 'x', String(f1(p.x))); set(labels[k], 'y', String(f1(p.y)));
  });
}

function set(el, name, value) {
  if (el.getAttribute(name) !== value) el.setAttribute(name, value);
}
