// The markup of the drawing's layers of records and vertices for the SVG
// file, each record and vertex with its full text as its <title>, and no tab
// stop or highlight mark of the page. Written from what the picture drew
// (draw.js's parts), not by the browser's serializer: for a graph of
// thousands, reading the elements back costs more than the rest of the file.
//
// The DOM gives only the layer's order and the few values the page changes
// after drawing (a record's classes, its path; how many attributes an
// element has). An element the parts do not know, or one that carries more
// attributes than draw.js gives it (an algorithm's marks, say), is written
// from its own attributes (exact, but slower). Costs: one walk of each
// layer, two attribute reads a record, one a vertex.
import { writeElement, escapeText, escapeWide } from '../model/markup.js';
import { writeRecordPath, writeVertexCircle } from '../model/drawing-markup.js';
import { describe, vertexName, ARROWS } from '../model/drawn.js';

// The attributes draw.js gives a record's path and a vertex's circle.
const PATH_ATTRIBUTES = 5;     // class, data-edge, data-record, data-state, d
const CIRCLE_ATTRIBUTES = 8;   // class, r, tabindex, role, data-vertex, aria-label, cx, cy
const ID_ATTRIBUTES = 3;       // class, x, y (and the id as its text)
const ARROW_REFERENCES = { directed: escapeWide(ARROWS.directed), undirected: escapeWide(ARROWS.undirected) };

// The writer of each layer, by its id: write(layer, parts, titled,
// titleOf, out) pushes each of the layer's elements' markup onto out.
// titled: whether each record and vertex gets its title; titleOf(el) gives
// that of an element the parts do not know (the picture's tooltip text).
export const layerWriters = { edges: writeRecords, vertices: writeVertices };

function writeRecords(layer, { paths, drawn, items, view }, titled, titleOf, out) {
  const find = finder(paths);
  for (let el = layer.firstElementChild; el; el = el.nextElementSibling) {
    const k = find(el);
    if (k < 0 || el.attributes.length !== PATH_ATTRIBUTES) { writeAny(el, titled, titleOf, out); continue; }
    const { r } = drawn[k], item = items[k];
    writeRecordPath(out, unmarked(el.getAttribute('class')), r.key, r.i, item.state, el.getAttribute('d'),
                    titled ? describe(r, view.directed, escapeText, ARROW_REFERENCES) : '');
  }
}

function writeVertices(layer, { vertices, ids, listed, at }, titled, titleOf, out) {
  const findVertex = finder(vertices), findId = finder(ids || []);
  for (let el = layer.firstElementChild; el; el = el.nextElementSibling) {
    let v = findVertex(el);
    if (v >= 0 && el.attributes.length === CIRCLE_ATTRIBUTES) {
      const name = vertexName(v, listed[v]);
      writeVertexCircle(out, unmarked(el.getAttribute('class')), v, name, at[2 * v], at[2 * v + 1], titled ? escapeText(name) : '');
    } else if (v < 0 && (v = findId(el)) >= 0 && el.attributes.length === ID_ATTRIBUTES) {
      writeElement(out, 'text', ['class', 'vertex-id', 'x', at[2 * v], 'y', at[2 * v + 1]], '', String(v));
    } else {
      writeAny(el, titled, titleOf, out);
    }
  }
}

// The place in elements of each element of a layer walked in order: the
// next one where the layer holds them in their order (as a first view
// does), else looked up (a step's records come back at the layer's end).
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

// Any element of the layers, from its own attributes: its text (a vertex
// id's) is all it holds.
function writeAny(el, titled, titleOf, out) {
  const attributes = [];
  for (const name of el.getAttributeNames()) {
    if (name === 'tabindex') continue;
    const value = name === 'class' ? unmarked(el.getAttribute(name)) : el.getAttribute(name);
    if (name !== 'class' || value) attributes.push(name, value);
  }
  writeElement(out, el.localName, attributes, titled ? escapeText(titleOf(el)) : '', el.textContent);
}

// A class attribute without the highlight's mark.
const unmarked = (cls) => (cls.includes('incident') ? cls.split(/\s+/).filter((c) => c && c !== 'incident').join(' ') : cls);
