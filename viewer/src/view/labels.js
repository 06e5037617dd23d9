// The weight labels of the drawing, and the notes at stubs' far ends that
// name their missing vertices (class stub-end). They are placed
// (model/labels.js) for the zoom shown, at a size readable there, leaving
// out those that would meet a vertex or another label, and a <text> element
// is made only for a label that is placed and near the visible part of the
// drawing; none at all where the labels would be too small to read even at
// the largest size they take (labelFont). A note (#labels-note) says how
// many are left out.
// Placing costs O(records) and is done again only when the vertices move or
// the zoom reaches another label size; panning only makes and removes elements.
// The vertex ids follow the zoom here too: written once readable, sized so
// that they stay readable as far out as the weights (model/labels.js idFont).
import { svg, setAttr } from './dom.js';
import { showIds } from './draw.js';
import { f1 } from '../model/curves.js';
import { placeLabels, labelFont, idFont } from '../model/labels.js';

// layer: #labels; copies: the highlight's layer, whose copies of labels take
// the same font size; note: #labels-note; idLayers: the layers that hold the
// vertex ids (#vertices and the highlight's copies of vertices), which take
// their font size (idFont) and hide them (class ids-hidden) as the zoom asks.
export function makeLabels(layer, copies, note, idLayers) {
  const made = new Map();   // record number -> its <text>; a stub's note, 'end' and the number
  let placed = null;        // { parts, moves, font, spots: { weights, ends } } of the last placing

  // parts: drawView's, at its positions at; t: the zoom { x, y, k }; size:
  // [width, height] of the drawing on screen; moving: a vertex being dragged
  // in a big graph, whose records' labels are left out until the drop while
  // the others keep their places (placing them all on every move costs too much).
  function update(parts, at, t, [W, H], moving = null) {
    const font = labelFont(t.k), readable = font !== null;
    if (!readable) placed = null;
    const ids = idFont(t.k);
    if (ids) showIds(parts);   // vertex ids are written only once they can be read, too
    for (const el of idLayers) {
      el.classList.toggle('ids-hidden', !ids);
      if (ids) setAttr(el, 'font-size', String(Math.ceil(ids * 10) / 10));   // (rounded up: never under 8 px)
    }
    const fresh = placed && placed.parts === parts && placed.font === font && (moving !== null || placed.moves === parts.moves);
    if (readable && !fresh) placed = { parts, moves: parts.moves, font, spots: placeLabels(parts.items, at, font) };
    const touches = (d) => d.end === moving || (d.kind === 'pair' && d.b === moving);
    if (readable) for (const el of [layer, copies]) setAttr(el, 'font-size', String(font));
    // Labels near the visible part: it, and half its size around it.
    const x0 = (-W / 2 - t.x) / t.k, x1 = (1.5 * W - t.x) / t.k, y0 = (-H / 2 - t.y) / t.k, y1 = (1.5 * H - t.y) / t.k;
    const wanted = new Set();
    const newest = String(parts.view.records.length);   // the record added at the step shown (records are 1 to step)
    let left = 0;
    // The text for the key (a record number, or 'end' and it), made once, at p.
    const put = (key, item, p, cls, text) => {
      if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) return;
      wanted.add(key);
      let el = made.get(key);
      if (!el) {
        el = svg('text', { class: cls, 'data-record': item.record, 'data-state': item.state }, text);
        if (p.anchor) el.setAttribute('text-anchor', p.anchor);
        if (item.record === newest) el.classList.add('newest');
        made.set(key, el);
        layer.appendChild(el);
      }
      setAttr(el, 'x', String(f1(p.x))); setAttr(el, 'y', String(f1(p.y)));
      if (p.anchor) setAttr(el, 'text-anchor', p.anchor);
    };
    parts.items.forEach((item, k) => {
      const p = placed?.spots.weights[k], end = placed?.spots.ends[k];
      if (!p) left++;
      if (moving !== null && touches(parts.drawn[k])) return;
      if (p) put(item.record, item, p, 'weight', item.weight);
      if (end) put(`end${item.record}`, item, end, 'stub-end', item.end);
    });
    for (const [record, el] of made) if (!wanted.has(record)) { el.remove(); made.delete(record); }
    note.hidden = left === 0;
    const says = !left ? '' : readable
      ? `${left} of ${parts.items.length} weights are left out where they would overlap: zoom in to see them.`
      : 'The weights are too small to read at this zoom: zoom in to see them.';
    if (note.textContent !== says) note.textContent = says;   // (the same text set again is laid out again)
  }
  function clear() { made.clear(); placed = null; layer.replaceChildren(); note.hidden = true; }
  return { update, clear };
}
