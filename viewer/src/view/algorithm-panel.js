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

// matrix: the matrix panel (it takes the marks too); ask: { run(algorithm,
// source), step(k, last), stop() }, the page's rules for the run asked for,
// which come back as show().
export function wireAlgorithms(matrix, ask) {
  const select = $('algorithm'), source = $('algorithm-source'), runButton = $('algorithm-run'), clear = $('algorithm-clear');
  const slider = $('algorithm-step'), back = $('algorithm-back'), forward = $('algorithm-forward');
  const marks = makeMarks($('algorithm-labels'), () => [[$('adjacency'), true], [$('all-edges'), false], [$('memory'), true]], matrix);
  let store = null, parts = null, at = null;   // what the page shows
  let made = null;                             // the run made of the one asked for (page-state.js), or null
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
      button.addEventListener('click', () => { select.value = offer; request(); });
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

  // Shows the run asked for (the page state's, null: none) on the store
  // shown, made again when either is another than the one made.
  function present(now) {
    const same = made && now && made.store === store && made.algorithm === now.algorithm && Object.is(made.source, now.source);
    if (!now || !store) made = null;
    else if (!same) made = { store, algorithm: now.algorithm, source: now.source, run: null };
    refusal = null;
    if (made && !made.run && !cannotRun(now.algorithm, store, ALGORITHMS[now.algorithm].source ? now.source : null)) {
      made.run = runAlgorithm(now.algorithm, store, now.source);
    }
    const shown = made?.run && !made.run.error ? made.run : null;
    if (made?.run?.error) refusal = made.run;
    if (shown !== run) {
      if (run && !shown) player.stop();
      run = shown;
      cursor = run && makeCursor(run);
    }
    if (!run) { hide(); return; }
    $('algorithms').dataset.algorithm = run.algorithm;
    $('algorithm-shown').hidden = false;
    $('algorithm-key').textContent = KEYS[run.algorithm];
    slider.max = String(run.steps.length - 1);
    showStep(now.end ? run.steps.length - 1 : now.at);
    tools();
    player.label();
  }

  function hide() {
    delete $('algorithms').dataset.algorithm;
    $('algorithm-shown').hidden = true;
    marks.show(null, null, 0, parts, at);
    tools();
    player.label();
  }

  // Asks for the chosen algorithm from the chosen start vertex, or for
  // none where it cannot run (the note says why).
  const request = () => (tools() ? ask.stop() : ask.run(select.value, chosenSource()));
  const stepBy = (k) => ask.step(k, Number(slider.max));

  runButton.addEventListener('click', () => { player.stop(); request(); });
  clear.addEventListener('click', () => ask.stop());
  // Another algorithm or start vertex: a run shown is made again, a refusal is forgotten.
  select.addEventListener('change', () => {
    if (refusal) ask.stop();
    else if (run) { player.stop(); request(); } else tools();
  });
  source.addEventListener('input', () => {
    if (refusal) ask.stop();
    else if (run && !tools()) request(); else tools();
  });
  slider.addEventListener('input', () => { if (run) stepBy(Number(slider.value)); });
  back.addEventListener('click', () => stepBy(Number(slider.value) - 1));
  forward.addEventListener('click', () => stepBy(Number(slider.value) + 1));
  // While a run is shown the arrow keys step it, as they step the build otherwise (steps.js): on
  // the body, so that the drawing and the listings, which use them, have them first.
  document.body.addEventListener('keydown', (ev) => {
    if (!run || ev.defaultPrevented || ev.altKey || ev.ctrlKey || ev.metaKey) return;
    if (ev.target.closest?.('textarea, input, select, [contenteditable]')) return;
    const by = { ArrowLeft: -1, ArrowRight: 1 }[ev.key];
    if (!by) return;
    ev.preventDefault();
    stepBy(Number(slider.value) + by);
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
    // The page shows store (null: no graph), drawn as parts at the
    // positions at[v], and the page state's run (null: none).
    render(now, drawnParts, positions, asking = null) {
      store = now; parts = drawnParts; at = positions;
      present(asking);
    },
    // Only the run asked for changed.
    show: present,
    moved(positions) { at = positions; marks.moved(positions); },
    // The memory view or a listing was made again.
    refresh() { marks.refresh(); },
  };
}
