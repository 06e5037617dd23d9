// Draws a view of a graph: { directed, count, records }, where each record is
// { i, a, b, w, key, state, reasons } (state 'linked', 'partial' or
// 'refused'; 'linked' when missing). Every record with an end in range is
// drawn: a curve between two vertices, a self-loop, or, when its other end is
// out of range, a short stub leaving its vertex. Records with both ends out
// of range are returned as undrawable.
import { svg } from './dom.js';
import { shapes, pathData, R } from './curves.js';
import { placeLabels, textWidth, LABEL_MAX } from './labels.js';
import { cut } from './link.js';

const inRange = (v, count) => v >= 0 && v < count;

// Sorts the view's records into drawn ones (with kind and end) and undrawable ones.
export function classify({ count, records }) {
  const drawn = [], undrawable = [];
  for (const r of records) {
    const okA = inRange(r.a, count), okB = inRange(r.b, count);
    if (okA && okB) drawn.push({ r, a: r.a, b: r.b, kind: r.a === r.b ? 'loop' : 'pair', end: r.a });
    else if (okA || okB) drawn.push({ r, a: r.a, b: r.b, kind: 'stub', end: okA ? r.a : r.b, missing: okA ? r.b : r.a });
    else undrawable.push(r);
  }
  return { drawn, undrawable };
}

// "3 → 4, weight 1e+06", then the record's state and reasons, one a line.
export function describe(r, directed) {
  const lines = [`${r.a} ${directed ? '\u2192' : '\u2014'} ${r.b}, weight ${r.w}`];
  if (r.state && r.state !== 'linked') lines.push(r.state === 'partial' ? '(partly linked)' : '(refused)');
  return [...lines, ...(r.reasons || [])].join('\n');
}

function labelText(d, view) {
  const w = cut(d.r.w, LABEL_MAX);
  if (d.kind !== 'stub') return w;
  const id = cut(String(d.missing), 8);
  return view.directed && d.missing === d.a ? `${w} ${id}\u2192` : `${w} \u2192${id}`;
}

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
      const g = svg('g', { class: 'vertex', 'data-vertex': String(v), tabindex: '0', role: 'img' });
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

const f1 = (v) => Math.round(v * 10) / 10;

// The box holding everything drawn: vertices, curves (inside their control
// points) and a margin for the labels.
export function extent(parts, at) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  const take = (p, r) => {
    x0 = Math.min(x0, p.x - r); y0 = Math.min(y0, p.y - r); x1 = Math.max(x1, p.x + r); y1 = Math.max(y1, p.y + r);
  };
  for (const p of at) take(p, R);
  for (const { shape, width } of parts.items) {
    for (const p of [shape.s, shape.e, shape.c || shape.c1, shape.c2 || shape.e]) take(p, 16);
    if (shape.tip) take({ x: shape.tip.x + shape.u.x * (width + 8), y: shape.tip.y + shape.u.y * (width + 8) }, 10);
  }
  return x0 > x1 ? null : { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
}
