// The console's output pane (#console-output): a window onto a
// ConsoleBuffer (model/console-buffer.js). Only the rows in view are
// elements; a spacer gives the pane the height of all the rows, so its
// scroll bar is the whole output's. Lines wrap at the pane's width, as in
// a terminal, where model/console-rows.js breaks them (tabs, wide and
// combining characters counted as drawn): each row in view is an element
// of its own that does not wrap, in the element of its line, so a line of
// megabytes costs the browser only the few rows of it in view, and the
// rows counted are the rows drawn. Beyond MAX_HEIGHT pixels (browsers cap
// an element's height) the scroll position picks the row in proportion.
// Typed text is a span.typed; a link the program printed is an <a> to this
// page with its query (one on each row of it), made with textContent. The
// pane stays at the end as the output grows, unless it was scrolled up;
// typing scrolls it back there. The input line (field) sits where a
// terminal's cursor would: right after the last row's text, or on a row of
// its own below when fewer than FIELD_COLUMNS columns are left on it; it is
// placed, never re-made, so it keeps the focus as the rows change.
// Costs: a redraw makes the rows in view (a few dozen), once a frame at
// most, finding each long line's first row from a mark (MARK_ROWS rows at
// most); each line's rows are counted once, reading it (about 2 ms a MB),
// and again for all lines when the width changes, where only the lines
// that are not plain ASCII are read again (30 MB of the program's output:
// a few ms).
import { html } from './dom.js';
import { lineRows, rowBounds, rowWidth, TAB_STOP } from '../model/console-rows.js';

const MAX_HEIGHT = 8e6;     // px of spacer at most
const FIELD_COLUMNS = 12;   // the input line takes a row of its own when fewer columns are left on the last

// A copy of array (a typed array) with room for at least size items.
function grown(array, size) {
  const copy = new array.constructor(Math.max(array.length * 2, size));
  copy.set(array);
  return copy;
}

/**
 * Wires pane (which holds only the input line, field). href(query) is the
 * address a link's <a> points at; open(query, address) is called on a plain
 * click of one. Returns { show(buffer), changed() }: show starts a new
 * buffer, changed says it has grown.
 */
export function makeOutputView(pane, field, href, open) {
  const spacer = html('div', { class: 'console-spacer' });
  const lines = html('div', { class: 'console-lines' });
  lines.style.tabSize = String(TAB_STOP);   // tabs drawn where they are counted
  pane.replaceChildren(spacer, lines, field);
  let buffer = null, atEnd = true, frame = 0, height = 0;
  let lineHeight = 0, charWidth = 0, columns = 0, linesLeft = 0;
  let rowStart = new Uint32Array(1 << 10);   // rowStart[k]: the rows of the lines before line k
  let counted = 0;                           // lines whose rows are counted
  let plain = new Uint8Array(1 << 10);       // plain[k]: 1 if finished line k is plain, 2 if not, 0 not known yet
  const marks = new Map();                   // line -> lineRows' marks, for the lines that have them
  let dropped = 0;                           // the buffer's lines dropped, as counted here

  const redrawSoon = () => { frame ||= requestAnimationFrame(redraw); };
  // A scroll that comes of the pane changing size (the page's layout
  // giving it more or less room) leaves it where it was, at the end or not.
  let viewHeight = 0;   // the pane's height at the last redraw
  pane.addEventListener('scroll', () => {
    if (pane.clientHeight === viewHeight) atEnd = pane.scrollTop + pane.clientHeight >= height - Math.max(lineHeight, 1);
    redrawSoon();
  }, { passive: true });
  new ResizeObserver(redrawSoon).observe(pane);
  field.addEventListener('input', () => { if (!atEnd) { atEnd = true; redrawSoon(); } });
  // A link's click. Each redraw makes the rows anew, and a press on a link
  // whose row is made anew before the release (output coming, a scroll)
  // gets no click: then the release on the same link opens it.
  const plainButton = (event) => event.button === 0 && !event.ctrlKey && !event.metaKey && !event.shiftKey && !event.altKey;
  let pressed = null;   // the link pressed last
  pane.addEventListener('pointerdown', (event) => { pressed = linkAt(event.target); });
  pane.addEventListener('pointerup', (event) => {
    const a = linkAt(event.target), was = pressed;
    pressed = null;
    if (a && was && !was.isConnected && a.dataset.query === was.dataset.query && plainButton(event)) open(a.dataset.query, a.dataset.address);
  });
  pane.addEventListener('click', (event) => {
    const a = linkAt(event.target);
    if (!a || !plainButton(event)) return;
    event.preventDefault();
    open(a.dataset.query, a.dataset.address);
  });

  function measure() {
    const probe = html('span', {}, 'M'.repeat(10));   // short enough never to reach the edge
    const row = html('div', { class: 'console-row' });
    row.append(probe);
    lines.replaceChildren(html('div', { class: 'console-line' }));
    lines.firstChild.append(row);
    lineHeight = row.getBoundingClientRect().height;
    charWidth = probe.getBoundingClientRect().width / 10;
    linesLeft = lines.offsetLeft;   // (its inset, console.css: read after the rows change, it would lay the page out again)
  }

  // The buffer dropped its oldest lines since the last count: the counts of
  // the lines kept move down with them (the pane scrolls as a terminal's does).
  function forgetDropped() {
    const d = Math.min(buffer.dropped.lines - dropped, counted);
    dropped = buffer.dropped.lines;
    if (d <= 0) return;
    const base = rowStart[d];
    rowStart.copyWithin(0, d, counted + 1);
    for (let k = 0; k <= counted - d; k++) rowStart[k] -= base;
    plain.copyWithin(0, d, counted + 1);
    const moved = [...marks].filter(([k]) => k >= d).map(([k, m]) => [k - d, m]);
    marks.clear();
    for (const [k, m] of moved) marks.set(k, m);
    counted -= d;
  }

  // Counts the rows of the lines not counted yet (the last line counted may have grown since).
  function countRows() {
    forgetDropped();
    const cols = Math.max(1, Math.floor(lines.clientWidth / charWidth));
    if (cols !== columns) { columns = cols; counted = 0; marks.clear(); }
    const total = buffer.lineCount;
    if (rowStart.length < total + 1) {
      rowStart = grown(rowStart, total + 1);
      plain = grown(plain, total + 1);
    }
    for (let k = Math.max(0, counted - 1); k < total; k++) {
      const [start, end] = buffer.range(k);
      const counts = lineRows(buffer.bytes, start, end, columns, plain[k] ? plain[k] === 1 : undefined);
      rowStart[k + 1] = rowStart[k] + counts.rows;
      if (counts.marks) marks.set(k, counts.marks); else marks.delete(k);
      if (k < total - 1) plain[k] = counts.plain ? 1 : 2;   // the last line may grow yet
    }
    counted = total;
  }

  // The line that row is on.
  function lineOf(row) {
    let lo = 0, hi = buffer.lineCount - 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (rowStart[mid] <= row) lo = mid; else hi = mid - 1;
    }
    return lo;
  }

  function redraw() {
    frame = 0;
    if (!buffer) return;
    if (!charWidth) measure();
    if (!charWidth) return;   // not shown
    countRows();
    const rows = rowStart[buffer.lineCount];
    const after = cursor(), below = columns - after < FIELD_COLUMNS;   // the input line on a row of its own
    const fieldRow = rows - 1 + (below ? 1 : 0);
    height = Math.min((fieldRow + 1) * lineHeight, MAX_HEIGHT);
    spacer.style.height = `${height}px`;
    if (atEnd) pane.scrollTop = height;
    // The rows drawn before still reach as far down as they did, so the pane
    // may be scrolled past its rows now (after a Restart): no further than them.
    const view = viewHeight = pane.clientHeight, scrolled = Math.min(pane.scrollTop, Math.max(0, height - view));
    if (pane.scrollTop > scrolled) pane.scrollTop = scrolled;
    // Where the view would be scrolled to if all rows were there (the same as scrollTop below MAX_HEIGHT).
    const at = rows * lineHeight > MAX_HEIGHT
      ? Math.min(1, scrolled / Math.max(1, height - view)) * Math.max(0, rows * lineHeight - view)
      : scrolled;
    const first = Math.min(rows - 1, Math.floor(at / lineHeight));
    const last = Math.min(rows, Math.ceil((at + view) / lineHeight));   // the row after the last in view
    const shown = [];
    for (let k = lineOf(first); k < buffer.lineCount && rowStart[k] < last; k++) {
      shown.push(line(k, Math.max(first, rowStart[k]) - rowStart[k], Math.min(last, rowStart[k + 1]) - rowStart[k]));
    }
    lines.style.top = `${scrolled - (at - first * lineHeight)}px`;
    lines.replaceChildren(...shown);
    place(fieldRow, below ? 0 : after);
  }

  // The column after the last row's text.
  function cursor() {
    const k = buffer.lineCount - 1, [start, end] = buffer.range(k);
    const [from, to] = rowBounds(buffer.bytes, start, end, columns, marks.get(k), rowStart[k + 1] - rowStart[k] - 1, 1);
    return rowWidth(buffer.bytes, from, to);
  }

  // Puts the input line on row `row`, from column `column` to the row's end.
  function place(row, column) {
    const style = {
      top: `${Math.min(row * lineHeight, height - lineHeight)}px`,
      left: `${linesLeft + column * charWidth}px`,
      width: `${Math.max(charWidth, (columns - column) * charWidth)}px`,
    };
    for (const [key, value] of Object.entries(style)) if (field.style[key] !== value) field.style[key] = value;
  }

  // Rows from .. to - 1 of line k.
  function line(k, from, to) {
    const [start, end] = buffer.range(k);
    const bounds = rowBounds(buffer.bytes, start, end, columns, marks.get(k), from, to - from);
    const link = buffer.link(k);
    const div = html('div', { class: 'console-line' });
    for (let r = 0; r + 1 < bounds.length; r++) div.append(row(buffer.pieces(k, [bounds[r], bounds[r + 1]]), link));
    return div;
  }

  function row(pieces, link) {
    const div = html('div', { class: 'console-row' });
    for (const { text, typed } of pieces) {
      if (typed) div.append(html('span', { class: 'typed' }, text));
      else if (link) div.append(html('a', { href: href(link.query), 'data-query': link.query, 'data-address': link.address }, text));
      else div.append(text);
    }
    return div;
  }

  return {
    show(next) { buffer = next; dropped = next.dropped.lines; atEnd = true; counted = 0; marks.clear(); plain.fill(0); redrawSoon(); },
    changed: redrawSoon,
  };
}

// The link of the output el is in, if any.
const linkAt = (el) => el?.closest?.('a[data-query]') ?? null;
