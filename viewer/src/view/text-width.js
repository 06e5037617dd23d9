// The width of a label's text in the drawing's font, measured once per
// character on a canvas and cached; costs one canvas for the page.
const FONT = '13px sans-serif';

let context = null;
const widths = new Map();
// Text width in px, from the canvas' measure of each character (cached).
export function textWidth(text) {
  if (!context) { context = document.createElement('canvas').getContext('2d'); context.font = FONT; }
  let w = 0;
  for (const ch of text) {
    if (!widths.has(ch)) widths.set(ch, context.measureText(ch).width);
    w += widths.get(ch);
  }
  return w;
}
