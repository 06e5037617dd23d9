// The console panel (#console): the program the page carries, run in it
// as in a terminal. It starts a run when the page opens; what the program
// prints goes to the output pane, what is typed goes to the program, and
// once a line has made it print a link the page shows that graph.
//
// #console carries data-state: 'waiting' while the program waits for
// input with nothing queued, 'ended' once it has exited (data-status then
// holds its exit status), 'stopped' when it trapped, 'running' otherwise.
//
// wireConsole(page) wires it once; page is
//   follow(query, address, reading)  show the graph of a link the program printed
//   open(query, address, reading)    show the graph of a link clicked in the output
//   read(reading)            the run has read more (the story may tell more)
//   restart()                Restart: show nothing until the new run prints a link
//   carryingOn()             a run rebuilding the graph shown has started
//   carryOn()                the input that rebuilds the graph shown, as
//                            programInput gives it with no end (or null)
// reading is what the run made of its input so far (model/reading.js).
// and it returns { canCarryOn(input), focus() }: canCarryOn for the page
// to say whether there is a graph to carry on from (#console-continue),
// input being programInput's result for the graph shown (its reason, if
// any, is why not) or null; focus puts the focus in the input line, for a
// page that shows no graph. Try an example (console-example.js) and
// Enlarge (enlarge.js) are wired here too. Where the page scrolls (the
// panes stacked, a phone), the input line, once it has the focus, is kept
// at the foot of the window with the rows above it, also when the window
// shrinks under it (a phone's keyboard opening).
// Costs: per line, the program's own time and a copy of its output; the
// picture is redrawn after the last line queued, and now and then while a
// long paste is fed (FOLLOW_MS, FOLLOW_SHARE).
import { programModule } from '../model/program-module.js';
import { startSession } from '../model/console-session.js';
import { ConsoleBuffer } from '../model/console-buffer.js';
import { Reading } from '../model/reading.js';
import { makeOutputView } from './console-output.js';
import { wireInput } from './console-input.js';
import { wireExample } from './console-example.js';
import { makeEnlarge } from './enlarge.js';
import { download } from './export.js';
import { $, ownAddress } from './dom.js';

const FOLLOW_MS = 250;   // while a paste is fed, the picture follows at most this often,
const FOLLOW_SHARE = 4;  // and leaves the feeding at least this many times the time it took

const STATES = {
  running: (s) => (s?.queued() > 1 ? `Working\u2026 ${s.queued()} lines to go.` : 'Working\u2026'),
  waiting: () => 'Waiting for input.',
  ended: (s) => `Ended, exit status ${s.status}.`,
  stopped: (s) => s.message,
};

// A run that printed more than the console keeps says so (model/console-buffer.js).
const megabytes = (bytes) => `${(bytes / 1e6).toFixed(bytes < 1e7 ? 1 : 0)} MB`;
const droppedNote = (buffer) => (buffer.dropped.bytes
  ? ` The console keeps the last ${megabytes(buffer.size)} of output: ${megabytes(buffer.dropped.bytes)} before it were dropped.` : '');

export function wireConsole(page) {
  $('console-region').hidden = false;
  const panel = $('console'), field = $('console-input'), status = $('console-status'), errors = $('console-errors');
  const decoder = new TextDecoder();
  let reading = new Reading();   // what the run made of its input
  const view = makeOutputView($('console-output'), field, (query) => `${ownAddress()}?${query}`,
                              (query, address) => page.open(query, address, reading));
  let buffer = new ConsoleBuffer();
  let session = null;
  let generation = 0;   // runs started; handlers of an earlier one do nothing
  let checked = 0;      // lines of the buffer already looked through for a link
  let following = true; // the picture follows the program (not while carrying on)
  let nextFollow = 0;   // while feeding, the picture follows again from this time on

  function setState(state, s = null) {
    panel.dataset.state = state;
    if (state === 'ended') panel.dataset.status = String(s.status); else delete panel.dataset.status;
    status.textContent = status.title = STATES[state](s) + droppedNote(buffer);   // (the title: all of it, where the bar cuts it short)
    $('console-save').title = buffer.dropped.bytes ? `Download the last ${megabytes(buffer.size)} the program printed (the console keeps no more)`
      : 'Download everything the program printed';
    const over = state === 'ended' || state === 'stopped';
    if (over && document.activeElement === field) $('console-restart').focus();   // the field is about to be disabled
    field.disabled = over;
    $('console-end').disabled = field.disabled;
    if (state === 'waiting' || over) for (const resolve of waiters.splice(0)) resolve(!over);
  }
  const waiters = [];   // waiting()'s, till the run waits or ends

  // Shows the graph of the last link printed since the last look, if any.
  function follow() {
    const started = performance.now();
    // (checked counts the lines the buffer dropped, too.)
    const link = buffer.lastLink(Math.max(0, checked - buffer.dropped.lines));
    checked = buffer.dropped.lines + Math.max(0, buffer.lineCount - 1);
    if (link) page.follow(link.query, link.address, reading);
    const now = performance.now();
    nextFollow = now + Math.max(FOLLOW_MS, FOLLOW_SHARE * (now - started));
  }

  // Starts a new run, fed lines first (each a line with its newline), without following them.
  async function start(lines = []) {
    session?.close();
    session = null;
    early.length = 0;
    const mine = ++generation;
    buffer = new ConsoleBuffer();
    const read = reading = new Reading(), typed = new TextDecoder(), printed = new TextDecoder();
    checked = 0;
    following = lines.length === 0;
    view.show(buffer);
    errors.textContent = '';
    errors.hidden = true;
    setState('running');
    const current = (fn) => (...args) => { if (mine === generation) fn(...args); };
    let run;
    try {
      run = await startSession(await programModule(), {
        output: current((bytes) => { buffer.append(bytes); view.changed(); read.printed(printed.decode(bytes, { stream: true })); }),
        typed: current((bytes, end) => {
          buffer.append(bytes, true);
          view.changed();
          read.typed(typed.decode(bytes, { stream: true }));
          if (end) read.end();
        }),
        errors: current((bytes) => { errors.textContent += decoder.decode(bytes, { stream: true }); errors.hidden = false; }),
        fed: current((s) => {
          if (following && performance.now() >= nextFollow) follow();
          status.textContent = STATES.running(s);
        }),
        settled: current((s) => {
          following = true;
          follow();
          page.read(read);
          setState(s.state, s);
        }),
      });
    } catch (err) {
      if (mine === generation) setState('stopped', { message: `the program stopped: ${err.message}` });
      return;
    }
    if (mine !== generation) { run.close(); return; }   // restarted meanwhile
    session = run;
    for (const line of lines) session.send(line);
    // (The run settled once before its lines were queued, which made the picture follow it.)
    if (lines.length) following = false;
    for (const [text, end] of early.splice(0)) send(text, end);
    setState(session.state, session);
  }

  // What is typed before the run has started waits for it.
  const early = [];
  const send = (text, end) => {
    if (field.disabled) return;
    if (!session) { early.push([text, end]); return; }
    if (end) session.finish(text); else session.send(`${text}\n`);
    setState(session.state, session);
  };
  const line = wireInput(field, { send: (text) => send(text, false), finish: (text) => send(text, true) });
  $('console-end').addEventListener('click', line.end);
  // A new run clears the line half typed for the last one; Restart shows
  // nothing until the new run prints a link.
  const restart = () => { line.reset(); page.restart(); start(); };
  const example = wireExample($('example'), field, {
    restart,
    waiting: () => (panel.dataset.state === 'waiting' ? Promise.resolve(true)
      : field.disabled ? Promise.resolve(false) : new Promise((resolve) => waiters.push(resolve))),
    enter: line.enter,
  });
  $('console-restart').addEventListener('click', () => { example.stop(); restart(); field.focus(); });
  // As in a terminal, a click in the output (not a link, nor the end of a selection) is for typing.
  $('console-output').addEventListener('click', (event) => {
    if (!event.defaultPrevented && !field.disabled && document.getSelection().isCollapsed) field.focus();
  });
  $('console-continue').addEventListener('click', () => {
    const input = page.carryOn();
    if (!input || input.reason) return;
    example.stop();
    line.reset();
    page.carryingOn();
    start(input.text.match(/[^\n]*\n/g));
    field.focus();
  });
  const save = (parts, name) => download(new Blob(parts, { type: 'text/plain' }), name);
  $('console-save').addEventListener('click', () => save(buffer.output(), 'output.txt'));
  $('console-save-input').addEventListener('click', () => save(buffer.input(), 'session.txt'));

  makeEnlarge($('console-enlarge'), $('console-region'), (on) => { if (on && !field.disabled) field.focus(); });
  const output = $('console-output');
  const reveal = () => {
    if (document.activeElement === field && document.documentElement.scrollHeight > innerHeight) output.scrollIntoView({ block: 'end' });
  };
  field.addEventListener('focus', reveal);
  // (body.typing: while a line is typed, what is pinned at the foot of a narrow screen lets go, style.css)
  field.addEventListener('focus', () => document.body.classList.add('typing'));
  field.addEventListener('blur', () => document.body.classList.remove('typing'));
  addEventListener('resize', reveal);
  visualViewport?.addEventListener('resize', reveal);

  // The first run starts after the page's first paint (the program's
  // compiling and the pane's measuring would hold the picture up), unless
  // Restart or the example was quicker.
  requestAnimationFrame(() => setTimeout(() => { if (!generation) start(); }));

  return {
    focus() { field.focus({ preventScroll: true }); },
    canCarryOn(input) {
      const button = $('console-continue');
      button.disabled = !input || Boolean(input.reason);
      button.title = input?.reason ||
        (input ? 'Start a new run fed with the graph shown, to type its next record' : 'Show a graph first');
    },
  };
}
