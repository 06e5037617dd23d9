// The host that runs the program built to WebAssembly (a WASI command):
// a console's view of one run. It gives the module the ten WASI calls it
// imports, and fd_fdstat_get, which earlier builds of it imported, and
// nothing more: arguments, an empty environment, standard input from
// feed() and end(), standard output and standard error as byte chunks, and
// the exit. No DOM: it runs in the page and in node alike.
//
//   const run = await startProgram(module, {
//     stdout(bytes) {}, stderr(bytes) {},   // Uint8Array chunks, the host's own copies
//     waiting(run) {},                      // blocked reading, all input consumed
//     exit(status, run) {},                 // ended, with its exit status
//     stopped(message, run) {},             // "the program stopped: ..." (a trap, an abort)
//   });
//   run.feed('3\nn\n'); run.end();          // typed text (a string or a Uint8Array), then end of input
//   run.state                              // 'running' | 'waiting' | 'paused' | 'ended' | 'stopped'
//   run.status                             // the exit status once ended, else null
//   run.resume()                           // a paused run goes on (see slice)
//
// With the fourth argument { slice } (ms), a step that has run that long
// pauses at its next write to standard output (state 'paused', and the
// handler paused(run)), so that one record of a graph of millions of
// vertices, which prints tens of megabytes, need not hold the page for
// seconds; resume() goes on from there. Without it a step runs until the
// program reads or ends.
//
// startProgram resolves once the run first waits or finishes. Each feed()
// runs the program, synchronously, until it waits for input again or ends;
// feed() and end() called from a handler (which is given the run, as the
// first wait comes before startProgram resolves) only queue, and the run
// takes the input as soon as it reads. Output is handed on in chunks, all
// of it before the run waits or ends, never as one string: what the
// program writes is gathered into chunks of up to 64 KiB, and a single
// write of more than 64 KiB (a long line, such as a big graph's link) is
// handed on as a chunk of its own. So a run that prints tens of megabytes
// costs only what its receiver keeps.
// Costs: a line typed costs what the program does with it, plus two copies
// of its output, into the chunk being gathered and out of it into the
// chunk handed on (a write of more than 64 KiB is copied once). In node 20,
// an edge of a 300-vertex graph takes about 0.2 ms at the first hundred
// edges and 0.4 ms at the thousandth (medians, 1,000 random edges typed
// one by one).
//
// Staying alive between lines: the module is rewritten by wasm-opt
// --asyncify (cmake/Wasm.cmake). When the program reads and nothing has
// been typed, fd_read unwinds the program's call stack into a buffer and
// _start returns; the next feed() rewinds it, so the same fd_read call
// continues with the new input. A paused write is the same: fd_write
// unwinds before it writes, and on resume() the rewind calls it again. The buffer is memory below 64 KiB, which
// the link leaves free of the program's data (--global-base=65536):
// asyncify's header at 1 KiB (ASYNCIFY_DATA), the saved stack after it,
// up to 64 KiB (ASYNCIFY_END).

const ESUCCESS = 0;
const EBADF = 8;
const ENOSYS = 52;
const ESPIPE = 70;
const FILETYPE_CHARACTER_DEVICE = 2;
const RIGHT_FD_READ = 1n << 1n;
const RIGHT_FD_WRITE = 1n << 6n;

const ASYNCIFY_DATA = 1024;       // asyncify's header: where its stack is now, where it ends
const ASYNCIFY_END = 65536;       // the program's data starts here
const ASYNCIFY_REWINDING = 2;
const CLOCK_EVERY = 64;           // a sliced run looks at the clock at every this many writes

/** Thrown by proc_exit to leave the module; caught by the run. */
class Exit {
  constructor(status) { this.status = status; }
}

const encoder = new TextEncoder();

/**
 * One output stream (standard output or standard error): the bytes written
 * are gathered into chunks of up to CHUNK bytes, handed to send(bytes) when
 * a chunk is full and whenever the program stops running (it waits, ends or
 * traps), so nothing written is held back from the receiver once control
 * returns to it. Each chunk handed on is a new array that the receiver keeps.
 */
const CHUNK = 1 << 16;
const SHORT = 64;   // writes up to this long are copied byte by byte
class Output {
  constructor(send) {
    this.send = send;
    this.buf = new Uint8Array(CHUNK);
    this.size = 0;
    this.bytes = null;   // views of the module's memory, made again only when it grows
    this.view = null;
  }

  /** Appends the bytes that the iovecs at iovs name; returns their count. */
  gather(memory, iovs, count) {
    if (this.bytes?.buffer !== memory.buffer) { this.bytes = new Uint8Array(memory.buffer); this.view = new DataView(memory.buffer); }
    let total = 0;
    for (let i = 0; i < count; i++) {
      const ptr = this.view.getUint32(iovs + 8 * i, true);
      const len = this.view.getUint32(iovs + 8 * i + 4, true);
      this.append(this.bytes, ptr, len);
      total += len;
    }
    return total;
  }

  // Appends len bytes of from at ptr. (The program writes a line at a time:
  // most writes are short, and copying them byte by byte costs less than
  // making a view of each.)
  append(from, ptr, len) {
    if (this.size + len > CHUNK) this.flush();
    if (len > CHUNK) {
      this.send(from.slice(ptr, ptr + len));
    } else if (len <= SHORT) {
      const buf = this.buf;
      for (let i = 0; i < len; i++) buf[this.size + i] = from[ptr + i];
      this.size += len;
    } else {
      this.buf.set(from.subarray(ptr, ptr + len), this.size);
      this.size += len;
    }
  }

  flush() {
    if (this.size === 0) return;
    const chunk = this.buf.slice(0, this.size);
    this.size = 0;
    this.send(chunk);
  }
}

/**
 * Standard input as the bytes typed and not yet read, and whether input
 * has ended. Chunks are kept as given; a read takes from the front.
 */
class Input {
  constructor() {
    this.chunks = [];
    this.offset = 0;   // into chunks[0]
    this.ended = false;
  }

  push(bytes) { if (bytes.length > 0) this.chunks.push(bytes); }

  /** True when a read would return now: bytes are waiting, or input has ended. */
  ready() { return this.chunks.length > 0 || this.ended; }

  /** Moves up to the iovecs' room into memory; returns the count moved (0 at the end). */
  scatter(memory, iovs, count) {
    const view = new DataView(memory.buffer);
    let moved = 0;
    for (let i = 0; i < count && this.chunks.length > 0; i++) {
      let ptr = view.getUint32(iovs + 8 * i, true);
      let room = view.getUint32(iovs + 8 * i + 4, true);
      while (room > 0 && this.chunks.length > 0) {
        const chunk = this.chunks[0];
        const n = Math.min(room, chunk.length - this.offset);
        new Uint8Array(memory.buffer, ptr, n).set(chunk.subarray(this.offset, this.offset + n));
        ptr += n;
        room -= n;
        moved += n;
        this.offset += n;
        if (this.offset === chunk.length) {
          this.chunks.shift();
          this.offset = 0;
        }
      }
    }
    return moved;
  }
}

/**
 * Instantiates module (a WebAssembly.Module of the program) and runs it
 * until it first waits for input or ends. args are its command line,
 * program name first. Resolves to the run (see the top of this file).
 */
export async function startProgram(module, handlers = {}, args = ['edge-weighted-graph'], { slice = 0 } = {}) {
  const on = {
    stdout() {}, stderr() {}, waiting() {}, paused() {}, exit() {}, stopped() {}, ...handlers,
  };
  const input = new Input();
  const stdout = new Output((bytes) => on.stdout(bytes));
  const stderr = new Output((bytes) => on.stderr(bytes));
  const argBytes = args.map((a) => encoder.encode(`${a}\0`));
  let memory = null;
  let exports = null;
  let pausing = null;    // 'read' or 'write': fd_read or fd_write has begun to unwind the program
  let deadline = Infinity, writes = 0;   // a sliced step pauses at a write after deadline
  let resumed = false;   // a step goes on from a paused write: the rewind ends in fd_write

  const run = {
    state: 'running',
    status: null,
    feed(text) {
      input.push(typeof text === 'string' ? encoder.encode(text) : Uint8Array.from(text));
      pump();
    },
    end() {
      input.ended = true;
      pump();
    },
    resume() {
      if (run.state === 'paused') pump(false, true);
    },
  };

  // Unwinds the program's call stack into asyncify's buffer; _start then returns.
  function unwind(why) {
    const view = new DataView(memory.buffer);
    view.setUint32(ASYNCIFY_DATA, ASYNCIFY_DATA + 8, true);
    view.setUint32(ASYNCIFY_DATA + 4, ASYNCIFY_END, true);
    exports.asyncify_start_unwind(ASYNCIFY_DATA);
    pausing = why;
  }

  const wasi = {
    args_sizes_get(countPtr, sizePtr) {
      const view = new DataView(memory.buffer);
      view.setUint32(countPtr, argBytes.length, true);
      view.setUint32(sizePtr, argBytes.reduce((n, a) => n + a.length, 0), true);
      return ESUCCESS;
    },
    args_get(argvPtr, bufPtr) {
      const view = new DataView(memory.buffer);
      argBytes.forEach((a, i) => {
        view.setUint32(argvPtr + 4 * i, bufPtr, true);
        new Uint8Array(memory.buffer, bufPtr, a.length).set(a);
        bufPtr += a.length;
      });
      return ESUCCESS;
    },
    environ_sizes_get(countPtr, sizePtr) {
      const view = new DataView(memory.buffer);
      view.setUint32(countPtr, 0, true);
      view.setUint32(sizePtr, 0, true);
      return ESUCCESS;
    },
    environ_get() { return ESUCCESS; },
    fd_fdstat_get(fd, statPtr) {
      if (fd > 2) return EBADF;
      // A console, as a terminal: a character device that can be read and written, not sought.
      const view = new DataView(memory.buffer);
      view.setUint8(statPtr, FILETYPE_CHARACTER_DEVICE);
      view.setUint16(statPtr + 2, 0, true);
      view.setBigUint64(statPtr + 8, RIGHT_FD_READ | RIGHT_FD_WRITE, true);
      view.setBigUint64(statPtr + 16, 0n, true);
      return ESUCCESS;
    },
    fd_close(fd) { return fd > 2 ? EBADF : ESUCCESS; },
    fd_seek(fd) { return fd > 2 ? EBADF : ESPIPE; },
    poll_oneoff() { return ENOSYS; },
    proc_exit(status) { throw new Exit(status); },
    fd_write(fd, iovs, count, writtenPtr) {
      if (fd !== 1 && fd !== 2) return EBADF;
      if (resumed) { resumed = false; exports.asyncify_stop_rewind(); }   // the write it paused at
      else if (fd === 1 && ++writes % CLOCK_EVERY === 0 && Date.now() > deadline) {
        unwind('write');
        return ESUCCESS;   // not seen: the program unwinds, and this call is made again on resume
      }
      if (fd === 2) stdout.flush();   // what was written first is handed on first
      const written = (fd === 1 ? stdout : stderr).gather(memory, iovs, count);
      new DataView(memory.buffer).setUint32(writtenPtr, written, true);
      return ESUCCESS;
    },
    fd_read(fd, iovs, count, readPtr) {
      if (fd !== 0) return EBADF;
      if (exports.asyncify_get_state() === ASYNCIFY_REWINDING) exports.asyncify_stop_rewind();
      if (!input.ready()) {
        unwind('read');
        return ESUCCESS;   // not seen: the program unwinds, and this call is made again on rewind
      }
      const moved = input.scatter(memory, iovs, count);
      new DataView(memory.buffer).setUint32(readPtr, moved, true);
      return ESUCCESS;
    },
  };

  /** Runs the program from its start, or on from where it paused, until it pauses or ends. */
  function step(rewind) {
    resumed = rewind && run.state === 'paused';
    run.state = 'running';
    deadline = slice ? Date.now() + slice : Infinity;
    let stopped = null;
    try {
      if (rewind) exports.asyncify_start_rewind(ASYNCIFY_DATA);
      exports._start();
      if (!pausing) throw new Exit(0);   // main returned 0: _start calls proc_exit only for other statuses
      exports.asyncify_stop_unwind();
      run.state = pausing === 'write' ? 'paused' : 'waiting';
      pausing = null;
    } catch (e) {
      if (e instanceof Exit) {
        run.state = 'ended';
        run.status = e.status;
      } else {
        run.state = 'stopped';
        stopped = `the program stopped: ${e && e.message ? e.message : String(e)}`;
      }
    }
    // Outside the try: a handler's own error is not the program's.
    stdout.flush();
    stderr.flush();
    if (run.state === 'waiting') on.waiting(run);
    else if (run.state === 'paused') on.paused(run);
    else if (run.state === 'ended') on.exit(run.status, run);
    else on.stopped(stopped, run);
  }

  // One step at a time: feed() and end() from a handler only queue, and
  // this loop takes their input once the step under way has paused.
  let busy = false;
  function pump(first = false, resume = false) {
    if (busy) return;
    busy = true;
    try {
      if (first) step(false);
      if (resume) step(true);
      while (run.state === 'waiting' && input.ready()) step(true);
    } finally {
      busy = false;
    }
  }

  let instance;
  try {
    instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi });
  } catch (e) {
    run.state = 'stopped';
    on.stopped(`the program stopped: ${e.message}`, run);
    return run;
  }
  exports = instance.exports;
  memory = exports.memory;
  pump(true);
  return run;
}
