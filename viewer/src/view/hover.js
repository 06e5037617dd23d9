// Hovering and focusing, as one: enter(el, event) when the pointer comes
// over an element matching selector, or the focus goes into one, and
// leave(el, event) when it goes from that element to something outside it
// (not from a record's path to a part of the same record). Nothing happens
// while a button is held: a drag or a pan passes over things without
// pointing at them. Both the page's highlight (highlight.js) and the memory
// view's lit arrows (memory-light.js) are told through this.
export function onHover(root, selector, enter, leave) {
  const over = (event) => {
    const el = event.target.closest?.(selector);
    if (el && !event.buttons) enter(el, event);
  };
  const out = (event) => {
    const el = event.target.closest?.(selector);
    if (el && !event.buttons && event.relatedTarget?.closest?.(selector) !== el) leave(el, event);
  };
  root.addEventListener('pointerover', over);
  root.addEventListener('pointerout', out);
  root.addEventListener('focusin', over);
  root.addEventListener('focusout', out);
}
