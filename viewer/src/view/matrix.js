// The adjacency matrix panel (table#matrix in #matrix-box): a row and a
// column per vertex, the cell (a, b) the weights of the records on a's
// list whose other end is b (model/matrix.js). A cell of one record
// carries its data-record, so hovering it highlights the record
// everywhere (highlight.js); a cell of more has a span per record.
//
// Only the rows and columns in view are made: the box scrolls over a space
// as big as the whole matrix, and the table, placed where the view is,
// holds those rows and columns (a few dozen of each) with the ids as
// headers pinned to its top and left. So a graph of thousands of vertices
// costs the cells on screen, made again when a scroll reaches new ones.
// The cells take the marks of a run (algorithm-marks.js) as they are made.
import { matrixOf, cellOf, cellText } from '../model/matrix.js';
import { recordText } from '../model/records.js';
import { html } from './dom.js';
import { fontWidth } from './text-width.js';

const ROW = 24;          // a row's height (px), as style.css sets it
const PAD = 12;          // a cell's padding and border, left and right together (px)
const MAX_CHARS = 14;    // longer cell texts are cut, whole in the cell's title
const SPARE = 1;         // rows and columns made beyond those in view, each side
const FONT = '12px monospace';   // the table's, as style.css sets it

export function makeMatrix(box, space, table, note) {
  let m = null, store = null, charWidth = 0, cellWidth = 0, headWidth = 0;
  let made = null;      // { r0, r1, c0, c1 } of the cells in the table
  let marks = null;     // { tree, considered, current, visit(v) } of the run shown, or null
  let pending = 0;
  const view = { top: 0, left: 0, width: 0, height: 0 };   // the box's scroll and inner size (px)

  // A digit's width in the table's font, on a canvas: measured in the
  // page, it would lay the whole page out at once.
  const measure = () => {
    if (!charWidth) charWidth = fontWidth('0'.repeat(20), FONT) / 20 || 7.2;
  };

  // The records of a cell, as its content: the text of one record, or a span per record.
  function fill(td, records) {
    if (!records.length) return;
    const text = cellText(records);
    if (records.length === 1) {
      td.dataset.record = records[0].i;
      td.textContent = text.length > MAX_CHARS ? `${text.slice(0, MAX_CHARS - 1)}\u2026` : text;
    } else {
      records.forEach((r, k) => { if (k) td.append(','); td.append(html('span', { 'data-record': String(r.i) }, r.w)); });
    }
    td.title = records.map(recordText).join(' ');
  }

  function markCell(td, a, b, records) {
    if (!marks) return;
    if (records.some((r) => marks.tree.has(r.i))) td.dataset.tree = '';
    if (records.some((r) => marks.cycle.has(r.i))) td.dataset.cycle = '';
    const c = marks.considered;
    if (c && c.from === a && c.to === b) td.dataset.considered = '';
  }
  const markHead = (th, v) => {
    if (!marks) return;
    if (marks.current === v) th.dataset.current = '';
    if (marks.visited?.(v)) th.dataset.visit = '';
  };

  // Makes the table for the rows and columns in view (if they changed, or always when forced).
  function draw(force = false) {
    pending = 0;
    if (!m) return;
    const n = m.count;
    // (the scroll as the browser will clamp it to a space that shrank)
    const top = Math.max(0, Math.min(view.top, (n + 1) * ROW - view.height));
    const left = Math.max(0, Math.min(view.left, headWidth + n * cellWidth - view.width));
    const r0 = Math.max(0, Math.floor(top / ROW) - 1 - SPARE), r1 = Math.min(n, Math.ceil((top + view.height) / ROW) + SPARE);
    const c0 = Math.max(0, Math.floor((left - headWidth) / cellWidth) - SPARE);
    const c1 = Math.min(n, Math.ceil((left + view.width - headWidth) / cellWidth) + SPARE);
    if (!force && made && made.r0 === r0 && made.r1 === r1 && made.c0 === c0 && made.c1 === c1) return;
    made = { r0, r1, c0, c1 };
    const head = html('tr'), corner = html('th', { class: 'corner', scope: 'col', title: 'row: the list of; column: the other end' }, 'a\\b');
    head.append(corner);
    for (let b = c0; b < c1; b++) {
      const th = html('th', { scope: 'col', 'data-col': String(b) }, String(b));
      markHead(th, b);
      head.append(th);
    }
    const rows = [];
    for (let a = r0; a < r1; a++) {
      const tr = html('tr'), th = html('th', { scope: 'row', 'data-row': String(a) }, String(a));
      markHead(th, a);
      tr.append(th);
      for (let b = c0; b < c1; b++) {
        const td = html('td', { 'data-from': String(a), 'data-to': String(b) }), records = cellOf(m, a, b);
        fill(td, records);
        markCell(td, a, b, records);
        tr.append(td);
      }
      rows.push(tr);
    }
    const cols = html('colgroup');
    cols.append(html('col', { class: 'head' }), ...Array.from({ length: c1 - c0 }, () => html('col')));
    table.replaceChildren(cols, html('thead'), html('tbody'));
    table.tHead.append(head);
    table.tBodies[0].append(...rows);
    for (const [k, col] of [...cols.children].entries()) col.style.width = `${k ? cellWidth : headWidth}px`;
    table.style.width = `${headWidth + (c1 - c0) * cellWidth}px`;   // (a fixed layout needs the table's width)
    table.style.top = `${r0 * ROW}px`;
    table.style.left = `${c0 * cellWidth}px`;
  }

  // The cells in the table whose records differ in the matrix was (a
  // step, a record typed: a cell or two), made again; the rest stay.
  function redrawChanged(was) {
    const rows = table.tBodies[0]?.rows;
    if (!rows) { draw(true); return; }
    for (let a = made.r0; a < made.r1; a++) {
      const now = m.row(a), before = was.row(a);
      if (now.size === 0 && before.size === 0) continue;
      for (const b of new Set([...now.keys(), ...before.keys()])) {
        if (b < made.c0 || b >= made.c1 || sameRecords(cellOf(m, a, b), cellOf(was, a, b))) continue;
        const td = html('td', { 'data-from': String(a), 'data-to': String(b) }), records = cellOf(m, a, b);
        fill(td, records);
        markCell(td, a, b, records);
        rows[a - made.r0].cells[b - made.c0 + 1].replaceWith(td);
      }
    }
    updateNote();
  }
  const sameRecords = (x, y) => x.length === y.length && x.every((r, k) => r === y[k]);

  // What of the space is in view, as the box's scrolls and resizes report
  // it: read from the box at each draw, it would lay the page out first.
  box.addEventListener('scroll', () => {
    view.top = box.scrollTop; view.left = box.scrollLeft;
    if (!pending) pending = requestAnimationFrame(() => draw());
  }, { passive: true });
  new ResizeObserver(([entry]) => {
    view.width = entry.contentRect.width; view.height = entry.contentRect.height;
    draw();
  }).observe(box);
  // The arrow keys scroll by a cell (and are not taken for stepping, which they do elsewhere on the page).
  box.addEventListener('keydown', (ev) => {
    const by = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }[ev.key];
    if (!by || ev.altKey || ev.ctrlKey || ev.metaKey) return;
    ev.preventDefault();
    box.scrollBy(by[0] * cellWidth, by[1] * ROW);
  });

  return {
    // Shows the matrix of store (null: none).
    render(now) {
      store = now;
      box.hidden = note.hidden = !store;
      box.previousElementSibling.hidden = !store;   // its heading
      if (!store) { m = null; table.replaceChildren(); return; }
      measure();
      const was = m;
      m = matrixOf(store);
      const n = m.count, head = headWidth, cell = cellWidth;
      headWidth = Math.ceil(String(Math.max(0, n - 1)).length * charWidth + PAD + 4);
      cellWidth = Math.ceil(Math.min(m.widest, MAX_CHARS) * charWidth + PAD);
      // Another step of a matrix of the same size and cell width: only the cells that changed are made again.
      if (was && was.count === n && head === headWidth && cell === cellWidth && made) { redrawChanged(was); return; }
      space.style.width = `${headWidth + n * cellWidth}px`;
      space.style.height = `${(n + 1) * ROW}px`;
      updateNote();
      draw(true);
    },
    // The marks of a run's step (null: none), on the cells shown and those made later.
    mark(now) { marks = now; draw(true); },
  };

  // The note under the matrix: how to read it, and the records it has no column for.
  function updateNote() {
    const n = m.count, outside = m.outside.length;
    note.textContent = `Row a, column b: the weights of the records on a\u2019s list whose other end is b, in list order` +
      (store.directed ? '.' : '; a record on one list only shows on that side.') +
      (outside ? ` ${outside} record${outside === 1 ? '' : 's'} on the lists lead${outside === 1 ? 's' : ''} to no vertex and ` +
                 `${outside === 1 ? 'has' : 'have'} no column: ${m.outside.slice(0, 6).map((o) => recordText(o.record)).join(' ')}` +
                 `${outside > 6 ? ' \u2026' : ''}.` : '') +
      (n > 30 ? ` Scroll it (or use the arrow keys in it) to see all ${n} rows and columns.` : '');
  }
}
