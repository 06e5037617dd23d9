// The memory view's arrows lit with what is pointed at. Hovering or
// focusing anything with data-record or data-vertex (anywhere on the page)
// or a head of this view lights its part of the view: for a record, the
// arrows leaving its boxes and the heads (and head pointers) that point at
// it; for a vertex or a head, its chain; for allEdges, every nextAll arrow.
// The boxes of a record are lit by the page's highlight (highlight.js),
// which marks every element with its data-record.
import { onHover } from './hover.js';

const TARGET = '[data-record],[data-vertex],#memory .head';

// The elements of view that light up with target.
function litBy(target, view) {
  const chain = target.classList.contains('head') ? target.dataset.chain : target.dataset.vertex;
  if (chain !== undefined) return view.querySelectorAll(`[data-chain~="${CSS.escape(chain)}"]`);
  const i = CSS.escape(target.dataset.record), i2 = CSS.escape(`${target.dataset.record}'`);
  return view.querySelectorAll(`[data-from="${i}"], [data-from="${i2}"], [data-to="${i}"], [data-to="${i2}"]`);
}

// Lights view's arrows from now on; returns clear(), which puts them out.
export function wireLight(view) {
  let current = null, lit = [];
  const clear = () => { for (const e of lit) e.classList.remove('incident'); lit = []; current = null; };
  onHover(document, TARGET, (target) => {
    if (target === current) return;
    clear();
    current = target;
    lit = [...litBy(target, view)];
    for (const e of lit) e.classList.add('incident');
  }, (target) => { if (target === current) clear(); });
  return clear;
}
