// The full text of whatever record or vertex of the drawing is under the
// pointer or has focus, in one floating box (#tip) beside it.
// The box is placed on the next animation frame, once the highlight's class
// changes are in: measuring it at once would make the browser lay out the
// page an extra time for every hover.
const TARGET = '[data-record],[data-vertex]';

// textOf(el) gives the text for a drawing element, or '' for none.
export function makeTooltip(drawing, tip, textOf) {
  const box = tip.parentElement;
  let shown = null, at = null, frame = 0;
  function place() {
    frame = 0;
    if (!at) return;
    const area = box.getBoundingClientRect();
    // Keep the box inside the drawing's area, so the page never grows sideways.
    const { x, y } = at;
    const left = Math.min(x - area.left + 12, area.width - tip.offsetWidth - 4);
    const top = y - area.top + 16 + tip.offsetHeight > area.height ? y - area.top - tip.offsetHeight - 8 : y - area.top + 16;
    tip.style.left = `${Math.max(0, left)}px`;
    tip.style.top = `${Math.max(0, top)}px`;
  }
  function show(el, x, y) {
    if (el !== shown) {
      const text = textOf(el);
      if (!text) { hide(); return; }
      shown = el;
      tip.textContent = text;
      tip.hidden = false;
    }
    at = { x, y };
    if (!frame) frame = requestAnimationFrame(place);
  }
  function hide() { tip.hidden = true; shown = at = null; }
  drawing.addEventListener('pointerover', (event) => {
    const el = event.target.closest(TARGET);
    if (el) show(el, event.clientX, event.clientY); else hide();
  });
  drawing.addEventListener('pointermove', (event) => {
    const el = event.target.closest(TARGET);
    if (el && !tip.hidden) show(el, event.clientX, event.clientY);
  });
  drawing.addEventListener('pointerleave', (event) => { if (event.pointerType !== 'touch') hide(); });
  drawing.addEventListener('focusin', (event) => {
    const el = event.target.closest(TARGET);
    if (!el) return;
    shown = null;
    requestAnimationFrame(() => {
      if (document.activeElement !== el) return;
      const r = el.getBoundingClientRect();
      show(el, r.right, r.top);
    });
  });
  drawing.addEventListener('focusout', hide);
  return { show, hide };
}
