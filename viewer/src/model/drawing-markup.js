// The markup of the drawing's records and vertices in an SVG file: a
// record's <path> and a vertex's <circle> with the attributes the page
// draws them with (view/draw.js), in its order, and their titles. The
// same as markup.js's writeElement writes (the tests hold them to it), for
// thousands of elements at a time: the pieces between the values are a few
// strings made once, and only the values that hold text from a link or a
// session are escaped (a record's key, with its weight as written, and a
// vertex's name); the classes, the state and the path's data are the page's
// own words and numbers. Pure: the pieces are pushed onto out, an array of
// the file's pieces.
import { escapeAttribute, escapeText, escapeWide } from './markup.js';
import { describeInto, ARROWS } from './drawn.js';
import { R } from './curves.js';

const ARROW_REFERENCES = { directed: escapeWide(ARROWS.directed), undirected: escapeWide(ARROWS.undirected) };

// A drawn record r (the view's: with its state) of a graph directed or
// not, with its classes cls and path data d; titled: with its title, the
// record's text (describe's).
export function writeRecordPath(out, r, directed, cls, d, titled) {
  out.push('<path class="', cls, '" data-edge="', escapeAttribute(r.key), '" data-record="', r.i,
           '" data-state="', r.state || 'linked', '" d="', d, titled ? '"><title>' : '"/>');
  if (!titled) return;
  describeInto(out, r, directed, escapeText, ARROW_REFERENCES);
  out.push('</title></path>');
}

const CIRCLE = `" r="${R}" role="img" data-vertex="`;

// Vertex v, with its classes cls, its name label (aria-label) at x, y, and
// the title given (markup). The vertex's tab stop, a page's, is left out.
export function writeVertexCircle(out, cls, v, label, x, y, title) {
  out.push('<circle class="', cls, CIRCLE, v, '" aria-label="', escapeAttribute(label),
           '" cx="', x, '" cy="', y, title ? '"><title>' : '"/>');
  if (title) out.push(title, '</title></circle>');
}
