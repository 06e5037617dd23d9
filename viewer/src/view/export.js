// Downloads of the drawing (SVG, PNG) and the link of the graph shown.
// The SVG is standalone: the drawing's style sheet goes inside it with the
// colours of the theme shown now, so opened alone it looks as on screen.
import drawingCss from './drawing.css';
import { svg } from './dom.js';
import { f1 } from '../model/curves.js';
import { bytesFromBase64 } from '../model/base64.js';
import { arrowSize } from '../model/arrow.js';

const MARGIN = 20;
const PNG_MAX_SIDE = 4096;

// The drawing as a standalone SVG document (text). titleOf(el) gives the
// full text of a record or vertex element, put in as its <title>.
export function svgText(drawing, titleOf) {
  const b = drawnBox(drawing);
  const x = b.x - MARGIN, y = b.y - MARGIN, w = b.width + 2 * MARGIN, h = b.height + 2 * MARGIN;
  const copy = drawing.cloneNode(true);
  for (const a of ['id', 'class', 'role', 'aria-label', 'style']) copy.removeAttribute(a);
  copy.setAttribute('xmlns', 'http://www.w3.org/2000/svg');
  copy.setAttribute('viewBox', `${r1(x)} ${r1(y)} ${r1(w)} ${r1(h)}`);
  copy.setAttribute('width', String(Math.ceil(w)));
  copy.setAttribute('height', String(Math.ceil(h)));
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
  const originals = drawing.querySelectorAll('[data-record],[data-vertex]');
  copy.querySelectorAll('[data-record],[data-vertex]').forEach((el, k) => {
    el.classList.remove('incident');
    el.removeAttribute('tabindex');
    const text = titleOf(originals[k]);
    if (text) el.prepend(svg('title', {}, text));
  });
  copy.querySelectorAll('[class=""]').forEach((el) => el.removeAttribute('class'));
  copy.prepend(svg('style', {}, themeCss(drawing) + drawingCss),
               svg('rect', { class: 'background', x: r1(x), y: r1(y), width: r1(w), height: r1(h) }));
  return new XMLSerializer().serializeToString(copy);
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

// The values of the colour variables the drawing's style sheet uses, as shown now.
function themeCss(drawing) {
  const style = getComputedStyle(drawing);
  const names = [...new Set(drawingCss.match(/--[\w-]+/g))];
  return `svg { ${names.map((n) => `${n}: ${style.getPropertyValue(n).trim()};`).join(' ')} }\n`;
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

export function downloadSvg(drawing, titleOf) {
  download(new Blob([svgText(drawing, titleOf)], { type: 'image/svg+xml' }), 'graph.svg');
}

// Draws the standalone SVG on a canvas and downloads that as PNG: twice the
// size of the graph's own drawing, but no bigger than twice the drawing's
// size on screen (so a big graph is a picture of screen size, not of
// megapixels). The PNG is encoded at once (toDataURL): canvas.toBlob may wait
// for the browser to be idle, which it is not while the layout settles.
export async function downloadPng(drawing) {
  const text = svgText(drawing, () => '');
  const img = new Image();
  img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(text);
  await img.decode();
  const screen = drawing.getBoundingClientRect();
  const w = img.naturalWidth, h = img.naturalHeight;
  const scale = Math.min(2, 2 * screen.width / w, 2 * screen.height / h, PNG_MAX_SIDE / Math.max(w, h));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(w * scale));
  canvas.height = Math.max(1, Math.round(h * scale));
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
