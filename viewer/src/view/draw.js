// Draws a view of a graph (model/drawn.js says what a view is and which of
// its records are drawn) into the drawing's layers as SVG elements, and
// moves them when the vertices move. Between views of one graph (steps) the
// elements of records in both are kept, and those of records stepped away
// from are put aside to come back as they were (a record's element never
// changes once made: its state is settled when it is added).
import { svg } from './dom.js';
import { shapes, shapesAround, pathData, f1, R } from '../model/curves.js';
import { classify, labelParts, vertexName } from '../model/drawn.js';
import { textWidth } from './text-width.js';
import { ShapeStore } from '../model/shape-store.js';
import { stateOf } from '../model/states.js';

// Builds the elements of a view into the layers { edges, labels, vertices }
// at the positions at[v] = { x, y }. Returns what moveView needs later.
// Given the parts of an earlier view of the same graph (another step), the
// elements of records in both are kept and only the others are made or
// removed; when no vertex has moved since, only the records at the vertices
// of those records are shaped again. sorted is classify(view), when the
// caller has it already.
export function drawView(layers, view, at, previous = null, sorted = classify(view)) {
  const { drawn, undrawable } = sorted;
  if (previous) putBack(previous);   // (a step in the middle of a drag: the drag goes on unlifted)
  // Records stepped away from: record number -> [path, item], out of the DOM.
  const aside = previous ? previous.aside : new Map();
  const store = previous ? previous.shapes : new ShapeStore();   // the records' shapes, by item
  // The records drawn are always the first ones of the graph that are
  // drawable, in order, so two views share the records up to where they
  // part (same: the records both have), and only those after it change.
  const was = previous ? previous.drawn : [];
  let same = 0;
  while (same < drawn.length && same < was.length && drawn[same].r.i === was[same].r.i) same++;
  const paths = previous ? previous.paths.slice(0, same) : [], items = previous ? previous.items.slice(0, same) : [];
  const touched = new Set();   // the vertices of records made, brought back or taken away (a first view shapes all)
  const touch = (d) => { touched.add(d.end); if (d.kind === 'pair') touched.add(d.b); };
  if (previous) takeAway(layers.edges, previous, same);
  for (let k = same; k < was.length; k++) { aside.set(was[k].r.i, [previous.paths[k], previous.items[k]]); touch(was[k]); }
  const newPaths = document.createDocumentFragment();
  const models = {};   // a made path per kind, copied for each new record (cheaper than making each)
  for (let k = same; k < drawn.length; k++) {
    const d = drawn[k];
    let [path, item] = aside.get(d.r.i) || [];
    if (path) {
      aside.delete(d.r.i);
    } else {
      item = new Item(d, store);
      path = (models[d.kind] ||= svg('path', { class: `edge ${d.kind}` })).cloneNode(false);
      path.setAttribute('data-edge', d.r.key);
      path.setAttribute('data-record', item.record);
      path.setAttribute('data-state', item.state);
    }
    if (previous) touch(d);
    newPaths.appendChild(path);
    paths.push(path);
    items.push(item);
  }
  const vertices = previous ? previous.vertices : [];
  if (!previous) {
    const vertexLayer = document.createDocumentFragment();
    // A vertex is one circle, copied from one made circle: for thousands,
    // cheaper than making each. Its id is written over it once the view is
    // near enough to read it (showIds).
    const model = svg('circle', { class: 'vertex', r: R, tabindex: '-1', role: 'img' });
    for (let v = 0; v < view.count; v++) {
      const c = model.cloneNode(false);
      c.setAttribute('data-vertex', String(v));
      vertices.push(c); vertexLayer.appendChild(c);
    }
    // Arrowheads come from the style sheet (.directed .edge, on #viewport, so
    // also for the highlight's copies): one rule for all records restyles far
    // faster than an attribute on each.
    layers.edges.parentNode.classList.toggle('directed', view.directed);
    layers.edges.replaceChildren();
    layers.vertices.replaceChildren(vertexLayer);
  }
  const listed = previous?.listed || [];
  vertices.forEach((c, v) => {
    if (listed[v] !== view.listed[v]) { listed[v] = view.listed[v]; c.setAttribute('aria-label', vertexName(v, listed[v])); }
  });
  layers.edges.appendChild(newPaths);
  // The labels are made apart (view/labels.js), only where they are shown.
  const parts = { view, drawn, undrawable, paths, items, vertices, listed, aside, at: previous?.at, ids: previous?.ids, moves: 0,
                  layers, lifted: null, shapes: store };
  moveView(parts, at, previous && !movedSince(parts, at) ? touched : null);
  return parts;
}

// Takes the paths of previous's records from the k-th on out of the layer.
// Each removed on its own costs more than the whole layer emptied at once
// and the ones kept put back (which costs styling them again), once the
// kept are fewer than half the removed.
function takeAway(layer, previous, k) {
  const gone = previous.paths.length - k;
  if (gone <= 0) return;
  if (2 * k < gone && layer.childElementCount === previous.paths.length) layer.replaceChildren(...previous.paths.slice(0, k));
  else for (let j = k; j < previous.paths.length; j++) previous.paths[j].remove();
}

// What the labels (view/labels.js) and the view's extent need of a drawn
// record: its number, state and shape (moveView's, kept in the drawing's
// ShapeStore), and its label's texts and widths (a stub's note at its far
// end too), worked out when asked for (a big graph at Fit shows no label,
// so they are never asked for there). An item keeps only its record and
// its slot: for thousands of records, whatever else it kept would add up.
class Item {
  constructor(d, store) {
    this.drawn = d;
    this.store = store;
    this.slot = store.add();
  }
  get record() { return String(this.drawn.r.i); }
  get state() { return stateOf(this.drawn.r); }
  get shape() { return this.store.get(this.slot); }
  box(out) { return this.store.box(this.slot, out); }
  get stub() { return this.store.stub(this.slot); }
  get parts() { return labelParts(this.drawn); }
  get weight() { return this.parts[0]; }
  get end() { return this.parts[1]; }
  get width() { return this.measured(0, () => textWidth(this.weight)); }
  get endWidth() { return this.measured(1, () => (this.end ? textWidth(this.end) : 0)); }
  measured(j, measure) {
    const widths = this.store.widths, k = 2 * this.slot + j;
    if (Number.isNaN(widths[k])) widths[k] = measure();
    return widths[k];
  }
}

// Moves the vertices and records to the positions at[v] and gives each item
// its record's shape (for the labels). With only (a Set of vertex ids), just
// those vertices and the records at them are moved and shaped (the others
// keep the shapes they had). Attributes that keep their value are not set
// again, which would make the browser redo them (the values set are kept
// beside the elements, as reading them back costs too).
export function moveView(parts, at, only = null) {
  const was = parts.at || (parts.at = new Float64Array(2 * at.length).fill(NaN));   // each vertex's x, y as drawn
  const placeVertex = (v) => {
    const c = parts.vertices[v], x = f1(at[v].x), y = f1(at[v].y);
    if (was[2 * v] === x && was[2 * v + 1] === y) return;
    was[2 * v] = x; was[2 * v + 1] = y;
    place(c, x, y, parts.ids?.[v]);
  };
  if (only) only.forEach(placeVertex); else for (let v = 0; v < parts.vertices.length; v++) placeVertex(v);
  const [ks, sh] = !only ? [parts.drawn.map((_, k) => k), shapes(parts.drawn, at)]
    : lone(parts.lifted, only) ? [parts.lifted.ks, shapes(parts.lifted.ks.map((k) => parts.drawn[k]), at)]   // (a drag's move)
    : shapesAround(parts.drawn, at, only);
  ks.forEach((k, j) => {
    const item = parts.items[k], s = sh[j];
    if (parts.shapes.same(item.slot, s)) return;   // (most records, at a step)
    parts.shapes.put(item.slot, s);
    parts.paths[k].setAttribute('d', pathData(s));
  });
  parts.moves++;
}

// Whether only is the one vertex lifted.
const lone = (lifted, only) => lifted && only.size === 1 && only.has(lifted.v);

// Whether a vertex is no longer where the drawing has it.
function movedSince(parts, at) {
  const was = parts.at;
  return !was || at.some((p, v) => was[2 * v] !== f1(p.x) || was[2 * v + 1] !== f1(p.y));
}

// A vertex's circle (and its id, once written) at x, y.
function place(circle, x, y, id) {
  circle.setAttribute('cx', x); circle.setAttribute('cy', y);
  if (id) { id.setAttribute('x', x); id.setAttribute('y', y); }
}

// Writes each vertex's id over its circle, if not done yet: parts.ids[v]
// is vertex v's <text>, in the vertices' layer after all the circles.
export function showIds(parts) {
  if (parts.ids) return;
  const was = parts.at;
  parts.ids = parts.vertices.map((c, v) => svg('text', { class: 'vertex-id', x: was[2 * v], y: was[2 * v + 1] }, String(v)));
  parts.layers.vertices.append(...parts.ids);
}

// Lifting a vertex for a drag: while it is dragged, its records and its
// circle (and id) are in a drawing of their own laid over the drawing
// (#lifted: an <svg> with the drawing's zoom, a layer of its own in the
// browser), so that a move redraws those few elements: anything changed
// inside the drawing, even in a group of its own, has the browser go over
// all its thousands of elements to paint it again, and to find what the
// pointer is over (the lifted drawing takes the pointer while it holds a vertex).
// The lifted drawing lies over the highlight's (#above), whose copies of
// the vertex follow its moves; the lifted records a highlight marks look
// marked (drawing.css), as their copies would. putBack() puts each element back
// where it was (a layer's order is what paints over what). Elements are
// moved with moveBefore where the browser has it, which keeps the focus on
// a focused vertex. Returns the lifted drawing.
export function liftVertex(parts, v) {
  putBack(parts);
  const { edges, vertices } = parts.layers, viewport = edges.parentNode, drawing = viewport.ownerSVGElement, paths = [];
  parts.drawn.forEach((d, k) => { if (d.end === v || (d.kind === 'pair' && d.b === v)) paths.push(k); });
  const records = inOrder(edges, paths.map((k) => parts.paths[k])), vertex = inOrder(vertices, [parts.vertices[v], parts.ids?.[v]]);
  const places = [...records, ...vertex].map((el) => [el, el.parentNode, el.nextSibling]);
  const { over, view, edgeGroup, vertexGroup } = overlay(drawing);
  view.setAttribute('class', viewport.getAttribute('class') || '');
  view.setAttribute('transform', viewport.getAttribute('transform') || '');
  vertexGroup.setAttribute('class', vertices.getAttribute('class') || '');
  vertexGroup.setAttribute('font-size', vertices.getAttribute('font-size') || '');
  over.style.pointerEvents = '';
  for (const el of records) move(edgeGroup, el, null);
  for (const el of vertex) move(vertexGroup, el, null);
  parts.lifted = { v, ks: paths, over, places };
  return over;
}

export function putBack(parts) {
  const lifted = parts.lifted;
  if (!lifted) return;
  parts.lifted = null;
  for (const [el, layer, next] of lifted.places.reverse()) {   // (the last first: each goes back before one already there)
    if (lifted.over.contains(el)) move(layer, el, next?.parentNode === layer ? next : null);
  }
  lifted.over.style.pointerEvents = 'none';
}

// The drawing laid over drawing for its lifted elements, made once and kept
// (empty, it lets the pointer through): a layer made at each grab would
// cost the browser a first frame far longer than a move's.
const overlays = new WeakMap();
function overlay(drawing) {
  if (!overlays.has(drawing)) {
    const over = svg('svg', { id: 'lifted', class: drawing.getAttribute('class') || '' });
    Object.assign(over.style, { position: 'absolute', inset: '0', width: '100%', height: '100%', willChange: 'transform',
                                cursor: 'move', pointerEvents: 'none' });
    const view = svg('g'), edgeGroup = svg('g', { id: 'lifted-edges' }), vertexGroup = svg('g', { id: 'lifted-vertices' });
    view.append(edgeGroup, vertexGroup);
    over.append(view);
    (drawing.parentNode.querySelector('#above') || drawing).after(over);   // (over the highlight's veil: a dragged vertex is shown as marked)
    overlays.set(drawing, { over, view, edgeGroup, vertexGroup });
  }
  return overlays.get(drawing);
}

// The elements of els in layer, in its order.
const inOrder = (layer, els) => els.filter((el) => el?.parentNode === layer)
  .sort((a, b) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));

const move = (parent, el, before) => (parent.moveBefore ? parent.moveBefore(el, before) : parent.insertBefore(el, before));
