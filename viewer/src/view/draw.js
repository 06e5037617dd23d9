// Draws a view of a graph (model/drawn.js says what a view is and which of
// its records are drawn) into the drawing's layers as SVG elements, and
// moves them when the vertices move. Between views of one graph (steps) the
// elements of records in both are kept, and those of records stepped away
// from are put aside to come back as they were (a record's element never
// changes once made: its state is settled when it is added).
import { svg } from './dom.js';
import { shapes, pathData, f1, R } from '../model/curves.js';
import { classify, labelParts, labelText, vertexName, LABEL_GAP } from '../model/drawn.js';
import { textWidth } from './text-width.js';

// Builds the elements of a view into the layers { edges, labels, vertices }
// at the positions at[v] = { x, y }. Returns what moveView needs later.
// Given the parts of an earlier view of the same graph (another step), the
// elements of records in both are kept and only the others are made or
// removed. sorted is classify(view), when the caller has it already.
export function drawView(layers, view, at, previous = null, sorted = classify(view)) {
  const { drawn, undrawable } = sorted;
  // Records stepped away from: record number -> [path, item], out of the DOM.
  const aside = previous ? previous.aside : new Map();
  const kept = new Map(previous ? previous.drawn.map((d, k) => [d.r.i, [previous.paths[k], previous.items[k]]]) : []);
  const paths = [], items = [];
  const newPaths = document.createDocumentFragment();
  const models = {};   // a made path per kind, copied for each new record (cheaper than making each)
  for (const d of drawn) {
    const state = d.r.state || 'linked';
    let [path, item] = kept.get(d.r.i) || [];
    if (path) {
      kept.delete(d.r.i);
      set(path, 'data-state', state);
    } else if (aside.has(d.r.i)) {
      [path, item] = aside.get(d.r.i);
      aside.delete(d.r.i);
      set(path, 'data-state', state);
      newPaths.appendChild(path);
    } else {
      path = (models[d.kind] ||= svg('path', { class: `edge ${d.kind}` })).cloneNode(false);
      path.setAttribute('data-edge', d.r.key);
      path.setAttribute('data-record', String(d.r.i));
      path.setAttribute('data-state', state);
      newPaths.appendChild(path);
      const [weight, missing] = labelParts(d, view);
      item = { record: String(d.r.i), state, weight, missing, width: textWidth(labelText(d, view)), shape: null };
    }
    paths.push(path);
    items.push(item);
  }
  for (const [i, pair] of kept) { pair[0].remove(); aside.set(i, pair); }
  const vertices = previous ? previous.vertices : [], places = previous?.places;
  if (!previous) {
    const vertexLayer = document.createDocumentFragment();
    // Copies of one made vertex: for thousands, cheaper than making each.
    // Its id is written in it once the view is near enough to read it (showIds).
    const model = svg('g', { class: 'vertex', tabindex: '-1', role: 'img' });
    model.append(svg('circle', { r: R }));
    for (let v = 0; v < view.count; v++) {
      const g = model.cloneNode(true);
      g.setAttribute('data-vertex', String(v));
      vertices.push(g); vertexLayer.appendChild(g);
    }
    // Arrowheads come from the style sheet (.directed .edge, on #viewport, so
    // also for the highlight's copies): one rule for all records restyles far
    // faster than an attribute on each.
    layers.edges.parentNode.classList.toggle('directed', view.directed);
    layers.edges.replaceChildren();
    layers.vertices.replaceChildren(vertexLayer);
  }
  vertices.forEach((g, v) => set(g, 'aria-label', vertexName(v, view.listed[v])));
  layers.edges.appendChild(newPaths);
  // The labels are made apart (view/labels.js), only where they are shown.
  const parts = { view, drawn, undrawable, paths, items, vertices, places, aside, ids: previous?.ids, moves: 0 };
  moveView(parts, at);
  return parts;
}

// Moves the vertices and records to the positions at[v] and gives each item
// its record's shape (for the labels). With only (a Set of vertex ids), just
// those vertices and their records move. Attributes that keep their value
// are not set again, which would make the browser redo them (the values
// set are kept beside the elements, as reading them back costs too).
export function moveView(parts, at, only = null) {
  const sh = shapes(parts.drawn, at);
  const touches = (d) => only.has(d.end) || (d.kind === 'pair' && only.has(d.b));
  const places = parts.places || (parts.places = []);
  parts.vertices.forEach((g, v) => {
    if (only && !only.has(v)) return;
    const place = `translate(${f1(at[v].x)},${f1(at[v].y)})`;
    if (places[v] !== place) { places[v] = place; g.setAttribute('transform', place); }
  });
  sh.forEach((s, k) => {
    const item = parts.items[k], was = item.shape;
    item.shape = s;
    if (only && !touches(parts.drawn[k])) return;
    if (item.d !== undefined && was && sameShape(was, s)) return;   // (most records, at a step)
    const d = pathData(s);
    if (item.d !== d) { item.d = d; parts.paths[k].setAttribute('d', d); }
  });
  parts.moves++;
}

// Whether two shapes have the same points (comparing them costs less than writing a path).
const POINTS = ['s', 'c', 'c1', 'c2', 'e'];
function sameShape(a, b) {
  return POINTS.every((k) => a[k] === b[k] || (a[k] && b[k] && a[k].x === b[k].x && a[k].y === b[k].y));
}

// Writes each vertex's id in its circle, if not done yet.
export function showIds(parts) {
  if (parts.ids) return;
  parts.ids = true;
  parts.vertices.forEach((g, v) => g.append(svg('text', {}, String(v))));
}

export function set(el, name, value) {
  if (el.getAttribute(name) !== value) el.setAttribute(name, value);
}
