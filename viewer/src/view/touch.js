// Taps on a touch screen, which has no hover: a tap on a vertex or record
// (in the drawing, a listing or the memory view) highlights it and shows its
// text, as hovering does with a mouse; a tap anywhere else clears both.
// The browser tells a tap from a drag or a scroll: only a tap ends in a
// click, and that click comes after the focus has moved, so what it shows
// stays.
const TARGET = '[data-record],[data-vertex]';

// hooks: mark(el) and clear() the highlight; show(el, x, y) the text of el
// at the point tapped, and hide() it; vertexAt(ev), the vertex near the
// point tapped in the drawing (a finger is wider than a small circle), or null.
export function wireTaps(hooks) {
  document.addEventListener('click', (ev) => {
    if (ev.pointerType !== 'touch' && ev.pointerType !== 'pen') return;
    const el = ev.target.closest?.(TARGET) || hooks.vertexAt?.(ev);
    if (el) { hooks.mark(el); hooks.show(el, ev.clientX, ev.clientY); }
    else { hooks.clear(); hooks.hide(); }
  });
}
