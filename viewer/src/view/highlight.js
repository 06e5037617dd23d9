// One delegated highlight for the whole page. Hovering or focusing any
// element with data-record="i" (a drawn record, its label, or anything else
// on the page that carries the attribute) marks every element with that
// data-record as "incident" and dims the other records of the drawing;
// hovering or focusing a vertex does the same for its records. Leaving clears it.
const TARGET = '[data-record],[data-vertex]';

// recordsOf(vertexId) gives the record numbers (strings) of a vertex; drawing is the <svg>.
export function makeHighlight(drawing, recordsOf) {
  let current = null, marked = [], paused = false;

  function clear() {
    for (const el of marked) el.classList.remove('incident', 'dimmed');
    marked = [];
    current = null;
  }

  function mark(el) {
    if (el === current) return;
    clear();
    current = el;
    const ids = new Set(el.dataset.record !== undefined ? [el.dataset.record] : recordsOf(Number(el.dataset.vertex)));
    for (const id of ids) {
      for (const other of document.querySelectorAll(`[data-record="${CSS.escape(id)}"]`)) {
        other.classList.add('incident');
        marked.push(other);
      }
    }
    for (const other of drawing.querySelectorAll('[data-record]')) {
      if (ids.has(other.dataset.record)) continue;
      other.classList.add('dimmed');
      marked.push(other);
    }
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
    if (el && el === current && next !== el) clear();
  };
  document.addEventListener('pointerover', enter);
  document.addEventListener('pointerout', leave);
  document.addEventListener('focusin', enter);
  document.addEventListener('focusout', leave);
  return { mark, clear, pause(on) { paused = on; } };
}
