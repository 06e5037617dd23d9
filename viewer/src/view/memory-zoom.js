// The memory view's zoom and pan, on d3-zoom: drag, Ctrl + wheel or a
// pinch, and the buttons beside the view; one finger and the plain wheel
// scroll the page as elsewhere. Fit frames the whole picture; reveal pans
// as little as it takes to bring some boxes into view. The heads (adj[k],
// allEdges) follow the zoom and the vertical pan, but stay at the view's
// left edge while their column of rows is under it (model/memory-layout.js
// headShift), so a row panned sideways still says whose chain it is.
import { select } from 'd3-selection';
import { zoom, zoomIdentity, zoomTransform } from 'd3-zoom';
import { H, headShift } from '../model/memory-layout.js';
import { fitTransform, revealTransform } from '../model/frame.js';

export const MARGIN = 8;      // around the picture when it is framed (px)
export const MAX_FIT = 1.25;  // Fit never blows a small picture up more than this
const MAX_ZOOM = 3;
const FONT = 11;              // the view's font size (px), as style.css sets it
const READABLE = 5;           // text smaller than this on screen (px) is left out, which also spares its layout

// view: the <svg>; picture: the group that takes the zoom; columns(): the
// heads' groups, one per span of placed(), the layout shown (or null).
// touched() says whether the user has zoomed or panned since the last fit.
export function makeMemoryZoom(view, picture, columns, placed) {
  let W = 0, Hv = 0;     // the view's size, measured when it is framed
  let touched = false;

  const place = (t) => {
    picture.setAttribute('transform', t.toString());
    const spans = placed()?.spans || [];
    columns().forEach((g, c) => {
      const dx = spans[c] ? headShift(t, spans[c]) : 0;
      g.setAttribute('transform', `translate(${t.x + dx},${t.y}) scale(${t.k})`);
      g.classList.toggle('held', dx > 0);
    });
    view.classList.toggle('far', t.k * FONT < READABLE);
  };
  const behaviour = zoom()
    .filter((event) => {
      if (event.type === 'wheel') return event.ctrlKey || event.metaKey;
      if (event.type.startsWith('touch')) return event.touches.length >= 2;
      return !event.button && !event.ctrlKey;
    })
    .wheelDelta((event) => -event.deltaY * (event.deltaMode === 1 ? 0.05 : event.deltaMode ? 1 : 0.002) * 3)
    .extent(() => [[0, 0], [W, Hv]])
    .on('zoom', (event) => {
      place(event.transform);
      if (event.sourceEvent) touched = true;
    });
  const sel = select(view).call(behaviour).on('dblclick.zoom', null);
  const put = (t) => sel.call(behaviour.transform, zoomIdentity.translate(t.x, t.y).scale(t.k));
  const measure = () => { W = view.clientWidth; Hv = view.clientHeight; };

  return {
    // measured: the view's size is as measure() last found it (read before
    // the view's elements changed, it costs no layout of them).
    fit(measured = false) {
      const shown = placed();
      if (!shown) return;
      if (!measured) measure();
      const t = fitTransform({ x: 0, y: 0, width: shown.width, height: shown.height }, W, Hv, MARGIN, MAX_FIT);
      behaviour.scaleExtent([Math.min(t.k, 1) / 2, MAX_ZOOM]);
      put(t);
      touched = false;
    },
    // Pans, at the scale the user chose, so that boxes are in view: all of
    // them when they fit, else the first.
    reveal(boxes) {
      const now = zoomTransform(view);
      const around = (bs) => {
        const x0 = Math.min(...bs.map((b) => b.x)), y0 = Math.min(...bs.map((b) => b.y));
        return { x: x0, y: y0, width: Math.max(...bs.map((b) => b.x + b.w)) - x0, height: Math.max(...bs.map((b) => b.y + H)) - y0 };
      };
      let b = around(boxes);
      if (now.k * b.width > W - 2 * MARGIN || now.k * b.height > Hv - 2 * MARGIN) b = around(boxes.slice(0, 1));
      const t = revealTransform(now, b, W, Hv, MARGIN);
      if (t !== now) put(t);
    },
    zoomBy(k) { sel.call(behaviour.scaleBy, k); touched = true; },
    // The heads placed again for the zoom shown (after they are made anew).
    again() { place(zoomTransform(view)); },
    // Whether the view's box has another size than when last measured.
    resized: () => W !== view.clientWidth || Hv !== view.clientHeight,
    measure,
    touched: () => touched,
  };
}
