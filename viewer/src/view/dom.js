// Making elements (text from a link only ever goes in through textContent or
// setAttribute, never as markup), and the page's own address.
export const SVG_NS = 'http://www.w3.org/2000/svg';

export function svg(name, attrs = {}, text) {
  const node = document.createElementNS(SVG_NS, name);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, v);
  if (text !== undefined) node.textContent = text;
  return node;
}

export function html(name, attrs = {}, text) {
  const node = document.createElement(name);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, v);
  if (text !== undefined) node.textContent = text;
  return node;
}

export const $ = (id) => document.getElementById(id);

// Sets an attribute only where its value changes (null: takes it away):
// set again to the same value, it would still have the browser restyle the
// element, lay it out and paint it again.
export function setAttr(el, name, value) {
  if (value === null) { if (el.hasAttribute(name)) el.removeAttribute(name); return; }
  const text = String(value);
  if (el.getAttribute(name) !== text) el.setAttribute(name, text);
}

// This page's own address, without its query or fragment.
export const ownAddress = () => location.href.split(/[?#]/)[0];
