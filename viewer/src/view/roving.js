// Keyboard focus inside the drawing and the listings, so that each is one
// Tab stop however many vertices or records it holds: the container is in
// the Tab order, its items are not (tabindex -1, set when first focused),
// and the arrow keys move the focus from item to item inside it.
import { nearestToward } from '../model/nearest.js';

const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
const plain = (ev) => !(ev.shiftKey || ev.altKey || ev.ctrlKey || ev.metaKey);

function focusItem(el) {
  if (!el) return;
  if (el.getAttribute('tabindex') === null) el.setAttribute('tabindex', '-1');
  el.focus({ preventScroll: true });
  el.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
}

// The drawing: arrow keys go to the nearest vertex that way (from the <svg>
// itself, to the vertex last visited, or vertex 0), Home and End to the
// first and last vertex. at() gives the vertices' positions, indexed by
// vertex (null while nothing is drawn); reveal(p) brings the position p of
// the vertex gone to into view. Shift with an arrow is left to moving the
// vertex (interact.js).
export function makeVertexFocus(svgEl, at, reveal) {
  let last = 0;
  const vertex = (v) => svgEl.querySelector(`[data-vertex="${v}"]`);
  svgEl.addEventListener('focusin', (ev) => {
    const g = ev.target.closest?.('[data-vertex]');
    if (g) last = Number(g.dataset.vertex);
  });
  svgEl.addEventListener('keydown', (ev) => {
    const points = at();
    if (!points?.length || !plain(ev)) return;
    const g = ev.target.closest?.('[data-vertex]');
    let to;
    if (ev.key === 'Home') to = 0;
    else if (ev.key === 'End') to = points.length - 1;
    else if (!ARROWS[ev.key]) return;
    else if (!g) to = last < points.length ? last : 0;
    else to = nearestToward(points, Number(g.dataset.vertex), ...ARROWS[ev.key]);
    ev.preventDefault();
    if (to < 0) return;
    reveal(points[to]);
    focusItem(vertex(to));
  });
}

// A listing: Down and Up go to the next and the previous entry (in reading
// order), Home and End to the first and the last. Left and Right are left
// to the step control, so a reader can step while in a listing; when a step
// redraws the listing, the focus goes to the same record's new entry (or to
// the listing, if the record is gone). The focused entry is shown and
// described by note (entry-note.js).
export function makeEntryFocus(listing, note) {
  const entries = () => listing.querySelectorAll('.entry');
  let focused = null;   // the entry with the focus, or null
  new MutationObserver(() => {
    if (!focused || focused.isConnected) return;
    const same = [...entries()].find((e) => e.dataset.record === focused.dataset.record &&
                                            ('second' in e.dataset) === ('second' in focused.dataset));
    focused = null;
    if (document.activeElement === document.body || !document.activeElement) {
      if (same) focusItem(same); else listing.focus({ preventScroll: true });
    }
  }).observe(listing, { childList: true, subtree: true });
  document.addEventListener('pointerdown', () => { focused = null; }, true);   // the user went elsewhere
  listing.addEventListener('keydown', (ev) => {
    const keys = { ArrowDown: 1, ArrowUp: -1, Home: 'first', End: 'last' };
    if (!(ev.key in keys) || !plain(ev)) return;
    const all = [...entries()];
    if (!all.length) return;
    const at = all.indexOf(ev.target), by = keys[ev.key];
    let to;
    if (by === 'first') to = 0;
    else if (by === 'last') to = all.length - 1;
    else if (at < 0) to = by > 0 ? 0 : all.length - 1;
    else to = Math.max(0, Math.min(all.length - 1, at + by));
    ev.preventDefault();
    focusItem(all[to]);
  });
  listing.addEventListener('focusin', (ev) => {
    const entry = ev.target.closest?.('.entry');
    focused = entry;
    if (entry) note.show(entry);
  });
  listing.addEventListener('focusout', (ev) => {
    if (!ev.target.closest?.('.entry')) return;
    if (ev.relatedTarget) focused = null;   // not when the entry is taken out of the page
    note.hide();
  });
}
