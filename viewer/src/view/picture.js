// The picture of the graph shown (#drawing): renders a page state
// (model/page-state.js) and what changed in it as the drawing's elements,
// their weight labels and the title above them, and keeps them following
// the layout while it settles and while a vertex is dragged.
//
// What it keeps of the state it drew:
//   layout    the vertices' places (model/layout.js), made once per graph
//             and seed from all its records, so vertices keep them from
//             step to step; a grown graph places only its new vertices
//   settler   runs the layout's steps (settle.js)
//   parts     what drawView made of the step shown (draw.js owns it)
//   index     the records drawn by number and each vertex's records, made
//             when the highlight or the tooltip first asks (a big graph's
//             step costs less without it)
//   dragging  the layout node held now, or null
// A render costs the records between the step drawn and the step shown
// (draw.js keeps the others' elements); a new graph costs all of them.
import { startLayout, spreadToDrawing } from '../model/layout.js';
import { growLayout } from '../model/grow-layout.js';
import { viewAt, classify, extent, recordIndex, describe, headline } from '../model/drawn.js';
import { settle } from './settle.js';
import { drawView, moveView, liftVertex, putBack } from './draw.js';
import { makeLabels } from './labels.js';
import { renderSummary, renderUndrawable } from './summary.js';
import { renderLegend } from './legend.js';
import { markNewest, markNewestOf } from './newest.js';
import { $ } from './dom.js';

const DRAG_LABELS_AT_DROP = 600;   // above this many records drawn, a dragged vertex's labels are placed at the drop
const BIG_SETTLE = 600;            // above this many, the drawing follows the settling layout only
const SLOW_REDRAW = 1000;          //   this often (ms)
const FIT_MEASURED = 600;          // up to this many, Fit measures the drawing (a layout of it) rather than trusting its size

// zoomer: interact.js makeZoom's, for the drawing; hooks are told what
// happened: moved(nodes) the vertices moved; drawn() the elements drawn
// changed or moved (the highlight's copies follow); dragged() a vertex was
// grabbed; rested() the layout came to rest.
export function makePicture(drawing, zoomer, hooks) {
  const layers = { edges: $('edges'), labels: $('labels'), vertices: $('vertices') };
  const labels = makeLabels(layers.labels, $('highlight'), $('labels-note'), [layers.vertices, $('highlight-ends')]);
  let layout = null, settler = { stop() {} }, parts = null, index = null, dragging = null, state = null;
  let follows = () => true;   // whether the view still follows fits (no zoom, pan or drag by hand)

  const stubs = (drawn) => drawn.filter((d) => d.kind === 'stub').length;
  const fit = () => zoomer.fit(parts && extent(parts, layout.nodes), !parts || parts.drawn.length <= FIT_MEASURED);
  const aspect = () => { const [w, h] = zoomer.size(); return w && h ? w / h : null; };   // the drawing's shape, for a layout
  const relabel = (moving = null) => labels.update(parts, layout.nodes, zoomer.transform(), zoomer.size(), moving);

  // (What else shows the vertices, the highlight's copies, follows whatever moved.)
  function moved() {
    moveView(parts, layout.nodes);
    relabel();
    hooks.moved(layout.nodes);
  }
  function rested() {
    moved();
    if (follows()) fit();   // the layout grew while settling
    drawing.dataset.settled = 'true';
    hooks.rested?.();
  }
  function startSettling() {
    settler = settle(layout, moved, rested, parts.drawn.length > BIG_SETTLE ? SLOW_REDRAW : 0);
    if (layout.settled) rested();
  }

  function clear() {
    settler.stop();
    settler = { stop() {} };
    layout = parts = index = dragging = state = null;
    Object.values(layers).forEach((layer) => layer.replaceChildren());
    labels.clear();
    renderUndrawable([], 0);
    renderLegend([], 0);
    renderSummary(null);
  }

  // Draws state's step; change says what changed since the state drawn
  // before (page-state.js); store is replay's at the step.
  function render(now, change, store) {
    if (!now.graph) { clear(); return; }
    if (change.graph === 'new') clear();
    state = now;
    const { graph } = now;
    if (change.layout) {
      settler.stop();
      delete drawing.dataset.settled;
      layout = startLayout(graph.count, graph.records, now.seed);
    } else if (change.graph === 'grown') {
      growLayout(layout, graph.records);
    }
    if (change.told) return;   // only the story has more to tell
    if (change.layout && !change.graph) { spreadToDrawing(layout, aspect()); moved(); fit(); startSettling(); return; }   // Re-layout: the same records anew
    const view = viewAt(graph, store), sorted = classify(view);
    // The texts around the drawing come first: the first time, they settle
    // the drawing's size, which is read before its elements are made (reading
    // it after would cost a layout of them all).
    // The legend below is made from the graph's last record (a new or grown
    // graph is shown at it), so that stepping does not resize the drawing.
    renderUndrawable(sorted.undrawable, view.count);
    renderSummary(view, sorted, graph.records.length);
    if (change.graph) renderLegend(store.fates, stubs(sorted.drawn));
    if (change.graph === 'new') { zoomer.measure(); spreadToDrawing(layout, aspect()); }
    parts = drawView(layers, view, layout.nodes, parts, sorted);
    index = null;
    markNewest(layers.labels, now.step);
    markNewestOf(layers.edges, newestPath(parts, now.step));
    if (change.graph === 'new') { fit(); startSettling(); return; }
    relabel();
    hooks.drawn();
    if (change.graph === 'grown' && follows()) fit();
  }

  // The path of record #step, if drawn: the last one drawn (they are drawn in order).
  const newestPath = (p, step) => (p.drawn.length && p.drawn[p.drawn.length - 1].r.i === step ? [p.paths[p.paths.length - 1]] : []);

  // ---- dragging ----------------------------------------------------------
  // The vertex follows the pointer and stays where it is dropped; the
  // others stay where they are (Re-layout settles them all anew). In big
  // graphs the labels of its records are left out until the drop.
  let redrawPending = 0;
  function redrawSoon() {
    if (redrawPending) return;
    redrawPending = requestAnimationFrame(() => {
      redrawPending = 0;
      if (!dragging) { moved(); return; }
      moveView(parts, layout.nodes, new Set([dragging.vertex]));
      relabel(parts.drawn.length > DRAG_LABELS_AT_DROP ? dragging.vertex : null);
      hooks.drawn();
    });
  }
  const moves = {
    node: (v) => layout.nodes[v],
    grab(n) {
      n.fx = n.x; n.fy = n.y; n.pinned = true;
      dragging = n;
      hooks.dragged();
    },
    // (a pointer's drag: its moves redraw only the vertex's own drawing, draw.js)
    lift: (n) => liftVertex(parts, n.vertex),
    move(n, x, y) {
      n.fx = n.x = x; n.fy = n.y = y;
      redrawSoon();
    },
    drop() {
      dragging = null;
      putBack(parts);
      cancelAnimationFrame(redrawPending);
      redrawPending = 0;
      moved();
    },
  };

  // A vertex's name, or what text(r, directed) says of a record.
  function textOf(el, text) {
    if (!parts) return '';
    if (el.dataset.vertex !== undefined) return el.getAttribute('aria-label');
    const r = indexed().records.get(el.dataset.record);
    return r ? text(r, state.graph.directed) : '';
  }

  // { records, byVertex } of the step drawn, made when first asked.
  const indexed = () => index || (index = recordIndex(parts));

  clear();   // (the title says no graph is drawn until one is)
  return {
    render,
    fit() { if (parts) fit(); },
    // The drawing's size changed, or the zoom: Fit again while following, else the labels for the part in view.
    resized() { if (!parts) return; if (follows()) fit(); else relabel(); },
    zoomed() { if (parts) relabel(); },
    following(rule) { follows = rule; },
    moves,
    shown: () => !!parts,
    parts: () => parts,
    nodes: () => parts && layout.nodes,
    recordsOf: (v) => (parts && indexed().byVertex.get(v)) || [],
    endsOf(id) { const r = parts && indexed().records.get(id); return r ? [r.a, r.b] : []; },
    looksOf: (v) => (parts ? [parts.vertices[v], parts.ids?.[v]].filter(Boolean) : []),
    // The tooltip's text of a drawn vertex or record, and its title in a file.
    textOf: (el) => textOf(el, describe),
    titleOf: (el) => textOf(el, headline),
  };
}
