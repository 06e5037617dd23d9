// One delegated highlight for the whole page. Hovering or focusing any
// element with data-record="i" (a drawn record, its label, or anything else
// on the page that carries the attribute) marks every element with that
// data-record as "incident" and dims the rest of the drawing; hovering or
// focusing a vertex does the same for its records. Leaving clears it.
// Restyling or repainting every record drawn would cost a big graph a tenth
// of a second, so the drawing dims differently: one class on it (.dimming)
// shows a veil (#dim) over everything drawn, and copies of the marked
// records (#highlight) and of their vertices (#highlight-ends) go above the
// veil. The veil and the copies are a layer of their own in the browser
// (style.css), so a highlight costs its own few elements; the drawn records
// marked "incident" look as before (only their copies are styled as marked).
// The pointer on the drawing's background marks a vertex only when it is
// near one on screen (vertexAt), and nothing otherwise.
const TARGET = '[data-record],[data-vertex]';

// drawing is the <svg>; recordsOf(vertexId) gives the record numbers
// (strings) of a vertex, endsOf(record number) the ids of the vertices a
// drawn record meets, looksOf(vertexId) the elements that draw a vertex,
// and vertexAt(event) the element of the vertex near the pointer, or null.
export function makeHighlight(drawing, recordsOf, endsOf, looksOf, vertexAt = () => null) {
  let current = null, marked = [], paused = false;
  let nearby = false;   // the highlight is of a vertex near the pointer, not under it

  const above = drawing.querySelector('#highlight'), ends = drawing.querySelector('#highlight-ends');

  function clear() {
    for (const el of marked) el.classList.remove('incident');
    marked = [];
    current = null;
    drawing.classList.remove('dimming');
    above.replaceChildren();
    ends.replaceChildren();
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

  function mark(el) {
    if (el === current) return;
    nearby = false;
    clear();
    current = el;
    const ids = el.dataset.record !== undefined ? [el.dataset.record] : recordsOf(Number(el.dataset.vertex));
    if (ids.length) {
      // One pass over the page for all of them.
      const selector = [...new Set(ids)].map((id) => `[data-record="${CSS.escape(id)}"]`).join(',');
      marked = [...document.querySelectorAll(selector)];
      for (const other of marked) other.classList.add('incident');
    }
    follow();
    drawing.classList.add('dimming');
  }

  // The copies again, after the marked records moved (a vertex dragged) or
  // some are no longer drawn (another step); gone with the element
  // highlighted, the highlight goes.
  function follow() {
    if (current && !current.isConnected) { clear(); return; }
    const drawn = marked.filter((m) => drawing.contains(m));
    above.replaceChildren(...drawn.map(copy));
    const vertices = new Set(current?.dataset.vertex !== undefined ? [Number(current.dataset.vertex)] : []);
    for (const m of drawn) for (const v of endsOf(m.dataset.record)) vertices.add(v);
    ends.replaceChildren(...[...vertices].flatMap(looksOf).map(copy));
  }

  // While a button is held (dragging a vertex, panning) or the view moves
  // under the pointer (zooming), the highlight stays as it is.
  const enter = (event) => {
    const el = event.target.closest?.(TARGET);
    if (el && !event.buttons && !paused) mark(el);
  };
  const leave = (event) => {
    // (A finger leaves as it lifts: a tap's highlight stays until the next tap, touch.js.)
    if (event.buttons || paused || event.pointerType === 'touch') return;
    const el = event.target.closest?.(TARGET), next = event.relatedTarget?.closest?.(TARGET);
    if (el && el === current && next !== el && vertexAt(event) !== el) clear();
  };
  // Over the drawing's background: the vertex near the pointer, or none.
  const move = (event) => {
    if (event.buttons || paused || event.pointerType === 'touch' || event.target.closest?.(TARGET)) return;
    const el = vertexAt(event);
    if (el) { mark(el); nearby = true; } else if (nearby) { nearby = false; clear(); }
  };
  document.addEventListener('pointerover', enter);
  document.addEventListener('pointerout', leave);
  drawing.addEventListener('pointermove', move);
  drawing.addEventListener('pointerleave', () => { if (nearby) { nearby = false; clear(); } });
  document.addEventListener('focusin', enter);
  document.addEventListener('focusout', leave);
  return { mark, clear, follow, pause(on) { paused = on; } };
}
