// The algorithms panel (#algorithms): pick an algorithm and a start
// vertex, Run it on the store shown, and step through the run with its own
// slider (#algorithm-step, its buttons, and the left and right arrow keys
// anywhere on the page while a run is shown), or Play it. At each step the
// story says what the algorithm did, the queue, stack or priority queue is
// listed, a line sums the state up (the result, at the last step), and
// every vertex and record the page shows is marked (algorithm-marks.js).
// The run is made by the model (model/algorithms/); this only shows a step.
// Moving the build's step runs the algorithm again on the store at that
// step. Costs: a run is made once per store (linear in its records, for
// all but Bellman-Ford); showing a step costs the changes since the step
// shown before (forward) or since the start (back), and marking it.
import { ALGORITHMS, cannotRun, runAlgorithm, stepStory, progress, frontierAt } from '../model/algorithms/index.js';
import { makeCursor } from '../model/algorithms/trace.js';
import { makeMarks } from './algorithm-marks.js';
import { makePlayer } from './play.js';
import { $, html } from './dom.js';

// What the marks mean, for each algorithm (style.css gives them their look).
const KEYS = {
  bfs: 'Green: visited, and the records it was reached by; a dashed rim: in the queue; orange: the vertex whose list is walked and the record looked at.',
  dfs: 'Green: visited, and the records it was reached by; a dashed rim: on the stack; orange: the vertex whose list is walked and the record looked at.',
  dijkstra: 'Beside each vertex its distance. Green: distance final, and the records of the shortest paths; a dashed rim: in the priority queue; orange: the vertex whose list is walked and the record looked at.',
  'bellman-ford': 'Beside each vertex its distance. Green: the records of the shortest paths so far; orange: the record relaxed; red: a negative cycle.',
  prim: 'Green: in the tree, with its records; a dashed rim: in the priority queue; orange: the vertex whose list is walked and the record looked at.',
  kruskal: 'Green: the records taken into the forest; orange: the record looked at.',
};

// Story pieces as nodes: a record named is a span that highlights it.
const piecesOf = (pieces) => pieces.map((p) => (typeof p === 'string' ? p
  : html('span', { class: 'story-record', 'data-record': String(p.record) }, p.text)));

// matrix: the matrix panel (it takes the marks too).
export function wireAlgorithms(matrix) {
  const select = $('algorithm'), source = $('algorithm-source'), runButton = $('algorithm-run'), clear = $('algorithm-clear');
  const slider = $('algorithm-step'), back = $('algorithm-back'), forward = $('algorithm-forward');
  const marks = makeMarks($('algorithm-labels'), () => [[$('adjacency'), true], [$('all-edges'), false], [$('memory'), true]], matrix);
  let store = null, parts = null, at = null;   // what the page shows
  let run = null, cursor = null;               // the run shown, or null
  let refusal = null;                          // a run refused (its story is the note), or null

  for (const [value, a] of Object.entries(ALGORITHMS)) select.append(html('option', { value }, a.label));

  const player = makePlayer($('play'), () => (run ? slider : $('step')),
                            () => (run ? `this run of ${ALGORITHMS[run.algorithm].label}` : 'the build, record by record,'));

  const chosenSource = () => (source.value.trim() === '' ? NaN : Number(source.value));

  // What can be run on the store shown: the options and the start vertex, and why not, in the note.
  function tools() {
    const why = store ? cannotRun(select.value, store, ALGORITHMS[select.value].source ? chosenSource() : null) : 'No graph is shown.';
    for (const option of select.options) {
      const off = Boolean(store?.directed && ALGORITHMS[option.value].spanning);
      option.disabled = off;
      option.title = off ? cannotRun(option.value, store) : '';
      option.textContent = ALGORITHMS[option.value].label + (off ? ': undirected graphs only' : '');
    }
    source.disabled = !ALGORITHMS[select.value].source;
    $('algorithm-source-label').classList.toggle('off', source.disabled);
    if (store) source.max = String(Math.max(0, store.count - 1));
    runButton.disabled = Boolean(why);
    clear.disabled = !run;
    const note = $('algorithm-note');
    note.hidden = !refusal && (!why || !store);
    if (!refusal) { note.replaceChildren(why || ''); return why; }
    note.replaceChildren(...piecesOf(stepStory(refusal, 0)));
    const offer = refusal.error.offer;
    if (offer) {
      const button = html('button', { id: 'algorithm-offer', type: 'button' }, `Run ${ALGORITHMS[offer].label} instead`);
      button.addEventListener('click', () => { select.value = offer; start(); });
      note.append(' ', button);
    }
    return why;
  }

  function showStep(k) {
    const last = run.steps.length - 1;
    k = Math.max(0, Math.min(k, last));
    slider.value = String(k);
    const state = cursor.at(k);
    back.disabled = k <= 0;
    forward.disabled = k >= last;
    $('algorithm-step-label').textContent = `step ${k} of ${last}`;
    $('algorithm-story').replaceChildren(...piecesOf(stepStory(run, k)));
    const f = frontierAt(run, state);
    $('algorithm-frontier').hidden = !f;
    if (f) {
      $('algorithm-frontier').replaceChildren(html('span', { class: 'frontier-name' }, `${f.name}: `),
        f.items.length ? f.items.join(f.name === 'stack' ? ' \u2192 ' : ', ') : '(empty)', f.more ? ` \u2026 and ${f.more} more` : '');
    }
    $('algorithm-result').textContent = progress(run, state, k);
    $('algorithm-result').classList.toggle('final', k === last);
    marks.show(run, state, k, parts, at);
  }

  // Runs the chosen algorithm on the store shown, at step k of the run (the last one: the result).
  function start(k = 0) {
    refusal = null;
    if (tools()) { stop(); return; }
    const made = runAlgorithm(select.value, store, chosenSource());
    if (made.error) { refusal = made; stop(); return; }
    run = made;
    cursor = makeCursor(run);
    $('algorithms').dataset.algorithm = run.algorithm;
    $('algorithm-shown').hidden = false;
    $('algorithm-key').textContent = KEYS[run.algorithm];
    slider.max = String(run.steps.length - 1);
    showStep(k === Infinity ? run.steps.length - 1 : k);
    tools();
    player.label();
  }

  function stop() {
    if (run) player.stop();
    run = null; cursor = null;
    delete $('algorithms').dataset.algorithm;
    $('algorithm-shown').hidden = true;
    marks.show(null, null, 0, parts, at);
    tools();
    player.label();
  }

  runButton.addEventListener('click', () => { player.stop(); start(); });
  clear.addEventListener('click', stop);
  // Another algorithm or start vertex: a run shown is made again, a refusal is forgotten.
  select.addEventListener('change', () => { refusal = null; if (run) { player.stop(); start(); } else tools(); });
  source.addEventListener('input', () => { refusal = null; if (run && !tools()) start(); else tools(); });
  slider.addEventListener('input', () => { if (run) showStep(Number(slider.value)); });
  back.addEventListener('click', () => showStep(Number(slider.value) - 1));
  forward.addEventListener('click', () => showStep(Number(slider.value) + 1));
  // While a run is shown the arrow keys step it, as they step the build otherwise (steps.js): on
  // the body, so that the drawing and the listings, which use them, have them first.
  document.body.addEventListener('keydown', (ev) => {
    if (!run || ev.defaultPrevented || ev.altKey || ev.ctrlKey || ev.metaKey) return;
    if (ev.target.closest?.('textarea, input, select, [contenteditable]')) return;
    const by = { ArrowLeft: -1, ArrowRight: 1 }[ev.key];
    if (!by) return;
    ev.preventDefault();
    showStep(Number(slider.value) + by);
  });
  // Where the step control and the story are docked at the foot of the screen (style.css), the
  // page ends with room for them, so its end can be scrolled to above them.
  const dock = $('algorithm-dock');
  new ResizeObserver(() => {
    const docked = Boolean(run) && getComputedStyle(dock).position === 'fixed';
    document.body.style.paddingBottom = docked ? `${dock.offsetHeight}px` : '';
  }).observe(dock);
  // The listings make their lines as they are scrolled to: new ones take the marks.
  for (const id of ['adjacency', 'all-edges']) new MutationObserver(() => marks.refresh()).observe($(id), { childList: true });
  tools();

  return {
    // The page shows store (null: no graph), drawn as parts at the positions at[v]; another
    // graph clears the run, another step of the same graph runs it again.
    render(now, drawnParts, positions) {
      const same = store && now && store.count === now.count && store.directed === now.directed && (run || refusal);
      store = now; parts = drawnParts; at = positions;
      if (!same) { refusal = null; if (run || !store) stop(); else tools(); return; }
      const k = Number(slider.value), end = k >= Number(slider.max);
      start(end ? Infinity : k);
    },
    moved(positions) { at = positions; marks.moved(positions); },
    // The memory view or a listing was made again.
    refresh() { marks.refresh(); },
  };
}
