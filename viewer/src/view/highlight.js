// One delegated highlight for the whole page. Hovering or focusing any
// element with data-record="i" (a drawn record, its label, or anything else
// on the page that carries the attribute) marks every element with that
// data-record as "incident" and dims the rest of the drawing; hovering or
// focusing a vertex does the same for its records. Leaving clears it.
// What is highlighted is the page state's selection (model/page-state.js):
// the pointer tells the page, and the page shows what it selected.
// Restyling or repainting every record drawn would cost a big graph a tenth
// of a second, so the drawing dims differently: a veil (#dim) over
// everything drawn, and copies of the marked records (#highlight) and of
// their vertices (#highlight-ends) above the veil, all in an <svg> of their
// own (#above) laid over the drawing. The browser paints each <svg> whole,
// so a highlight paints #above alone and never the drawing beneath: the
// drawn records marked "incident" look as before (only their copies are
// styled as marked), and nothing styles the drawing's class "dimming",
// which says a highlight is shown. #above follows the drawing's zoom, and
// the transform the whole drawing takes while a zoom or pan goes on.
// The pointer on the drawing's background marks a vertex only when it is
// near one on screen (vertexAt), and nothing otherwise.
import { onHover } from './hover.js';

const TARGET = '[data-record],[data-vertex]';

// #above takes #viewport's transform and classes (the zoom, and the look
// the copies share with what they copy: directed, far, close) and the
// drawing's own transform, whenever they change.
function followDrawing(drawing, layer) {
  const viewport = drawing.querySelector('#viewport'), inner = layer.querySelector('#above-viewport');
  const same = (from, to, name) => {
    const value = from.getAttribute(name);
    if (value === null) to.removeAttribute(name); else if (to.getAttribute(name) !== value) to.setAttribute(name, value);
  };
  const follow = () => {
    same(viewport, inner, 'transform');
    same(viewport, inner, 'class');
    layer.style.transform = drawing.style.transform;
  };
  new MutationObserver(follow).observe(viewport, { attributes: true, attributeFilter: ['transform', 'class'] });
  new MutationObserver(follow).observe(drawing, { attributes: true, attributeFilter: ['style'] });
  follow();
}

// A copy of a drawn record or vertex for the layer above the veil: it
// looks the same (drawing.css styles the layer's records as marked) but is
// none: no data-record, data-vertex, mark or focus, so nothing finds it as one.
function copy(el) {
  const c = el.cloneNode(true);
  for (const name of ['data-record', 'data-edge', 'data-vertex', 'tabindex', 'role', 'aria-label']) c.removeAttribute(name);
  c.classList.remove('incident');
  if (el === document.activeElement) c.classList.add('focused');
  return c;
}

// What an element with data-record or data-vertex points at (page-state.js select).
export const targetOf = (el) => (el.dataset.record !== undefined ? { record: el.dataset.record } : { vertex: Number(el.dataset.vertex) });
const points = (el, target) => !!target && (el.dataset.record !== undefined ? el.dataset.record === target.record
  : target.vertex === Number(el.dataset.vertex));

// drawing is the <svg>; recordsOf(vertexId) gives the record numbers
// (strings) of a vertex, endsOf(record number) the ids of the vertices a
// drawn record meets, looksOf(vertexId) the elements that draw a vertex,
// vertexAt(event) the element of the vertex near the pointer, or null, and
// select(target or null) tells the page what the pointer is on; the page
// state's selection comes back as show(selected).
export function makeHighlight(drawing, recordsOf, endsOf, looksOf, vertexAt, select) {
  let current = null, marked = [], paused = false;   // the selection shown, and the elements it marks
  let nearby = false;   // the highlight is of a vertex near the pointer, not under it

  const layer = document.getElementById('above');
  const above = layer.querySelector('#highlight'), ends = layer.querySelector('#highlight-ends');
  followDrawing(drawing, layer);

  function clear() {
    for (const el of marked) el.classList.remove('incident');
    marked = [];
    current = null;
    drawing.classList.remove('dimming');
    layer.classList.remove('veiled');
    above.replaceChildren();
    ends.replaceChildren();
  }

  // Marks every element on the page with the records of the selection.
  function markAll() {
    const ids = current.record !== undefined ? [current.record] : recordsOf(current.vertex);
    // One pass over the page for all of them.
    const selector = [...new Set(ids)].map((id) => `[data-record="${CSS.escape(id)}"]`).join(',');
    marked = ids.length ? [...document.querySelectorAll(selector)] : [];
    for (const other of marked) other.classList.add('incident');
  }

  function show(selected) {
    nearby = false;
    clear();
    if (!selected) return;
    current = selected;
    markAll();
    follow();
    drawing.classList.add('dimming');
    layer.classList.add('veiled');
  }

  // The copies again, after the marked records moved (a vertex dragged) or
  // were drawn again (another step, a listing made again: those made anew
  // are marked too).
  function follow() {
    if (!current) return;
    if (marked.some((m) => !m.isConnected)) markAll();
    const drawn = marked.filter((m) => drawing.contains(m));
    above.replaceChildren(...drawn.map(copy));
    const vertices = new Set(current.vertex !== undefined ? [current.vertex] : []);
    for (const m of drawn) for (const v of endsOf(m.dataset.record)) vertices.add(v);
    ends.replaceChildren(...[...vertices].flatMap(looksOf).map(copy));
  }

  const mark = (el) => select(targetOf(el));
  // While a button is held (dragging a vertex, panning) or the view moves
  // under the pointer (zooming), the highlight stays as it is; a finger
  // leaves as it lifts, so a tap's highlight stays until the next tap (touch.js).
  onHover(document, TARGET, (el) => { if (!paused) mark(el); }, (el, event) => {
    if (!paused && event.pointerType !== 'touch' && points(el, current) && vertexAt(event) !== el) select(null);
  });
  // Over the drawing's background: the vertex near the pointer, or none.
  const move = (event) => {
    if (event.buttons || paused || event.pointerType === 'touch' || event.target.closest?.(TARGET)) return;
    const el = vertexAt(event);
    if (el) { mark(el); nearby = true; } else if (nearby) { nearby = false; select(null); }
  };
  drawing.addEventListener('pointermove', move);
  drawing.addEventListener('pointerleave', () => { if (nearby) { nearby = false; select(null); } });
  return { mark, clear: () => select(null), show, follow, pause(on) { paused = on; } };
}
