// The markup of the drawing's records and vertices in an SVG file: a
// record's <path> and a vertex's <circle> with the attributes the page
// draws them with (view/draw.js), in its order, and the title given. The
// same as markup.js's writeElement writes (the tests hold them to it), for
// thousands of elements at a time: the pieces between the values are a few
// strings made once, and only the values that hold text from a link or a
// session are escaped (a record's key, with its weight as written, and a
// vertex's name); the classes, the state and the path's data are the page's
// own words and numbers. Pure: the pieces are pushed onto out, an array of
// the file's pieces; title is markup.
import { escapeAttribute } from './markup.js';
import { R } from './curves.js';

export function writeRecordPath(out, cls, key, record, state, d, title) {
  out.push('<path class="', cls, '" data-edge="', escapeAttribute(key), '" data-record="', record,
           '" data-state="', state, '" d="', d, title ? '"><title>' : '"/>');
  if (title) out.push(title, '</title></path>');
}

const CIRCLE = `" r="${R}" role="img" data-vertex="`;

// (the vertex's tab stop, a page's, is left out)
export function writeVertexCircle(out, cls, v, label, x, y, title) {
  out.push('<circle class="', cls, CIRCLE, v, '" aria-label="', escapeAttribute(label),
           '" cx="', x, '" cy="', y, title ? '"><title>' : '"/>');
  if (title) out.push(title, '</title></circle>');
}
