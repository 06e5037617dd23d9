// Zoom, pan, dragging vertices, and the keyboard, on d3-zoom and d3-drag.
// The zoom transform lives on one group, #viewport; everything drawn is
// inside it, in layout coordinates.
import { select } from 'd3-selection';
import { zoom, zoomIdentity } from 'd3-zoom';
import { drag } from 'd3-drag';

const MAX_FIT_SCALE = 2;   // Fit never blows a small graph up more than this
const READABLE = 6;        // labels are hidden below this many screen px high
const MARGIN = 24;

// Wheel and pinch zoom around the pointer, background drag to pan.
// onZoom(transform) runs after each change.
export function makeZoom(svgEl, viewport, onZoom = () => {}) {
  const behaviour = zoom()
    .scaleExtent([0.01, 16])
    .on('zoom', (event) => {
      viewport.setAttribute('transform', event.transform.toString());
      viewport.classList.toggle('far', 13 * event.transform.k < READABLE);
      if (event.sourceEvent) touched = true;
      onZoom(event.transform);
    });
  behaviour.extent(() => [[0, 0], [W, H]]);
  const sel = select(svgEl).call(behaviour).on('dblclick.zoom', null);
  let touched = false;   // has the user zoomed or panned since the last fit?
  // The drawing's size, kept up to date without asking for a fresh layout
  // (which, right after a big graph is drawn, would cost as much as drawing it).
  let W = svgEl.clientWidth, H = svgEl.clientHeight;
  new ResizeObserver(() => { W = svgEl.clientWidth; H = svgEl.clientHeight; }).observe(svgEl);
  return {
    touched: () => touched,
    // Frames the box b = { x, y, width, height } (layout coordinates) in the visible area.
    fit(b) {
      if (!b || (!b.width && !b.height)) { sel.call(behaviour.transform, zoomIdentity); touched = false; return; }
      const k = Math.min(MAX_FIT_SCALE, (W - 2 * MARGIN) / Math.max(b.width, 1), (H - 2 * MARGIN) / Math.max(b.height, 1));
      const t = zoomIdentity.translate(W / 2 - k * (b.x + b.width / 2), H / 2 - k * (b.y + b.height / 2)).scale(k);
      sel.call(behaviour.transform, t);
      touched = false;
    },
    zoomBy(factor) { sel.call(behaviour.scaleBy, factor); },
    transform() { return zoomTransformOf(svgEl); },
  };
}

function zoomTransformOf(node) {
  return node.__zoom || zoomIdentity;
}

// Dragging vertices. vertexLayer holds the vertex groups (data-vertex);
// hooks: node(id) gives the layout node of vertex id; grab(node),
// move(node, x, y) and drop(node) are called as the drag goes.
export function makeDrag(vertexLayer, viewport, hooks) {
  const behaviour = drag()
    .container(viewport)
    .subject((event) => {
      const g = event.sourceEvent.target.closest?.('[data-vertex]');
      return g ? hooks.node(Number(g.dataset.vertex)) : null;
    })
    .on('start', (event) => hooks.grab(event.subject))
    .on('drag', (event) => hooks.move(event.subject, event.x, event.y))
    .on('end', (event) => hooks.drop(event.subject));
  select(vertexLayer).call(behaviour);
}

// Keys on a focused vertex: arrows move it (Shift: further); anywhere in the
// drawing: + and - zoom, 0 fits (hooks.fit).
export function makeKeys(svgEl, zoomer, hooks) {
  const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  svgEl.addEventListener('keydown', (event) => {
    const g = event.target.closest?.('[data-vertex]');
    if (g && steps[event.key]) {
      const node = hooks.node(Number(g.dataset.vertex)), d = (event.shiftKey ? 50 : 10) / zoomer.transform().k;
      const [dx, dy] = steps[event.key];
      hooks.grab(node);
      hooks.move(node, node.x + dx * d, node.y + dy * d);
      hooks.drop(node);
    } else if (event.key === '+' || event.key === '=') zoomer.zoomBy(1.25);
    else if (event.key === '-') zoomer.zoomBy(0.8);
    else if (event.key === '0') hooks.fit();
    else return;
    event.preventDefault();
  });
}
