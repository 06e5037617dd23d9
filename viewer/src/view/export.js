// Downloads of the drawing (SVG, PNG) and the link of the graph shown.
// The SVG is standalone: the drawing's style sheet goes inside it with the
// colours of the light scheme, whichever the page shows (a file is read on
// a white slide or on paper), and it carries the page's title above the
// drawing and the legend of the kinds of record it draws below it
// (caption.js), so that it means the same alone.
import drawingCss from './drawing.css';
import { svg, SVG_NS } from './dom.js';
import { caption, kindsDrawn, readyCaption } from './caption.js';
import { f1 } from '../model/curves.js';
import { bytesFromBase64 } from '../model/base64.js';
import { arrowSize } from '../model/arrow.js';
import { escapeWide } from '../model/markup.js';
import { layerWriters } from './layer-markup.js';
import { PAGE_ONLY } from '../model/drawing-markup.js';
import { blobSink, textSink } from './file-pieces.js';

const MARGIN = 20;
const PNG_MAX_SIDE = 4096;
const HI_DPI = 2;   // a PNG's pixels per pixel of the page: its title and legend are twice the page's text

// Writes the drawing as a standalone SVG document into sink
// (file-pieces.js). picture is the picture drawn (picture.js): the
// records and vertices it drew are written from what it keeps of them
// (layer-markup.js), each with its headline as its <title> when titled; the
// rest of the drawing is a copy, changed for the file and written by the
// browser. title is the page's title line; px is how many of the file's
// units make a pixel of the picture it is to be shown as (1 for the SVG
// file, 1 / scale for a PNG drawn at scale), so that the title and legend
// are as large as the page's text there.
export function writeSvg(sink, drawing, picture, title = '', px = 1, titled = true) {
  const b = drawnBox(drawing);
  const x = b.x - MARGIN, y = b.y - MARGIN, w = b.width + 2 * MARGIN, h = b.height + 2 * MARGIN;
  const cap = caption(title, kindsDrawn(drawing, (picture.parts() || NOTHING_DRAWN).drawn), w / px);
  // The title above the drawing and the legend below it, as wide as they need.
  const top = y - cap.above * px, W = Math.max(w, cap.width * px), H = h + (cap.above + cap.below) * px;
  const written = Object.keys(layerWriters).map((id) => drawing.querySelector(`#${id}`)).filter(Boolean);
  const copy = copyBut(drawing, written);
  for (const a of ['id', 'class', 'role', 'aria-label', 'style', 'viewBox', 'tabindex']) copy.removeAttribute(a);
  copy.setAttribute('xmlns', SVG_NS);
  copy.setAttribute('viewBox', `${r1(x)} ${r1(top)} ${r1(W)} ${r1(H)}`);
  copy.setAttribute('width', String(Math.ceil(W)));
  copy.setAttribute('height', String(Math.ceil(H)));
  copy.setAttribute('class', 'graph');
  const view = copy.querySelector('#viewport');
  view.removeAttribute('transform');
  view.classList.remove('far', 'close');
  copy.querySelector('#vertices')?.classList.remove('ids-hidden');   // (the file is not zoomed: show all it holds)
  for (const m of copy.querySelectorAll('marker')) {   // the heads' size at 1:1, as the file is shown
    m.setAttribute('markerWidth', String(arrowSize(1)));
    m.setAttribute('markerHeight', String(arrowSize(1)));
  }
  copy.querySelector('#dim')?.remove();
  copy.querySelector('#highlight')?.remove();
  copy.querySelector('#highlight-ends')?.remove();
  // (the titled elements left in the copy, the weight labels, are titled as their records)
  forFile(copy.querySelectorAll('[data-record],[data-vertex]'), titled ? picture.titleOf : () => '');
  copy.querySelectorAll('[class=""]').forEach((el) => el.removeAttribute('class'));
  cap.head.setAttribute('transform', `translate(${r1(x)},${r1(top)}) scale(${px})`);
  cap.foot.setAttribute('transform', `translate(${r1(x)},${r1(y + h)}) scale(${px})`);
  copy.prepend(svg('style', {}, lightCss(drawing) + drawingCss),
               // (a unit over each edge, so that a picture of it has none uncovered)
               svg('rect', { class: 'background', x: r1(x - 1), y: r1(top - 1), width: r1(W + 2), height: r1(H + 2) }));
  copy.append(cap.head, cap.foot);
  // The copy's text, with the markup of each layer where its comment is.
  const text = escapeWide(new XMLSerializer().serializeToString(copy));
  const parts = picture.parts() || NOTHING_DRAWN;
  let from = 0;
  for (const { layer, at } of written.map((layer) => ({ layer, at: text.indexOf(`<!--${layer.id}-->`) })).sort((p, q) => p.at - q.at)) {
    sink.pieces.push(text.slice(from, at));
    layerWriters[layer.id](layer, parts, titled, picture.titleOf, sink);
    from = at + `<!--${layer.id}-->`.length;
  }
  sink.pieces.push(text.slice(from));
}

// What the layers are written from while no picture is drawn: nothing.
const NOTHING_DRAWN = { paths: [], drawn: [], vertices: [], ids: null, listed: [], at: [] };

// A copy of el, but of each layer of hollow only an empty one, holding a
// comment with its id where its elements go.
function copyBut(el, hollow) {
  if (hollow.includes(el)) {
    const c = el.cloneNode(false);
    c.append(document.createComment(el.id));
    return c;
  }
  if (!hollow.some((layer) => el.contains(layer))) return el.cloneNode(true);
  const c = el.cloneNode(false);
  for (const child of el.childNodes) c.append(copyBut(child, hollow));
  return c;
}

// Readies els, copies of records and vertices, for the file: each with its
// title (titleOf reads the attributes, which the copy has), none of the
// page's own attributes (PAGE_ONLY) and no highlight mark.
function forFile(els, titleOf) {
  for (const el of els) {
    const text = titleOf(el);
    el.classList.remove('incident');
    for (const name of PAGE_ONLY) el.removeAttribute(name);
    if (text) el.prepend(svg('title', {}, text));
  }
}

// The box around the records, labels and vertices, in layout coordinates.
function drawnBox(drawing) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const id of ['edges', 'labels', 'vertices']) {
    const layer = drawing.querySelector(`#${id}`);
    if (!layer.firstChild) continue;
    const b = layer.getBBox();
    x0 = Math.min(x0, b.x); y0 = Math.min(y0, b.y); x1 = Math.max(x1, b.x + b.width); y1 = Math.max(y1, b.y + b.height);
  }
  return x0 > x1 ? { x: 0, y: 0, width: 0, height: 0 } : { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
}

// The light scheme's value of each colour variable the drawing's style
// sheet uses: the page's own :root rule, outside any media query (style.css),
// whichever scheme the page shows now.
function lightCss(drawing) {
  const names = [...new Set(drawingCss.match(/--[\w-]+/g))];
  const root = [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules]).find((r) => r.selectorText === ':root');
  const value = (n) => root?.style.getPropertyValue(n).trim() || getComputedStyle(drawing).getPropertyValue(n).trim();
  return `svg { ${names.map((n) => `${n}: ${value(n)};`).join(' ')} }\n`;
}

const r1 = (v) => String(f1(v));

export function download(blob, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

// What the first export would ready first, readied at once: for the page
// to call while it is idle.
export const readyExports = readyCaption;

export function downloadSvg(drawing, picture, title) {
  const sink = blobSink('image/svg+xml');
  writeSvg(sink, drawing, picture, title);
  download(sink.blob(), 'graph.svg');
}

// Draws the standalone SVG on a canvas and downloads that as PNG: the
// graph's drawing at twice its own size, but no bigger than twice the
// drawing's size on screen (so a big graph is a picture of screen size, not
// of megapixels), its title and legend at HI_DPI times the page's text. The
// PNG is encoded at once (toDataURL): canvas.toBlob may wait for the
// browser to be idle, which it is not while the layout settles.
export async function downloadPng(drawing, picture, title) {
  const b = drawnBox(drawing), screen = drawing.getBoundingClientRect();
  const w = b.width + 2 * MARGIN, h = b.height + 2 * MARGIN;
  let scale = Math.min(HI_DPI, HI_DPI * screen.width / w, HI_DPI * screen.height / h, PNG_MAX_SIDE / Math.max(w, h));
  const sink = textSink();
  writeSvg(sink, drawing, picture, title, HI_DPI / scale, false);
  const text = sink.text();
  const img = new Image();
  img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(text);
  await img.decode();
  scale = Math.min(scale, PNG_MAX_SIDE / Math.max(img.naturalWidth, img.naturalHeight));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(img.naturalWidth * scale));
  canvas.height = Math.max(1, Math.round(img.naturalHeight * scale));
  canvas.getContext('2d').drawImage(img, 0, 0, canvas.width, canvas.height);
  download(new Blob([bytesFromBase64(canvas.toDataURL('image/png').split(',')[1])], { type: 'image/png' }), 'graph.png');
}

// Puts text on the clipboard: the asynchronous clipboard where the page may
// use it, else the older copy command through a hidden text box.
export async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch (_) {
    const box = document.createElement('textarea');
    box.value = text;
    box.setAttribute('readonly', '');
    box.className = 'offscreen';
    document.body.appendChild(box);
    box.select();
    const ok = document.execCommand('copy');
    box.remove();
    return ok;
  }
}
