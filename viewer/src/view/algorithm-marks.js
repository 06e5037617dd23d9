// A run's step, marked wherever the page shows a vertex or a record
// (model/algorithms/marks.js says which attributes mean what): the drawing's
// vertices and records, a label beside each vertex with its distance or the
// place of its visit, the listings' entries and lines, the memory view's
// boxes and heads, and the matrix (which marks its cells as it makes them).
// Costs: the drawing's vertices and records are set only where a mark
// changes; the listings and the memory view are gone over whole (they hold
// a few hundred elements at most), and again when a listing grows lines.
import { vertexMarks, recordMarks, vertexLabel, VERTEX_MARKS } from '../model/algorithms/marks.js';
import { R, f1 } from '../model/curves.js';
import { svg, setAttr } from './dom.js';

const LABELS_MAX = 500;   // above this many vertices no label is written beside them (the marks stay)

// The record marks of one element (an entry, a box, a path) with data-record. Where a
// record's second record has an element of its own (data-second: the adjacency listing,
// the memory view), the entry looked at is the one of its list (exact).
function markRecord(el, marks, exact = false) {
  const i = Number(el.dataset.record), c = marks?.considered;
  setAttr(el, 'data-tree', marks?.tree.has(i) ? '' : null);
  setAttr(el, 'data-cycle', marks?.cycle.has(i) ? '' : null);
  setAttr(el, 'data-considered', c && c.record === i && (!exact || c.second === ('second' in el.dataset)) ? '' : null);
}

// labelLayer: the drawing's layer for the labels beside the vertices;
// side(): [container, exact] of the listings and the memory view (exact:
// see markRecord); matrix: the matrix panel.
export function makeMarks(labelLayer, side, matrix) {
  let shown = null;       // { run, state, k, parts, records } marked now
  let marked = new Set(); // the drawing's paths that carry a record mark
  let labels = [];        // the labels beside the vertices, by vertex

  // The drawing's paths by record number, made once per drawing (parts).
  const pathsOf = (parts) => parts.byRecord || (parts.byRecord = new Map(parts.drawn.map((d, k) => [d.r.i, parts.paths[k]])));

  function drawing(parts, run, state, k, records) {
    const vm = run ? vertexMarks(run, state, k) : null;
    parts.vertices.forEach((c, v) => {
      for (const [name, value] of vm ? vm[v] : NONE) setAttr(c, name, value);
    });
    const paths = pathsOf(parts), now = new Set();
    if (records) {
      for (const i of [...records.tree, ...records.cycle, ...(records.considered ? [records.considered.record] : [])]) {
        const p = paths.get(i);
        if (p) now.add(p);
      }
    }
    for (const p of new Set([...marked, ...now])) markRecord(p, records);
    marked = now;
  }

  // The labels beside the vertices, at the positions at[v].
  function place(at) {
    labels.forEach((t, v) => { if (t && at[v]) { t.setAttribute('x', f1(at[v].x + R * 0.75)); t.setAttribute('y', f1(at[v].y - R * 0.8)); } });
  }
  function writeLabels(run, state, at) {
    const texts = run && run.count <= LABELS_MAX ? Array.from({ length: run.count }, (_, v) => vertexLabel(run, state, v)) : [];
    if (labels.length !== texts.length) { labelLayer.replaceChildren(); labels = texts.map(() => null); }
    texts.forEach((text, v) => {
      if (text === null) { labels[v]?.remove(); labels[v] = null; return; }
      if (!labels[v]) { labels[v] = svg('text', { class: 'algorithm-label', 'data-label-of': String(v) }); labelLayer.append(labels[v]); }
      if (labels[v].textContent !== text) labels[v].textContent = text;
    });
    place(at);
  }

  function others(records, run, k, state) {
    for (const [container, exact] of side()) for (const el of container.querySelectorAll('[data-record]')) markRecord(el, records, exact);
    const current = run ? run.steps[k]?.v ?? null : null;
    for (const line of document.querySelectorAll('#adjacency > .line')) line.removeAttribute('data-current');
    for (const head of document.querySelectorAll('#memory [data-head]')) setAttr(head, 'data-current', current !== null && head.dataset.head === String(current) ? '' : null);
    if (current !== null) document.querySelector(`#adjacency > .line:nth-child(${current + 1})`)?.setAttribute('data-current', '');
    matrix.mark(records && { ...records, current, visited: (v) => state.visit[v] >= 0 });
  }

  return {
    // Marks step k of run, its state given, on the drawing parts (run null: takes every mark away).
    show(run, state, k, parts, at) {
      if (!run && !shown) return;   // (nothing is marked: a graph's step need not go over its vertices)
      const records = run ? recordMarks(run, state, k) : null;
      shown = run ? { run, state, k, parts, records } : null;
      if (parts) drawing(parts, run, state, k, records);
      writeLabels(run, state, at || []);
      others(records, run, k, state);
    },
    // The vertices moved: the labels follow.
    moved(at) { if (labels.length) place(at); },
    // A listing or the memory view was made again: its elements take the marks shown.
    refresh() { if (shown) others(shown.records, shown.run, shown.k, shown.state); },
  };
}

const NONE = VERTEX_MARKS.map((name) => [name, null]);
