// The full text of whatever record or vertex of the drawing is under the
// pointer or has focus, in one floating box (#tip) beside it.
const TARGET = '[data-record],[data-vertex]';

// textOf(el) gives the text for a drawing element, or '' for none.
export function makeTooltip(drawing, tip, textOf) {
  const box = tip.parentElement;
  function show(el, x, y) {
    const text = textOf(el);
    if (!text) { hide(); return; }
    tip.textContent = text;
    tip.hidden = false;
    const area = box.getBoundingClientRect();
    // Keep the box inside the drawing's area, so the page never grows sideways.
    const left = Math.min(x - area.left + 12, area.width - tip.offsetWidth - 4);
    const top = y - area.top + 16 + tip.offsetHeight > area.height ? y - area.top - tip.offsetHeight - 8 : y - area.top + 16;
    tip.style.left = `${Math.max(0, left)}px`;
    tip.style.top = `${Math.max(0, top)}px`;
  }
  function hide() { tip.hidden = true; }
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
    const r = el.getBoundingClientRect();
    show(el, r.right, r.top);
  });
  drawing.addEventListener('focusout', hide);
  return { show, hide };
}
