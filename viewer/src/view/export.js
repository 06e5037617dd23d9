// Downloads of the drawing (SVG, PNG) and the link of the graph shown.
// The SVG is standalone: the drawing's style sheet goes inside it with the
// colours of the light scheme, whichever the page shows (a file is read on
// a white slide or on paper), and it carries the page's title above the
// drawing and the legend of the kinds of record it draws below it
// (caption.js), so that it means the same alone.
import drawingCss from './drawing.css';
import { svg, SVG_NS } from './dom.js';
import { caption, kindsDrawn } from './caption.js';
import { f1 } from '../model/curves.js';
import { bytesFromBase64 } from '../model/base64.js';
import { arrowSize } from '../model/arrow.js';

const MARGIN = 20;
const PNG_MAX_SIDE = 4096;
const HI_DPI = 2;   // a PNG's pixels per pixel of the page: its title and legend are twice the page's text

// The drawing as a standalone SVG document (text). titleOf(el) gives the
// full text of a record or vertex element, put in as its <title>; title is
// the page's title line; px is how many of the file's units make a pixel of
// the picture it is to be shown as (1 for the SVG file, 1 / scale for a PNG
// drawn at scale), so that the title and legend are as large as the page's
// text there. The layers of records and vertices (thousands of elements)
// are not copied: the browser writes them out as they are (as quick as
// XMLSerializer is), and their titles go into that text (layerMarkup); the
// rest of the drawing is a copy, changed for the file.
export function svgText(drawing, titleOf, title = '', px = 1) {
  const b = drawnBox(drawing);
  const x = b.x - MARGIN, y = b.y - MARGIN, w = b.width + 2 * MARGIN, h = b.height + 2 * MARGIN;
  const cap = caption(title, kindsDrawn(drawing), w / px);
  // The title above the drawing and the legend below it, as wide as they need.
  const top = y - cap.above * px, W = Math.max(w, cap.width * px), H = h + (cap.above + cap.below) * px;
  const written = WRITTEN.map((id) => drawing.querySelector(`#${id}`)).filter(Boolean);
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
  forFile(copy.querySelectorAll(TITLED), drawing.querySelectorAll(TITLED_ELSEWHERE), titleOf);
  copy.querySelectorAll('[class=""]').forEach((el) => el.removeAttribute('class'));
  cap.head.setAttribute('transform', `translate(${r1(x)},${r1(top)}) scale(${px})`);
  cap.foot.setAttribute('transform', `translate(${r1(x)},${r1(y + h)}) scale(${px})`);
  copy.prepend(svg('style', {}, lightCss(drawing) + drawingCss),
               // (a unit over each edge, so that a picture of it has none uncovered)
               svg('rect', { class: 'background', x: r1(x - 1), y: r1(top - 1), width: r1(W + 2), height: r1(H + 2) }));
  copy.append(cap.head, cap.foot);
  let text = escapeWide(new XMLSerializer().serializeToString(copy));
  for (const layer of written) text = text.replace(`<!--${layer.id}-->`, () => layerMarkup(layer, titleOf));
  return text;
}

const TITLED = '[data-record],[data-vertex]';
// The layers written out as they are rather than copied, and the titled
// elements outside them.
const WRITTEN = ['edges', 'vertices'];
const TITLED_ELSEWHERE = TITLED.split(',').map((s) => `${s}:not(${WRITTEN.map((id) => `#${id} *`).join(', ')})`).join(',');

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

// The markup of the elements in a layer, for the file: each record or
// vertex with its title, and no tab stop or highlight mark. The layer's
// elements of records and vertices have no children, so the browser writes
// each as <tag .../>, and the k-th "/>" ends the k-th of them (the few
// others, vertex ids, have text; a ">" in a value is written as "&gt;").
// Where that does not hold, the layer is copied and written as the rest is.
function layerMarkup(layer, titleOf) {
  const els = layer.querySelectorAll(TITLED);
  let text = inner(layer).split(' tabindex="-1"').join('');   // (the vertices' tab stop, as roving.js sets it)
  if (text.includes(' incident')) text = text.replace(/ incident(?=[ "])/g, '');
  const pieces = escapeWide(text).split('/>');
  if (pieces.length !== els.length + 1 || /tabindex=/.test(text)) {
    const copy = layer.cloneNode(true);
    forFile(copy.querySelectorAll(TITLED), els, titleOf);
    return inner(copy);
  }
  const out = [pieces[0]];
  els.forEach((el, k) => {
    const title = titleOf(el);
    out.push(title ? `><title>${escapeXml(title)}</title></${el.localName}>` : '/>', pieces[k + 1]);
  });
  return out.join('');
}

// Readies els, the copies of the records and vertices originals, for the
// file: each with its title, no tab stop and no highlight mark.
function forFile(els, originals, titleOf) {
  els.forEach((el, k) => {
    el.classList.remove('incident');
    el.removeAttribute('tabindex');
    const text = titleOf(originals[k]);
    if (text) el.prepend(svg('title', {}, text));
  });
}

// The markup of what is inside el.
function inner(el) {
  if (!el.firstChild) return '';
  const text = new XMLSerializer().serializeToString(el);
  return text.slice(text.indexOf('>') + 1, text.lastIndexOf('</'));
}

// Text escaped for the file's markup (escapeXml), and markup with every
// character beyond ASCII as a reference (escapeWide): that keeps the whole
// file's text at one byte a character (one dash in a title would have the
// browser hold and encode all of it at two).
const XML = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
const escapeXml = (text) => escapeWide(text.replace(/[&<>"]/g, (c) => XML[c]));
const escapeWide = (markup) => markup.replace(/[^\x00-\x7f]/gu, (c) => `&#${c.codePointAt(0)};`);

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

export function downloadSvg(drawing, titleOf, title) {
  download(new Blob([svgText(drawing, titleOf, title)], { type: 'image/svg+xml' }), 'graph.svg');
}

// Draws the standalone SVG on a canvas and downloads that as PNG: the
// graph's drawing at twice its own size, but no bigger than twice the
// drawing's size on screen (so a big graph is a picture of screen size, not
// of megapixels), its title and legend at HI_DPI times the page's text. The
// PNG is encoded at once (toDataURL): canvas.toBlob may wait for the
// browser to be idle, which it is not while the layout settles.
export async function downloadPng(drawing, title) {
  const b = drawnBox(drawing), screen = drawing.getBoundingClientRect();
  const w = b.width + 2 * MARGIN, h = b.height + 2 * MARGIN;
  let scale = Math.min(HI_DPI, HI_DPI * screen.width / w, HI_DPI * screen.height / h, PNG_MAX_SIDE / Math.max(w, h));
  const text = svgText(drawing, () => '', title, HI_DPI / scale);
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
