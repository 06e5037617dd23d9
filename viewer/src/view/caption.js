// The title and the legend an exported drawing carries (export.js), so that
// the file alone, on a slide or on paper, says what it shows and what its
// dashed and dotted records mean: the page's title line above the drawing,
// and below it a line for each kind of record it draws, with the legend's
// own samples (legend.js). Sizes are in pixels of the picture; the caller
// scales them to the file's units.
import { svg } from './dom.js';
import { LINES, sample } from './legend.js';
import { fontWidth } from './text-width.js';
import { kindsOf } from '../model/drawn.js';

const PAD = 12;                        // around the title and the legend
const TITLE_PX = 16, TITLE_LINE = 21, TITLE_FONT = `bold ${TITLE_PX}px sans-serif`;
const ROOM_MIN = 360;                  // the narrowest a title is wrapped to
const ROW = 20, SAMPLE_W = 44, SAMPLE_H = 12, GAP = 8, TEXT_FONT = '13px sans-serif';

// The kinds of record the drawing draws, as the legend names them, in its
// order: from its records (drawn, draw.js's), and the newest record's look
// from one query (rather than a pass over thousands of elements).
export function kindsDrawn(drawing, drawn) {
  const kinds = kindsOf(drawn);
  return LINES.filter(([kind]) => (kind === 'newest' ? drawing.querySelector('#edges .edge.newest') : kinds.has(kind)));
}

// Readies the canvas that measures the caption's text (its first measure
// of a font costs more than the rest of a big drawing's caption): for the
// page to call while it has nothing else to do.
export function readyCaption() {
  fontWidth('0', TITLE_FONT);
  fontWidth('0', TEXT_FONT);
}

// The title's words in lines of at most room pixels (a word longer than
// that on a line of its own).
function wrap(title, room) {
  const rows = [];
  for (const word of title.split(' ')) {
    const last = rows.length ? `${rows[rows.length - 1]} ${word}` : word;
    if (rows.length && fontWidth(last, TITLE_FONT) <= room) rows[rows.length - 1] = last;
    else rows.push(word);
  }
  return rows;
}

// { head, foot, width, above, below }: the title's group and the legend's,
// each drawn from its own top left corner, the width they need, and the
// heights they take above and below the drawing (pixels). The title is
// wrapped to the drawing's width (room, in pixels), or to ROOM_MIN.
export function caption(title, lines, room = 0) {
  const head = svg('g', { class: 'export-title' });
  const rows = title ? wrap(title, Math.max(room, ROOM_MIN) - 2 * PAD) : [];
  rows.forEach((row, k) => head.append(svg('text', { x: PAD, y: PAD + TITLE_PX * 0.8 + k * TITLE_LINE }, row)));
  const foot = svg('g', { class: 'export-legend' });
  lines.forEach(([kind, text], k) => {
    const y = PAD / 2 + k * ROW;
    const picture = sample(kind);
    for (const [name, value] of Object.entries({ x: PAD, y: y + (ROW - SAMPLE_H) / 2 })) picture.setAttribute(name, String(value));
    picture.removeAttribute('aria-hidden');
    foot.append(picture, svg('text', { x: PAD + SAMPLE_W + GAP, y: y + ROW / 2 }, text));
  });
  const widths = lines.map(([, text]) => SAMPLE_W + GAP + fontWidth(text, TEXT_FONT));
  return {
    head, foot,
    width: 2 * PAD + Math.max(...rows.map((row) => fontWidth(row, TITLE_FONT)), ...widths, 0),
    above: rows.length ? 2 * PAD + TITLE_PX + (rows.length - 1) * TITLE_LINE : 0,
    below: lines.length ? PAD + lines.length * ROW : 0,
  };
}
