// The memory view is one Tab stop: the <svg> is in the Tab order, its
// boxes are not (tabindex -1, set when first focused), and the keys move
// the focus from box to box as its rows read (model/memory-moves.js). From
// the view itself an arrow goes to the newest record's box. A focused box
// is highlighted as hovering does (highlight.js and memory-light.js follow
// the focus) and brought into view; Escape goes back to the view, and Tab
// leaves it.
import { boxToward } from '../model/memory-moves.js';

const KEYS = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End']);
const plain = (ev) => !(ev.shiftKey || ev.altKey || ev.ctrlKey || ev.metaKey);

// view: the <svg>; boxes() the laid-out boxes shown ({ key, x, y, w }),
// newest() the key of the newest record's box (or null), reveal(box) pans
// to it.
export function wireMemoryKeys(view, boxes, newest, reveal) {
  const elementOf = (key) => view.querySelector(`[data-box][data-key="${CSS.escape(key)}"]`);
  const go = (box) => {
    const target = box && elementOf(box.key);
    if (!target) return;
    if (target.getAttribute('tabindex') === null) target.setAttribute('tabindex', '-1');
    reveal(box);
    target.focus({ preventScroll: true });
  };
  view.addEventListener('keydown', (ev) => {
    if (ev.key === 'Escape' && ev.target !== view) { ev.preventDefault(); view.focus({ preventScroll: true }); return; }
    if (!KEYS.has(ev.key) || !plain(ev)) return;
    const shown = boxes();
    if (!shown.length) return;
    ev.preventDefault();
    const from = shown.findIndex((b) => b.key === ev.target.dataset?.key);
    if (from < 0) go(shown.find((b) => b.key === newest()) || shown[0]);
    else go(shown[boxToward(shown, from, ev.key)]);
  });
}
