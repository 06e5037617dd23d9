// The markup of the drawing's layers of records and vertices for the SVG
// file, each record with its headline and each vertex with its name as its
// <title> (picture.js's titleOf), and none of the page's own attributes
// (PAGE_ONLY) or highlight marks. Written from what the picture drew
// (draw.js's parts), not by the browser's serializer: for a graph of
// thousands, reading the elements back costs more than the rest of the file.
//
// The DOM gives only the layer's order and the few values the page changes
// after drawing (a record's classes, its path). An element the parts do
// not know is written from its own attributes (exact, but slower), and so
// is one that carries more attributes than draw.js gives it: the page adds
// none but an algorithm's marks (model/algorithms/marks.js), so each
// element's attributes are counted only in a layer where one has a mark.
// Costs: one walk of each layer, a query for marks, and one or two
// attribute values an element (and the list of its attributes' names,
// where counted).
import { writeElement, escapeText } from '../model/markup.js';
import { writeRecordPath, writeVertexCircle, PAGE_ONLY } from '../model/drawing-markup.js';
import { vertexName } from '../model/drawn.js';
import { VERTEX_MARKS, RECORD_MARKS } from '../model/algorithms/marks.js';

// The attributes draw.js gives a record's path and a vertex's circle.
const PATH_ATTRIBUTES = 5;     // class, data-edge, data-record, data-state, d
const CIRCLE_ATTRIBUTES = 8;   // class, r, tabindex, role, data-vertex, aria-label, cx, cy
const ID_ATTRIBUTES = 3;       // class, x, y (and the id as its text)
// Any element with one of the marks (a record's on the records, a vertex's on the vertices).
const marked = (names) => names.map((name) => `[${name}]`).join(',');
const RECORD_MARKED = marked(RECORD_MARKS), VERTEX_MARKED = marked(VERTEX_MARKS);

// The writer of each layer, by its id: write(layer, parts, titled,
// titleOf, sink) writes each of the layer's elements' markup into sink
// (file-pieces.js). titled: whether each record and vertex gets its title; titleOf(el) gives
// that of an element the parts do not know (the picture's titleOf).
export const layerWriters = { edges: writeRecords, vertices: writeVertices };

function writeRecords(layer, { paths, drawn, view }, titled, titleOf, sink) {
  const find = finder(paths), out = sink.pieces, counted = !!layer.querySelector(RECORD_MARKED);
  for (let el = layer.firstElementChild; el; el = el.nextElementSibling) {
    const k = find(el);
    if (k < 0 || (counted && attributeCount(el) !== PATH_ATTRIBUTES)) {
      writeAny(el, titled, titleOf, out);
    } else {
      writeRecordPath(out, drawn[k].r, view.directed, unmarked(el.getAttribute('class')), el.getAttribute('d'), titled);
    }
    sink.spill();
  }
}

function writeVertices(layer, { vertices, ids, listed, at }, titled, titleOf, sink) {
  const findVertex = finder(vertices), findId = finder(ids || []), out = sink.pieces;
  const counted = !!layer.querySelector(VERTEX_MARKED);
  for (let el = layer.firstElementChild; el; el = el.nextElementSibling) {
    let v = findVertex(el);
    if (v >= 0 && (!counted || attributeCount(el) === CIRCLE_ATTRIBUTES)) {
      const name = vertexName(v, listed[v]);
      writeVertexCircle(out, unmarked(el.getAttribute('class')), v, at[2 * v], at[2 * v + 1], titled ? escapeText(name) : '');
    } else if (v < 0 && (v = findId(el)) >= 0 && (!counted || attributeCount(el) === ID_ATTRIBUTES)) {
      writeElement(out, 'text', ['class', 'vertex-id', 'x', at[2 * v], 'y', at[2 * v + 1]], '', String(v));
    } else {
      writeAny(el, titled, titleOf, out);
    }
    sink.spill();
  }
}

// The place in elements of each element of a layer walked in order: the
// next one where the layer holds them in their order (as the page keeps
// them), else looked up.
// -1 for an element not in elements.
function finder(elements) {
  let next = 0, places = null;
  return (el) => {
    if (elements[next] !== el) {
      places ||= new Map(elements.map((e, k) => [e, k]));
      const k = places.get(el);
      if (k === undefined) return -1;
      next = k;
    }
    return next++;
  };
}

// Any element of the layers, from its own attributes but the page's own
// (PAGE_ONLY): its text (a vertex id's) is all it holds.
function writeAny(el, titled, titleOf, out) {
  const attributes = [];
  for (const name of el.getAttributeNames()) {
    if (PAGE_ONLY.has(name)) continue;
    const value = name === 'class' ? unmarked(el.getAttribute(name)) : el.getAttribute(name);
    if (name !== 'class' || value) attributes.push(name, value);
  }
  writeElement(out, el.localName, attributes, titled ? escapeText(titleOf(el)) : '', el.textContent);
}

// (el.attributes would be quicker to ask again, but it keeps a map of them
// on each element from then on: thousands of them, for one export.)
const attributeCount = (el) => el.getAttributeNames().length;

// A class attribute without the highlight's mark.
const unmarked = (cls) => (cls.includes('incident') ? cls.split(/\s+/).filter((c) => c && c !== 'incident').join(' ') : cls);
