// The drawing's records, drawn on sheets: the records in the order drawn,
// SHEET of them on each sheet, an <svg> of its own laid over the whole
// drawing (#edges, a foreignObject beneath the drawing's #viewport, holds
// them stacked in order), whose one group follows #viewport's zoom and
// classes. The browser paints each <svg> apart and keeps what it painted of
// one that did not change, so a step that changes a few records paints
// their sheet again and not the other thousands (in one layer of 30,000
// records, a change of one painted them all: about 50 ms). A step only
// changes the records after the point where two views part, so the sheets
// before it are never touched; a sheet none of whose records is drawn now
// is taken out whole and kept with its records, to be put back whole
// (restyling its thousand records then, not removing and adding each).
import { svg } from './dom.js';

export const SHEET = 1000;   // records on a sheet: 30 sheets for 30,000 records

// The sheets of host (#edges), following viewport; none yet.
export function makeSheets(host, viewport) {
  host.replaceChildren();
  const sheets = { host, viewport, list: [] };
  if (!following.has(host)) follow(host, viewport);
  following.set(host, sheets);
  return sheets;
}

// Sheet j, made empty if there is none yet (out of the drawing until shown).
export function sheet(sheets, j) {
  while (sheets.list.length <= j) {
    const g = svg('g');
    const el = svg('svg', { class: 'sheet', 'aria-hidden': 'true' });   // (no image of its own: the listings tell the records)
    el.append(g);
    sheets.list.push({ el, g, paths: [], items: [] });
  }
  return sheets.list[j];
}

// Puts a sheet in the drawing, above the sheets before it, with the zoom as it is now.
export function show(sheets, s) {
  if (s.el.parentNode) return;
  copyView(sheets.viewport, s.g);
  const later = sheets.list.slice(sheets.list.indexOf(s) + 1).find((t) => t.el.parentNode);
  sheets.host.insertBefore(s.el, later ? later.el : null);
}

// Takes a sheet out of the drawing, its records kept on it.
export const hide = (s) => s.el.remove();

// The groups of the sheets shown in host, in order: they hold the records drawn.
export const sheetGroups = (host) => [...host.children].map((el) => el.firstElementChild);

// Each sheet's group takes #viewport's transform and classes (the zoom, and
// directed, far, close, which the records' looks depend on) whenever they
// change; a sheet out of the drawing takes them when it is shown. One
// observer a host, for the sheets it holds now.
const following = new WeakMap();   // host -> its sheets
function follow(host, viewport) {
  new MutationObserver(() => {
    for (const s of following.get(host).list) if (s.el.parentNode) copyView(viewport, s.g);
  }).observe(viewport, { attributes: true, attributeFilter: ['transform', 'class'] });
}

function copyView(viewport, g) {
  for (const name of ['transform', 'class']) {
    const value = viewport.getAttribute(name);
    if (value === null) g.removeAttribute(name); else if (g.getAttribute(name) !== value) g.setAttribute(name, value);
  }
}
