// The markup of the drawing's records and vertices in an SVG file: a
// record's <path> and a vertex's <circle> with the attributes the page
// draws them with (view/draw.js) but its own hooks (PAGE_ONLY), in its
// order, and their titles. The same as markup.js's writeElement writes
// (the tests hold them to it), for thousands of elements at a time: the
// pieces between the values are a few strings made once, and only the
// texts from a link or a session are escaped (a record's weight as
// written, in its title, and a vertex's name); the classes, the state and
// the path's data are the page's own words and numbers. Pure: the pieces
// are pushed onto out, an array of the file's pieces.
import { escapeText, escapeWide } from './markup.js';
import { headlineInto, ARROWS } from './drawn.js';
import { R } from './curves.js';
import { stateOf } from './states.js';

// The attributes of the page's records and vertices a file leaves out: the
// tab stop, the key the page finds a record by, and the accessible name
// and role, which a file gives as the element's <title>.
export const PAGE_ONLY = new Set(['tabindex', 'data-edge', 'role', 'aria-label']);

const ARROW_REFERENCES = { directed: escapeWide(ARROWS.directed), undirected: escapeWide(ARROWS.undirected) };

// A drawn record r (the view's: with its state) of a graph directed or
// not, with its classes cls and path data d; titled: with its title, the
// record's headline (drawn.js).
export function writeRecordPath(out, r, directed, cls, d, titled) {
  out.push('<path class="', cls, '" data-record="', r.i, '" data-state="', stateOf(r),
           '" d="', d, titled ? '"><title>' : '"/>');
  if (!titled) return;
  headlineInto(out, r, directed, escapeText, ARROW_REFERENCES);
  out.push('</title></path>');
}

const CIRCLE = `" r="${R}" data-vertex="`;

// Vertex v, with its classes cls, at x, y, and the title given (markup: its
// name, escaped).
export function writeVertexCircle(out, cls, v, x, y, title) {
  out.push('<circle class="', cls, CIRCLE, v, '" cx="', x, '" cy="', y, title ? '"><title>' : '"/>');
  if (title) out.push(title, '</title></circle>');
}
