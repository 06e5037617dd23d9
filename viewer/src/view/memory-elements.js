// The memory view's elements, made from its layout (model/memory-layout.js):
// a box per record held, a cell per list head, an arrow per pointer, and
// build(), which makes them all for a graph once and sorts them by the
// step they come with, so that showing another step only adds or takes
// away elements (view/memory.js); grow() adds those of records typed since,
// first moving what is built where the grown layout has it elsewhere.
//
// A box's left field is its nextAll link, its right field its nextAdj
// link: a dot where a pointer leaves, a slash when it is null. A box or a
// head keeps its fields ({ el, x, y } by kind: next-all, next-adj or head),
// so a pointer that comes or goes can turn its field into the other, and
// its parts (rect, strip, text) and place, so that it can be moved: its
// attributes set again in place, in the order they were made in, as the
// view must be the same whichever way it came to be.
import { fateText } from '../model/records.js';
import { pointers, H, STRIP, INSET, BASELINE, HEAD_W, PAD } from '../model/memory-layout.js';
import { svg, setAttr } from './dom.js';

export function el(name, attrs, ...children) {
  const node = svg(name, attrs);
  node.append(...children);
  return node;
}

const text = (x, y, s, cls) => el('text', { x, y, class: cls }, s);
const slashAt = (x, y) => ({ d: `M${x + 2},${y + H - 3} L${x + STRIP - 2},${y + 3}` });
const dotAt = (x, y) => ({ cx: x + STRIP / 2, cy: y + H / 2 });
const nullSlash = (x, y) => el('path', { class: 'null', ...slashAt(x, y) });
const dot = (x, y) => el('circle', { class: 'dot', ...dotAt(x, y), r: 2.2 });
const nullField = ([x, y]) => ({ el: nullSlash(x, y), x, y });

function setField(holder, kind, linked) {
  const f = holder.fields[kind];
  const now = linked ? dot(f.x, f.y) : nullSlash(f.x, f.y);
  f.el.replaceWith(now);
  f.el = now;
}

// Where the parts of a box or a head go, for making it and for moving it.
const boxPlaces = ({ x, y, w }) => ({
  rect: { x, y }, strip: { d: `M${x + STRIP},${y} V${y + H} M${x + w - STRIP},${y} V${y + H}` },
  text: { x: x + STRIP + INSET, y: y + BASELINE }, fields: { 'next-all': [x, y], 'next-adj': [x + w - STRIP, y] },
});
const headPlaces = ({ x, y }) => ({
  rect: { x, y }, strip: { d: `M${x + HEAD_W - STRIP},${y} V${y + H}` },
  text: { x: x + INSET + 2, y: y + BASELINE }, fields: { head: [x + HEAD_W - STRIP, y] },
});

// A box or a head put at another place: its parts' attributes set again, in place.
function move(holder, to, places) {
  if (holder.at.x === to.x && holder.at.y === to.y) return;
  holder.at = to;
  for (const part of ['rect', 'strip', 'text']) {
    for (const [k, v] of Object.entries(places[part])) holder.parts[part].setAttribute(k, v);
  }
  for (const [kind, [x, y]] of Object.entries(places.fields)) {
    const f = holder.fields[kind];
    Object.assign(f, { x, y });
    for (const [k, v] of Object.entries(f.el.matches('.dot') ? dotAt(x, y) : slashAt(x, y))) f.el.setAttribute(k, v);
  }
}

// The chains a box is on, for data-chain: allEdges holds every first record.
const chainsOf = (b) => [b.second ? null : 'all', b.chain].filter((c) => c !== null).join(' ');

// A record's box: what the program says of it is its name, for the
// pointer's title and for the keyboard's focus (view/memory-keys.js).
function recordBox(b) {
  const { w, record } = b, places = boxPlaces(b);
  const about = b.second ? `#${record.i} second record, on vertex ${record.b}'s chain` : fateText(b.fate);
  const g = el('g', { class: 'box', 'data-box': '', 'data-record': record.i, 'data-key': b.key,
                      'data-state': b.fate.state, 'data-chain': chainsOf(b), role: 'img', 'aria-label': about });
  if (b.second) g.setAttribute('data-second', '');
  const fields = { 'next-all': nullField(places.fields['next-all']), 'next-adj': nullField(places.fields['next-adj']) };
  const parts = {
    rect: el('rect', { ...places.rect, width: w, height: H, rx: 3 }),
    strip: el('path', { class: 'strip', ...places.strip }),
    text: el('text', places.text, el('tspan', { class: 'number' }, b.number), ` ${b.label}`),
  };
  g.append(el('title', {}, about), parts.rect, parts.strip, parts.text, fields['next-all'].el, fields['next-adj'].el);
  return { el: g, fields, parts, at: b };
}

// A head: the name of the pointer and its one field.
function headCell(head) {
  const { vertex } = head, places = headPlaces(head);
  const g = el('g', { class: 'head', 'data-chain': vertex });
  if (vertex === 'all') g.setAttribute('data-all-edges-head', '');
  else g.setAttribute('data-head', vertex);
  const what = vertex === 'all' ? 'allEdges: the newest record, which starts the chain of every record'
    : `adj[${vertex}]: the first record of vertex ${vertex}'s chain (null while it has none)`;
  const fields = { head: nullField(places.fields.head) };
  const parts = {
    rect: el('rect', { ...places.rect, width: HEAD_W, height: H, rx: 3 }),
    strip: el('path', { class: 'strip', ...places.strip }),
    text: text(places.text.x, places.text.y, head.label, 'name'),
  };
  g.append(el('title', {}, what), parts.rect, parts.strip, parts.text, fields.head.el);
  return { el: g, fields, parts, at: head };
}

export function arrow(p) {
  // The allEdges head starts the nextAll chain, so it is drawn as nextAll is.
  const allChain = p.chain === 'all';
  const cls = ['pointer', p.kind === 'head' ? 'head-pointer' : p.kind];
  if (allChain) cls.push('all-chain');
  const attrs = { class: cls.join(' '), d: p.d, 'data-chain': p.chain,
                  'marker-end': `url(#memory-${allChain ? 'all' : 'adj'}-arrow)` };
  if (p.kind === 'next-all') attrs['data-next-all'] = '';
  if (p.kind === 'next-adj') attrs['data-next-adj'] = '';
  if (p.kind === 'head') { attrs['data-head-pointer'] = p.chain; attrs['data-to'] = p.to.key; }
  else attrs['data-from'] = p.from.key;
  return el('path', attrs);
}

// An arrowhead of one size, however thick its line (a lit arrow is thicker).
export const marker = (id) => el('marker', { id, viewBox: '0 0 10 10', refX: 9, refY: 5, orient: 'auto',
                                             markerUnits: 'userSpaceOnUse', markerWidth: 7, markerHeight: 7 },
  el('path', { d: 'M0,0 L10,5 L0,10 z' }));

// Everything the view can show of a graph, built once: steps[s] holds what
// comes with record s (elements, each with its layer, and the fields its
// pointers turn from null to linked: [holder, kind, to]). The heads go in
// layers.heads, a group per column of rows (with a backdrop the boxes pass
// under when the heads are held at the view's edge: view/memory-zoom.js).
export function build(store, placed, layers) {
  const heads = new Map(placed.heads.map((h) => [h.vertex, headCell(h)]));
  const columns = placed.spans.map((span) => el('g', { class: 'column' },
    el('rect', { class: 'backdrop', x: span.x - PAD, y: 0, width: HEAD_W + PAD + 2, height: placed.height })));
  layers.heads.replaceChildren(...columns);
  const built = { steps: [{ parts: [], links: [] }], boxes: new Map(), heads, arrows: new Map(), noChain: null,
                  allHead: heads.get('all'), columns };
  grow(built, store, placed, layers, 0);
  return built;
}

const columnOf = (placed, x) => { let c = 0; while (c + 1 < placed.spans.length && placed.spans[c + 1].x <= x) c++; return c; };
const arrowKey = (p) => `${p.kind} ${p.from ? p.from.key : p.head.vertex}`;

// Adds to built what comes with the records after the first `from`, for
// store grown from the one built and laid out (placed) in as many columns.
// Unless every box built is where it was (model/memory-growth.js:
// moved false), what is built is first moved to its places in placed, in
// place. The new records' steps are made as build makes them, so that the
// view shows the same elements in the same order either way.
export function grow(built, store, placed, layers, from, moved = true) {
  const { steps, boxes, heads, arrows, columns } = built;
  while (steps.length <= store.allEdges.length) steps.push({ parts: [], links: [] });
  for (const b of placed.boxes) {
    if (b.record.i <= from) { if (moved) move(boxes.get(b.key), b, boxPlaces(b)); continue; }
    const holder = recordBox(b);
    boxes.set(b.key, holder);
    steps[b.record.i].parts.push([layers.boxes, holder.el]);
  }
  for (const p of pointers(store, placed)) {
    if (p.since <= from) { if (moved) setAttr(arrows.get(arrowKey(p)), 'd', p.d); continue; }
    // The nextAll arrows go under the boxes they cross, the rows' arrows over them.
    const a = arrow(p);
    arrows.set(arrowKey(p), a);
    steps[p.since].parts.push([p.chain === 'all' ? layers.under : layers.over, a]);
    if (p.kind === 'head') steps[p.since].links.push([heads.get(p.head.vertex), 'head', p.to.key]);
    else steps[p.since].links.push([boxes.get(p.from.key), p.kind, null]);
  }
  if (moved) placeHeads(built, placed);
  const loose = placed.boxes.find((b) => b.chain === null);
  if (loose?.record.i > from) {
    built.noChain = [columns[columnOf(placed, placed.noChain.x)], text(placed.noChain.x, placed.noChain.y + BASELINE, 'no chain', 'name')];
    steps[loose.record.i].parts.push(built.noChain);
  }
  for (const c of columns) setAttr(c.firstChild, 'height', placed.height);   // (the picture may be taller)
}


// The heads, each in its column's group (the one below the label of the
// records on no chain, where it is shown) at its place in placed.
function placeHeads(built, placed) {
  const { heads, columns, noChain } = built;
  placed.spans.forEach((span, c) => setAttr(columns[c].firstChild, 'x', span.x - PAD));
  // (each in its column, in the order build makes them: put again only where one changed column)
  const same = placed.heads.every((h) => heads.get(h.vertex).el.parentNode === columns[columnOf(placed, h.x)]);
  for (const h of placed.heads) {
    const cell = heads.get(h.vertex);
    move(cell, h, headPlaces(h));
    if (!same) columns[columnOf(placed, h.x)].append(cell.el);
  }
  if (!noChain) return;
  const [, label] = noChain, shown = label.isConnected;
  label.setAttribute('x', placed.noChain.x);
  label.setAttribute('y', placed.noChain.y + BASELINE);
  noChain[0] = columns[columnOf(placed, placed.noChain.x)];
  if (shown) noChain[0].append(label);
}

export function link([holder, kind, to], linked) {
  setField(holder, kind, linked);
  if (to && linked) holder.el.setAttribute('data-to', to);
  else if (to) holder.el.removeAttribute('data-to');
}
