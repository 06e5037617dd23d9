// The weight labels of the drawing. They are placed (model/labels.js) for
// the zoom shown, leaving out those that would meet a vertex or another
// label, and a <text> element is made only for a label that is placed and
// near the visible part of the drawing; none at all while the labels would
// be too small to read. A note (#labels-note) says when labels are left out.
// Placing costs O(records) and is done again only when the vertices move or
// the zoom reaches another label size; panning only makes and removes elements.
// The vertex ids follow the zoom here too: written once readable, sized so
// that they stay readable further out than the weights (model/labels.js idFont).
import { svg } from './dom.js';
import { set, showIds } from './draw.js';
import { f1 } from '../model/curves.js';
import { placeLabels, labelFont, idFont } from '../model/labels.js';
import { LABEL_GAP } from '../model/drawn.js';

const READABLE = 8;   // screen px below which no label is drawn

// layer: #labels; copies: the highlight's layer, whose copies of labels take
// the same font size; note: #labels-note; idLayers: the layers that hold the
// vertex ids (#vertices and the highlight's copies of vertices), which take
// their font size (idFont) and hide them (class ids-hidden) as the zoom asks.
export function makeLabels(layer, copies, note, idLayers) {
  const made = new Map();   // record number -> its <text>
  let placed = null;        // { parts, moves, font, spots } of the last placing

  // parts: drawView's, at its positions at; t: the zoom { x, y, k }; size:
  // [width, height] of the drawing on screen; moving: a vertex being dragged
  // in a big graph, whose records' labels are left out until the drop while
  // the others keep their places (placing them all on every move costs too much).
  function update(parts, at, t, [W, H], moving = null) {
    const font = labelFont(t.k), readable = font * t.k >= READABLE;
    if (!readable) placed = null;
    const ids = idFont(t.k);
    if (ids) showIds(parts);   // vertex ids are written only once they can be read, too
    for (const el of idLayers) {
      el.classList.toggle('ids-hidden', !ids);
      if (ids) set(el, 'font-size', String(Math.ceil(ids * 10) / 10));   // (rounded up: never under 8 px)
    }
    const fresh = placed && placed.parts === parts && placed.font === font && (moving !== null || placed.moves === parts.moves);
    if (readable && !fresh) placed = { parts, moves: parts.moves, font, spots: placeLabels(parts.items, at, font) };
    const touches = (d) => d.end === moving || (d.kind === 'pair' && d.b === moving);
    for (const el of [layer, copies]) set(el, 'font-size', String(font));
    // Labels near the visible part: it, and half its size around it.
    const x0 = (-W / 2 - t.x) / t.k, x1 = (1.5 * W - t.x) / t.k, y0 = (-H / 2 - t.y) / t.k, y1 = (1.5 * H - t.y) / t.k;
    const wanted = new Set();
    const newest = String(parts.view.records.length);   // the record added at the step shown (records are 1 to step)
    let left = 0;
    parts.items.forEach((item, k) => {
      const p = placed?.spots[k];
      if (!p) { left++; return; }
      if (moving !== null && touches(parts.drawn[k])) return;
      if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) return;
      wanted.add(item.record);
      let el = made.get(item.record);
      if (!el) {
        el = svg('text', { class: 'weight', 'data-record': item.record, 'data-state': item.state }, item.weight);
        if (item.missing) el.append(LABEL_GAP, svg('tspan', { class: 'missing' }, item.missing));
        if (item.record === newest) el.classList.add('newest');
        made.set(item.record, el);
        layer.appendChild(el);
      }
      set(el, 'x', String(f1(p.x))); set(el, 'y', String(f1(p.y)));
    });
    for (const [record, el] of made) if (!wanted.has(record)) { el.remove(); made.delete(record); }
    note.hidden = left === 0;
    note.textContent = !left ? '' : readable
      ? `${left} of ${parts.items.length} weights are left out where they would overlap: zoom in to see them.`
      : 'The weights are too small to read at this zoom: zoom in to see them.';
  }
  function clear() { made.clear(); placed = null; layer.replaceChildren(); note.hidden = true; }
  return { update, clear };
}
