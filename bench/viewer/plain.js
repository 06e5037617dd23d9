// The plain drawing the benchmark holds the viewer against: the least a page
// can do to show one of the viewer's graphs and let it be moved around. It
// lays the graph out with the viewer's own layout (startLayout: the same
// d3-force settings, stepped between frames by the viewer's settle), then
// draws a bare SVG line per record and a circle per vertex, or paints them
// on a canvas; d3-zoom zooms and pans, d3-drag drags a vertex, and a hover
// marks one record (a record's own, or a vertex's first).
//   plain.html?<a viewer query>#svg,WIDTH,HEIGHT     (or #canvas,WIDTH,HEIGHT)
// WIDTH x HEIGHT is the drawing's size: run.mjs gives the viewer's. As in
// the viewer, #drawing gets data-settled once the layout is at rest, and
// #export-svg and #export-png download what is drawn. On a canvas,
// data-drawn tells that everything has been painted once and data-draws
// counts the paints; window.plain.screenOf(v) is where vertex v is shown
// (in the canvas's pixels) and window.plain.marked() the vertex hovered.
import { select } from 'd3-selection';
import { zoom, zoomIdentity } from 'd3-zoom';
import { drag } from 'd3-drag';
import { parseQuery } from '../../viewer/src/model/link.js';
import { startLayout } from '../../viewer/src/model/layout.js';
import { fitTransform } from '../../viewer/src/model/frame.js';
import { R, f1 } from '../../viewer/src/model/curves.js';
import { settle } from '../../viewer/src/view/settle.js';
import { svg } from '../../viewer/src/view/dom.js';
import { download } from '../../viewer/src/view/export.js';
import { bytesFromBase64 } from '../../viewer/src/model/base64.js';

// As the viewer does (view/main.js): graphs of more than 600 records are
// shown at most once a second while they settle, smaller ones on every frame.
const redrawMs = (records) => (records > 600 ? 1000 : 0);
const MARGIN = 24, MAX_FIT_SCALE = 3;

const [mode, w, h] = location.hash.slice(1).split(',');
const W = Number(w) || 800, H = Number(h) || 500;
const box = document.getElementById('box');
box.style.width = `${W}px`;
box.style.height = `${H}px`;

const graph = parseQuery(location.search);
const layout = startLayout(graph.count, graph.records);
const { nodes } = layout;
const records = graph.records.filter(({ a, b }) => a >= 0 && b >= 0 && a < graph.count && b < graph.count);
const around = nodes.map(() => []);   // each vertex's records, by place in records
records.forEach((r, k) => { around[r.a].push(k); if (r.b !== r.a) around[r.b].push(k); });

let transform = zoomIdentity;
const view = mode === 'canvas' ? canvasView() : svgView();
const zoomer = zoom().scaleExtent([1 / 64, 64]).on('zoom', (event) => { transform = event.transform; view.zoomed(); });
select(box).call(zoomer).on('dblclick.zoom', null);
view.wireDrag();

const toPng = (canvas) => new Blob([bytesFromBase64(canvas.toDataURL('image/png').split(',')[1])], { type: 'image/png' });
document.getElementById('export-png').addEventListener('click', async () => download(toPng(await view.png()), 'plain.png'));
document.getElementById('export-svg').addEventListener('click', () => {
  if (view.svgText) download(new Blob([view.svgText()], { type: 'image/svg+xml' }), 'plain.svg');
});

function fit() {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const n of nodes) { x0 = Math.min(x0, n.x); y0 = Math.min(y0, n.y); x1 = Math.max(x1, n.x); y1 = Math.max(y1, n.y); }
  const b = { x: x0 - R, y: y0 - R, width: x1 - x0 + 2 * R, height: y1 - y0 + 2 * R };
  const t = fitTransform(b, W, H, MARGIN, MAX_FIT_SCALE);
  select(box).call(zoomer.transform, zoomIdentity.translate(t.x, t.y).scale(t.k));
}

view.drawAll();
fit();
const rested = () => { view.drawAll(); fit(); view.element.dataset.settled = 'true'; };
settle(layout, () => view.drawAll(), rested, redrawMs(records.length));
if (layout.settled) rested();

// Moves a dragged vertex to x, y (layout coordinates); it stays there.
function moveNode(n, x, y) {
  n.fx = n.x = x; n.fy = n.y = y;
  view.moved(n.vertex);
}

function svgView() {
  const drawing = svg('svg', { id: 'drawing', xmlns: 'http://www.w3.org/2000/svg', width: W, height: H });
  const arrow = svg('marker', { id: 'arrow', viewBox: '0 0 10 10', refX: 10, refY: 5, markerWidth: 7, markerHeight: 7,
                                orient: 'auto-start-reverse' });
  arrow.append(svg('path', { d: 'M0,0 L10,5 L0,10 z' }));
  const defs = svg('defs');
  defs.append(arrow);
  const viewport = svg('g', { id: 'viewport', class: graph.directed ? 'directed' : '' });
  const edgeLayer = svg('g', { id: 'edges' }), vertexLayer = svg('g', { id: 'vertices' });
  const lines = records.map((r) => svg('line', { 'data-edge': r.key, 'data-record': r.i }));
  const circles = nodes.map((n) => svg('circle', { r: R, 'data-vertex': n.vertex }));
  for (const line of lines) edgeLayer.appendChild(line);
  for (const circle of circles) vertexLayer.appendChild(circle);
  viewport.append(edgeLayer, vertexLayer);
  drawing.append(defs, viewport);
  box.append(drawing);

  const placeVertex = (v) => { circles[v].setAttribute('cx', f1(nodes[v].x)); circles[v].setAttribute('cy', f1(nodes[v].y)); };
  const placeRecord = (k) => {
    const a = nodes[records[k].a], b = nodes[records[k].b], line = lines[k];
    line.setAttribute('x1', f1(a.x)); line.setAttribute('y1', f1(a.y));
    line.setAttribute('x2', f1(b.x)); line.setAttribute('y2', f1(b.y));
  };

  // The hover: the record pointed at, or a vertex and its first record.
  let marked = [];
  const unmark = () => { for (const el of marked) el.classList.remove('marked'); marked = []; };
  document.addEventListener('pointerover', (event) => {
    const el = !event.buttons && event.target.closest?.('[data-vertex],[data-edge]');
    if (!el) return;
    unmark();
    const v = el.dataset.vertex;
    marked = v === undefined ? [el] : [el, lines[around[v][0]]].filter(Boolean);
    for (const m of marked) m.classList.add('marked');
  });
  document.addEventListener('pointerout', (event) => {
    if (!event.buttons && marked.includes(event.target)) unmark();
  });

  return {
    element: drawing,
    drawAll() {
      for (let v = 0; v < nodes.length; v++) placeVertex(v);
      for (let k = 0; k < records.length; k++) placeRecord(k);
    },
    moved(v) {
      placeVertex(v);
      for (const k of around[v]) placeRecord(k);
    },
    zoomed() { viewport.setAttribute('transform', transform.toString()); },
    wireDrag() {
      select(vertexLayer).call(drag()
        .container(viewport)
        .subject((event) => {
          const c = event.sourceEvent.target.closest?.('[data-vertex]');
          return c ? nodes[Number(c.dataset.vertex)] : null;
        })
        .on('drag', (event) => moveNode(event.subject, event.x, event.y)));
    },
    svgText: () => new XMLSerializer().serializeToString(drawing),
    // The SVG drawn as an image at twice its size on screen, as the viewer's PNG of a big graph is.
    async png() {
      const img = new Image();
      img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(this.svgText());
      await img.decode();
      const canvas = document.createElement('canvas');
      canvas.width = 2 * W; canvas.height = 2 * H;
      canvas.getContext('2d').drawImage(img, 0, 0, canvas.width, canvas.height);
      return canvas;
    },
  };
}

function canvasView() {
  const canvas = document.createElement('canvas');
  const ratio = devicePixelRatio || 1;
  canvas.id = 'drawing';
  canvas.width = W * ratio; canvas.height = H * ratio;
  box.append(canvas);
  const ctx = canvas.getContext('2d');
  let marked = null, draws = 0, pending = 0;

  function paint(c, scale) {
    c.setTransform(scale, 0, 0, scale, 0, 0);
    c.clearRect(0, 0, W, H);
    c.translate(transform.x, transform.y);
    c.scale(transform.k, transform.k);
    c.lineWidth = 1.6;
    c.beginPath();
    for (const { a, b } of records) { c.moveTo(nodes[a].x, nodes[a].y); c.lineTo(nodes[b].x, nodes[b].y); }
    c.strokeStyle = '#778';
    c.stroke();
    c.beginPath();
    for (const n of nodes) { c.moveTo(n.x + R, n.y); c.arc(n.x, n.y, R, 0, 2 * Math.PI); }
    c.fillStyle = '#dde'; c.strokeStyle = '#335';
    c.fill(); c.stroke();
    if (marked !== null) {
      const n = nodes[marked], first = records[around[marked][0]];
      c.strokeStyle = '#e60'; c.lineWidth = 3;
      c.beginPath();
      if (first) { c.moveTo(nodes[first.a].x, nodes[first.a].y); c.lineTo(nodes[first.b].x, nodes[first.b].y); }
      c.moveTo(n.x + R, n.y); c.arc(n.x, n.y, R, 0, 2 * Math.PI);
      c.stroke();
    }
  }
  const draw = () => {
    paint(ctx, ratio);
    canvas.dataset.draws = String(++draws);
    canvas.dataset.drawn = 'true';
  };
  const soon = () => { if (!pending) pending = requestAnimationFrame(() => { pending = 0; draw(); }); };
  // The vertex under the pointer at offset (x, y) in the canvas, if any.
  const under = (x, y) => layout.sim.find(transform.invertX(x), transform.invertY(y), R);

  canvas.addEventListener('pointermove', (event) => {
    if (event.buttons) return;
    const v = under(event.offsetX, event.offsetY)?.vertex ?? null;
    if (v !== marked) { marked = v; soon(); }
  });
  canvas.addEventListener('pointerleave', () => { if (marked !== null) { marked = null; soon(); } });
  window.plain = {
    screenOf: (v) => ({ x: transform.applyX(nodes[v].x), y: transform.applyY(nodes[v].y) }),
    marked: () => marked,
  };

  return {
    element: canvas,
    drawAll: draw,
    moved: soon,
    zoomed: soon,
    wireDrag() {
      select(canvas).call(drag()
        .subject((event) => {
          const n = under(event.x, event.y);
          return n && { node: n, x: transform.applyX(n.x), y: transform.applyY(n.y) };
        })
        .on('drag', (event) => moveNode(event.subject.node, transform.invertX(event.x), transform.invertY(event.y))));
    },
    svgText: null,
    // Painted again at twice the size on screen, as the viewer's PNG of a big graph is.
    async png() {
      const big = document.createElement('canvas');
      big.width = 2 * W; big.height = 2 * H;
      paint(big.getContext('2d'), 2);
      return big;
    },
  };
}
