// Zoom, pan, dragging vertices, and the keyboard, on d3-zoom and d3-drag.
// The zoom transform lives on one group, #viewport; everything drawn is
// inside it, in layout coordinates.
import { select } from 'd3-selection';
import { zoom, zoomIdentity } from 'd3-zoom';
import { drag } from 'd3-drag';
import { FONT } from '../model/labels.js';
import { fitTransform } from '../model/frame.js';
import { arrowSize, linesKeepWidth } from '../model/arrow.js';
import { setAttr } from './dom.js';

const MAX_FIT_SCALE = 3;   // Fit blows a small graph up at most so far that its ids are 39 px high
const FAR_PX = 5;          // zoomed out so far that FONT is smaller than this, the records lose their arrowheads (.far): past where weights are drawn
const MARGIN = 24;
const ZOOM_OUT = 4, ZOOM_IN = 16;   // zooming stops at a quarter of Fit's scale, and at 16 times the larger of it and 1

// Wheel and pinch zoom around the pointer, background drag to pan, on the
// box around the <svg>. While a gesture goes on, only the <svg> as a whole is
// moved and scaled (cheap: the browser moves a picture it already has); when
// the gesture ends, the transform goes to #viewport and the drawing is
// redrawn crisp. Changes made by the page itself go to #viewport at once.
// On a touch screen one finger is left to the browser, to scroll the page
// (style.css lets it: touch-action), and two pan and zoom; a tap is a
// click (touch.js). hooks.resize() runs when the drawing changes size, hooks.gesture(true)
// when the user starts zooming or panning and hooks.gesture(false) at the
// end, hooks.zoomed() whenever #viewport gets a new transform.
export function makeZoom(svgEl, viewport, hooks) {
  const box = svgEl.parentElement;
  let drawn = zoomIdentity;   // the transform on #viewport
  let touched = false;        // has the user zoomed or panned since the last fit?
  const heads = svgEl.querySelectorAll('marker');
  const commit = (t) => {
    drawn = t;
    svgEl.style.transform = '';
    setAttr(viewport, 'transform', t.toString());   // (the same transform set again has the browser lay the drawing out again)
    viewport.classList.toggle('far', FONT * t.k < FAR_PX);
    // Zoomed in, lines and arrowheads keep their size on screen (model/arrow.js).
    viewport.classList.toggle('close', linesKeepWidth(t.k));
    const size = String(Math.round(arrowSize(t.k) * 1000) / 1000);
    for (const m of heads) { if (m.getAttribute('markerWidth') !== size) { m.setAttribute('markerWidth', size); m.setAttribute('markerHeight', size); } }
    hooks.zoomed();
  };
  const behaviour = zoom()
    .filter(fingersOrMouse)
    .scaleExtent([1 / ZOOM_OUT, ZOOM_IN])
    .on('zoom', (event) => {
      const t = event.transform;
      if (!event.sourceEvent) { commit(t); return; }
      touched = true;
      const k = t.k / drawn.k;
      svgEl.style.transform = `translate(${t.x - drawn.x * k}px,${t.y - drawn.y * k}px) scale(${k})`;
    })
    .on('start', (event) => { if (event.sourceEvent) hooks.gesture(true); })
    .on('end', (event) => { commit(event.transform); hooks.gesture(false); });
  behaviour.extent(() => [[0, 0], [W, H]]);
  const sel = select(box).call(behaviour).on('dblclick.zoom', null);
  // The drawing's size, kept up to date without asking for a fresh layout
  // (which, right after a big graph is drawn, would cost as much as drawing it):
  // read by measure() or fit(b, true), and from the box's resize notices (the
  // first comes with the page's first layout).
  let W = 0, H = 0;
  const print = matchMedia('print');
  new ResizeObserver(() => {
    if (print.matches || (W === box.clientWidth && H === box.clientHeight)) return;   // (the paper's size is not the view's)
    W = box.clientWidth; H = box.clientHeight;
    hooks.resize();
  }).observe(box);
  // Printed, the drawing is framed as on screen and scaled to the paper's
  // width (style.css, @media print): the view's box becomes its viewBox.
  const printing = (on) => {
    if (on && W && H) svgEl.setAttribute('viewBox', `0 0 ${W} ${H}`); else svgEl.removeAttribute('viewBox');
  };
  addEventListener('beforeprint', () => printing(true));
  addEventListener('afterprint', () => printing(false));
  print.addEventListener('change', (event) => printing(event.matches));
  return {
    touched: () => touched,
    // Frames the box b = { x, y, width, height } (layout coordinates) in the
    // visible area; measure asks for the drawing's size afresh (which costs
    // a layout of the page) rather than the size last seen.
    fit(b, measure = false) {
      if (measure) { W = box.clientWidth; H = box.clientHeight; }
      if (!b || (!b.width && !b.height)) {
        behaviour.scaleExtent([1 / ZOOM_OUT, ZOOM_IN]);
        sel.call(behaviour.transform, zoomIdentity); touched = false; return;
      }
      const { k, x, y } = fitTransform(b, W, H, MARGIN, MAX_FIT_SCALE);
      behaviour.scaleExtent([k / ZOOM_OUT, Math.max(k, 1) * ZOOM_IN]);
      sel.call(behaviour.transform, zoomIdentity.translate(x, y).scale(k));
      touched = false;
    },
    // Reads the drawing's size afresh: cheap before a big graph's elements
    // are made, so that fit() then frames it for the size it is painted at.
    measure() { W = box.clientWidth; H = box.clientHeight; },
    zoomBy(factor) { sel.call(behaviour.scaleBy, factor); },
    // Pans, at the same scale, so that the point p (layout coordinates) is
    // in the middle when it is outside the visible area, or near its edges.
    reveal(p) {
      const x = drawn.applyX(p.x), y = drawn.applyY(p.y);
      if (x >= MARGIN && y >= MARGIN && x <= W - MARGIN && y <= H - MARGIN) return;
      sel.call(behaviour.translateTo, p.x, p.y);
      touched = true;
    },
    transform: () => drawn,
    size: () => [W, H],
  };
}

// d3-zoom's own filter (no secondary button, no Ctrl but on the wheel), and for touches two fingers at least.
function fingersOrMouse(event) {
  if (event.type.startsWith('touch')) return event.touches.length >= 2;
  return (!event.ctrlKey || event.type === 'wheel') && !event.button;
}

// Dragging vertices. vertexLayer holds the vertices (data-vertex);
// hooks: node(id) gives the layout node of vertex id; grab(node),
// move(node, x, y) and drop(node) are called as the drag goes, and
// lift(node) on the frame after the press, or before the first move if
// that comes first (many moves follow, unlike a key's one; the press has
// put the focus on the vertex by then, and the frame that lifting costs
// comes before the vertex is moved, not after its first move): it gives
// the element the vertex is then in, which the drag listens on too (a
// finger's moves go to the element it touched, and up from it). The pointer is turned into
// layout coordinates with the viewport's screen transform as it was at the
// grab (the zoom holds still while a vertex is dragged): asking the browser
// for it at every move would make it lay the page out each time.
export function makeDrag(vertexLayer, viewport, hooks) {
  const behaviour = drag()
    .container(() => heldFrame(viewport))
    .subject((event) => {
      const g = event.sourceEvent.target.closest?.('[data-vertex]');
      return g ? hooks.node(Number(g.dataset.vertex)) : null;
    })
    .on('start', (event) => {
      let lifted = false, ended = false;
      const lift = () => {
        if (lifted || ended) return;
        lifted = true;
        const apart = hooks.lift(event.subject);
        if (apart) select(apart).call(behaviour);
      };
      hooks.grab(event.subject);
      requestAnimationFrame(lift);
      event.on('drag', (e) => { lift(); hooks.move(e.subject, e.x, e.y); })
        .on('end', (e) => { ended = true; hooks.drop(e.subject); });
    });
  select(vertexLayer).call(behaviour);
}

// An SVG element's frame as it is now, in the shape d3's pointer() reads
// from an element: an SVG point to map, and the screen transform.
function heldFrame(el) {
  const ctm = el.getScreenCTM();
  return { createSVGPoint: () => el.ownerSVGElement.createSVGPoint(), getScreenCTM: () => ctm };
}

// Keys on a focused vertex: Shift with an arrow moves it (and Alt: further;
// plain arrows go from vertex to vertex, roving.js); anywhere in the
// drawing: + and - zoom, 0 fits (hooks.fit).
export function makeKeys(svgEl, zoomer, hooks) {
  const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  svgEl.addEventListener('keydown', (event) => {
    const g = event.target.closest?.('[data-vertex]');
    if (g && steps[event.key] && event.shiftKey) {
      const node = hooks.node(Number(g.dataset.vertex)), d = (event.altKey ? 50 : 10) / zoomer.transform().k;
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
