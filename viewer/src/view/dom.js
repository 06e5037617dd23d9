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

// This page's own address, without its query or fragment.
export const ownAddress = () => location.href.split(/[?#]/)[0];
