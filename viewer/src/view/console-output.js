// The console's output pane (#console-output): a window onto a
// ConsoleBuffer (model/console-buffer.js). Only the lines in view are
// elements; a spacer gives the pane the height of all the lines, so its
// scroll bar is the whole output's. Lines wrap at the pane's width, as in
// a terminal: the font is monospace, so a line of n characters takes
// ceil(n / columns) rows, counted once per line (and again for all lines
// when the width changes). Beyond MAX_HEIGHT pixels (browsers cap an
// element's height) the scroll position picks the row in proportion.
// Typed text is a span.typed; a link the program printed is an <a> to this
// page with its query, made with textContent. The pane stays at the end as
// the output grows, unless it was scrolled up.
// Costs: a redraw makes the lines in view (a few dozen), once a frame at
// most; counting rows costs O(1) a line.
import { html } from './dom.js';
import { printedLink } from '../model/console-buffer.js';

const MAX_HEIGHT = 8e6;     // px of spacer at most

/**
 * Wires pane (which holds nothing yet). href(query) is the address a
 * link's <a> points at; open(query, address) is called on a plain click of
 * one. Returns { show(buffer), changed() }: show starts a new buffer,
 * changed says it has grown.
 */
export function makeOutputView(pane, href, open) {
  const spacer = html('div', { class: 'console-spacer' });
  const lines = html('div', { class: 'console-lines' });
  pane.replaceChildren(spacer, lines);
  let buffer = null, atEnd = true, frame = 0, height = 0;
  let lineHeight = 0, charWidth = 0, columns = 0;
  let rowStart = new Uint32Array(1 << 10);   // rowStart[k]: the rows of the lines before line k
  let counted = 0;                           // lines whose rows are counted

  const redrawSoon = () => { frame ||= requestAnimationFrame(redraw); };
  pane.addEventListener('scroll', () => {
    atEnd = pane.scrollTop + pane.clientHeight >= height - Math.max(lineHeight, 1);
    redrawSoon();
  }, { passive: true });
  new ResizeObserver(redrawSoon).observe(pane);
  pane.addEventListener('click', (event) => {
    const a = event.target.closest?.('a[data-query]');
    if (!a || event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    open(a.dataset.query, a.dataset.address);
  });

  function measure() {
    const probe = html('span', {}, 'M'.repeat(10));   // short enough never to wrap
    const row = html('div', { class: 'console-line' });
    row.append(probe);
    lines.replaceChildren(row);
    lineHeight = row.getBoundingClientRect().height;
    charWidth = probe.getBoundingClientRect().width / 10;
  }

  // Counts the rows of the lines not counted yet (the last line counted may have grown since).
  function countRows() {
    const cols = Math.max(1, Math.floor(lines.clientWidth / charWidth));
    if (cols !== columns) { columns = cols; counted = 0; }
    const total = buffer.lineCount;
    if (rowStart.length < total + 1) {
      const grown = new Uint32Array(Math.max(rowStart.length * 2, total + 1));
      grown.set(rowStart);
      rowStart = grown;
    }
    for (let k = Math.max(0, counted - 1); k < total; k++) {
      const [start, end] = buffer.range(k);
      rowStart[k + 1] = rowStart[k] + Math.max(1, Math.ceil((end - start) / columns));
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
    height = Math.min(rows * lineHeight, MAX_HEIGHT);
    spacer.style.height = `${height}px`;
    if (atEnd) pane.scrollTop = height;
    // Where the view would be scrolled to if all rows were there (the same as scrollTop below MAX_HEIGHT).
    const view = pane.clientHeight, scrolled = pane.scrollTop;
    const at = rows * lineHeight > MAX_HEIGHT
      ? Math.min(1, scrolled / Math.max(1, height - view)) * Math.max(0, rows * lineHeight - view)
      : scrolled;
    const first = lineOf(Math.floor(at / lineHeight));
    const shown = [];
    for (let k = first; k < buffer.lineCount && rowStart[k] * lineHeight < at + view; k++) shown.push(line(buffer.pieces(k)));
    lines.style.top = `${scrolled - (at - rowStart[first] * lineHeight)}px`;
    lines.replaceChildren(...shown);
  }

  function line(pieces) {
    const div = html('div', { class: 'console-line' });
    for (const { text, typed } of pieces) {
      const link = !typed && printedLink(text);
      if (typed) div.append(html('span', { class: 'typed' }, text));
      else if (link) div.append(html('a', { href: href(link.query), 'data-query': link.query, 'data-address': link.address }, text));
      else div.append(text);
    }
    return div;
  }

  return {
    show(next) { buffer = next; atEnd = true; counted = 0; redrawSoon(); },
    changed: redrawSoon,
  };
}
