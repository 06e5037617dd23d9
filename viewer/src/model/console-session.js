// One run of the program as the console drives it: the text sent to it
// waits in a queue, in order, and is fed to the program a piece at a time
// between turns of the event loop, so a long paste never holds the page for
// longer than a slice. No DOM: it runs in the page and in node alike.
//
//   const session = await startSession(module, {
//     output(bytes) {}, errors(bytes) {},  // standard output and error, in chunks
//     typed(bytes, end) {},               // a piece of input as the program takes it; end: the input ends after it
//     fed(session) {},                    // after each slice of pieces fed, while more are queued
//     settled(session) {},                // waiting with nothing queued, or ended, or stopped
//   });
//   session.send('0 1 5\n');              // queued; a line is a piece
//   session.finish('2 1');                // queued: that text, then end of input
//   session.state                         // 'running' | 'waiting' | 'ended' | 'stopped'
//   session.status, session.message       // the exit status once ended; why it stopped
//   session.close()                       // drops what is queued and feeds nothing more
// The third argument may give { args, turn }: the command line, and
// turn(fn), which runs fn on a later turn of the event loop (by default a
// MessageChannel, made on first use; node's tests pass setImmediate).
//
// The program itself (wasi-host.js) stays alive between pieces, waiting
// in its read, so a piece costs what the program does with it; what it
// prints for one piece is cut into slices too (the run pauses at a write).
import { startProgram } from './wasi-host.js';

const SLICE_MS = 8;   // longest time spent feeding before the page gets a turn
const PIECE = 1 << 16; // a longer line is fed in pieces of this many bytes, a slice of its own each
const encoder = new TextEncoder();

// A turn of the event loop that is not delayed as nested timers are.
function nextTurn() {
  if (typeof MessageChannel === 'undefined') return (fn) => setTimeout(fn, 0);
  const channel = new MessageChannel();
  const waiting = [];
  channel.port1.onmessage = () => waiting.shift()();
  return (fn) => { waiting.push(fn); channel.port2.postMessage(0); };
}
let later = null;

export async function startSession(module, hooks = {}, { args, turn } = {}) {
  const on = { output() {}, errors() {}, typed() {}, fed() {}, settled() {}, ...hooks };
  const queue = [];   // { bytes, end, last }: last, the final piece of what one send or finish queued
  let lines = 0;      // sends and finishes not yet fed whole
  let scheduled = false, closed = false;
  const schedule = turn || ((fn) => (later ||= nextTurn())(fn));

  const session = {
    state: 'running', status: null, message: null,
    send(text) { push({ bytes: encoder.encode(text), end: false }); },
    finish(text = '') { push({ bytes: encoder.encode(text), end: true }); },
    queued: () => lines,
    close() { closed = true; queue.length = 0; lines = 0; },
  };

  // Queues what one send or finish gives, cut into pieces of at most PIECE
  // bytes: the program reads a megabyte line for a hundred milliseconds and
  // more, which in one piece would hold the page as long.
  function push({ bytes, end }) {
    if (closed || session.state === 'ended' || session.state === 'stopped') return;
    for (let at = 0; at + PIECE < bytes.length; at += PIECE) {
      queue.push({ bytes: bytes.subarray(at, at + PIECE), end: false, last: false });
    }
    const rest = bytes.length > PIECE ? bytes.subarray(Math.floor((bytes.length - 1) / PIECE) * PIECE) : bytes;
    queue.push({ bytes: rest, end, last: true });
    lines += 1;
    session.state = 'running';
    if (!scheduled) { scheduled = true; schedule(drain); }
  }

  // Feeds queued pieces while the program waits for them, for one slice;
  // a run paused in the middle of its output (too much for one slice) goes
  // on first, a slice at a time.
  function drain() {
    scheduled = false;
    if (closed) return;
    if (run.state === 'paused') run.resume();
    const until = Date.now() + SLICE_MS;
    while (queue.length && run.state !== 'paused' && Date.now() < until) {
      if (run.state !== 'waiting') { queue.length = 0; lines = 0; break; }   // it has ended: the rest is never read
      const { bytes, end, last } = queue.shift();
      if (last) lines -= 1;
      on.typed(bytes, end);
      if (bytes.length) run.feed(bytes);
      if (end) run.end();
      if (bytes.length > PIECE / 2) break;   // a long piece is a slice of its own
    }
    if (queue.length || run.state === 'paused') {
      scheduled = true;
      schedule(drain);
      on.fed(session);
    } else {
      settle();
    }
  }

  function settle() {
    session.state = run.state;
    session.status = run.status;
    on.settled(session);
  }

  const run = await startProgram(module, {
    stdout: (bytes) => on.output(bytes),
    stderr: (bytes) => on.errors(bytes),
    stopped: (message) => { session.message = message; },
  }, args, { slice: SLICE_MS });
  if (run.state === 'paused') { scheduled = true; schedule(drain); } else if (!closed && !queue.length) settle();
  return session;
}
