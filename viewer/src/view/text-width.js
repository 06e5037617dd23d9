// The width of a label's text in the drawing's font, measured once per
// character on a canvas and cached; costs one canvas for the page. Other
// text (an exported file's title) is measured whole, in its own font.
const FONT = '13px sans-serif';

let context = null;
const widths = new Map();
// Text width in px, from the canvas' measure of each character (cached).
export function textWidth(text) {
  let w = 0;
  for (const ch of text) {
    if (!widths.has(ch)) widths.set(ch, fontWidth(ch, FONT));
    w += widths.get(ch);
  }
  return w;
}

// Text width in px in a CSS font ('bold 16px sans-serif').
export function fontWidth(text, font) {
  if (!context) context = document.createElement('canvas').getContext('2d');
  if (context.font !== font) context.font = font;
  return context.measureText(text).width;
}
