#!/usr/bin/env python3
"""Runs the program where its output, its input or its memory fails.

    failure_modes.py PROGRAM CASE
    failure_modes.py --list

A failure must never pass for success: the run ends at once with one line
on standard error and status 1 (or by SIGPIPE, as any filter does), and no
limit on memory may make it die by a signal. CASE is one of CASES below;
the command line is checked here too. --list prints the cases' names, one
a line (the build registers a test for each); the cases named memory_* run
the program under address-space limits.
"""

import errno
import fcntl
import os
import re
import resource
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
from concurrent.futures import ThreadPoolExecutor

PROGRAM = sys.argv[1] if len(sys.argv) > 1 else None
NAME = "edge-weighted-graph"

# A session long enough that its output outgrows any pipe buffer.
SESSION = b"40\nn\n" + b"".join(b"%d %d %d\n" % (i % 40, (i * 7 + 3) % 40, i) for i in range(300)) + b"-1 -1 -1\n"


# A short session with every path of the dialogue: a refused count, an
# overflowing count, a bad token and its retry, a duplicate, an end out of
# range and a self-loop.
EVERY_PATH = b"-5\n99999999999\n3\nn\n0 x\n1 5\n1 0 7\n0 9 2\n2 2 1\n-1 -1 -1\n"


def mask(output):
    """The record addresses in duplicate messages differ from run to run (a cut one too)."""
    return re.sub(rb"0x[0-9a-f]*", b"0x?", output)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def expect(proc_or_status, stderr, status, error_line, what):
    if proc_or_status != status:
        fail(f"{what}: status {proc_or_status}, expected {status}; standard error: {stderr!r}")
    if stderr != error_line:
        fail(f"{what}: standard error {stderr!r}, expected {error_line!r}")


def write_error(code):
    return f"{NAME}: write error: {os.strerror(code)}\n".encode()


def run(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, input=None, preexec=None, args=(), timeout=10):
    p = subprocess.run([PROGRAM, *args], stdin=stdin if input is None else None, input=input,
                       stdout=stdout, stderr=subprocess.PIPE, preexec_fn=preexec, timeout=timeout)
    return p


def ignore(*signals):
    def preexec():
        for s in signals:
            signal.signal(s, signal.SIG_IGN)
    return preexec


def case_dev_full():
    with open("/dev/full", "wb") as full:
        p = run(input=SESSION, stdout=full)
    expect(p.returncode, p.stderr, 1, write_error(errno.ENOSPC), "stdout /dev/full")


def case_stdout_closed():
    p = subprocess.run(["sh", "-c", 'exec "$0" >&-', PROGRAM], input=SESSION, stderr=subprocess.PIPE, timeout=10)
    expect(p.returncode, p.stderr, 1, write_error(errno.EBADF), "stdout closed")


def case_file_size_limit():
    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (100 * 1024, 100 * 1024))
    with tempfile.TemporaryFile() as out:
        p = run(input=SESSION, stdout=out, preexec=limit)
        size = out.seek(0, os.SEEK_END)
    expect(p.returncode, p.stderr, 1, write_error(errno.EFBIG), "ulimit -f")
    if size != 100 * 1024:
        fail(f"ulimit -f: wrote {size} bytes, expected the limit")

    def limit_default_signal():
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_FSIZE, (100 * 1024, 100 * 1024))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    with tempfile.TemporaryFile() as out:
        p = run(input=SESSION, stdout=out, preexec=limit_default_signal)
    expect(p.returncode, p.stderr, -signal.SIGXFSZ, b"", "ulimit -f, SIGXFSZ at its default")


def feed_by_words(p, r, w, data):
    """Writes data into the pipe w a word at a time (with the white space after it), each once the program
    has read all before it (r is the pipe's read end, kept to see that), so that each word the program asks
    for is a read(2) of its own."""
    for word in re.findall(rb"\S*\s*", data):
        while p.poll() is None and struct.unpack("i", fcntl.ioctl(r, termios.FIONREAD, b"\0" * 4))[0] > 0:
            time.sleep(0.0005)
        if p.poll() is not None:
            break
        os.write(w, word)
    os.close(w)


def case_output_fails_at_every_offset():
    """The output fails after every byte of a session in turn (a file size limit, SIGXFSZ ignored).

    Each run must end at once with the write error, having written just that
    much. The session is typed a word at a time, and its refused counts have
    more on their lines, so a run that reads on after its output failed makes
    a read(2) of its own; under strace (where installed) no read may follow
    the failed write.
    """
    session = b"-5 refused\n99999999999 too many\n" + EVERY_PATH
    full = run(input=session, stdout=subprocess.PIPE).stdout
    strace = shutil.which("strace")
    trace = [strace, "-qq", "-e", "trace=read,write", "-e", "signal=none"] if strace else []
    # LeakSanitizer cannot run under ptrace; the other cases check for leaks.
    env = dict(os.environ, ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"])))

    def one(limit):
        def limited():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        what = f"output cut after {limit} bytes"
        in_r, in_w = os.pipe()
        log_r, log_w = os.pipe()  # strace's log: a pipe, which no file size limit touches
        with tempfile.TemporaryFile() as out, os.fdopen(log_r, "rb") as log:
            log_to = ["-o", f"/dev/fd/{log_w}"] if trace else []
            p = subprocess.Popen([*trace, *log_to, PROGRAM], stdin=in_r, stdout=out, stderr=subprocess.PIPE,
                                 preexec_fn=limited, pass_fds=(log_w,), env=env)
            os.close(log_w)
            feeder = threading.Thread(target=feed_by_words, args=(p, in_r, in_w, session))
            feeder.start()
            try:
                _, err = p.communicate(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
                return f"{what}: still running after 10 s"
            finally:
                feeder.join()
                os.close(in_r)
            calls = log.read().splitlines()
            out.seek(0)
            written = out.read()
        if p.returncode != 1 or err != write_error(errno.EFBIG):
            return f"{what}: status {p.returncode}, standard error {err!r}"
        if mask(written) != mask(full[:limit]):
            return f"{what}: wrote {written[-60:]!r}, expected {full[max(0, limit - 60):limit]!r}"
        failed = next((i for i, c in enumerate(calls) if c.startswith(b"write(1,") and b"= -1 E" in c), None)
        if trace and (failed is None or any(c.startswith(b"read(0,") for c in calls[failed:])):
            return f"{what}: read after the failed write: {calls[failed or 0:]!r}"
        return None

    with ThreadPoolExecutor(max_workers=8) as pool:
        problems = [p for p in pool.map(one, range(len(full))) if p]
    for problem in problems[:10]:
        print(problem)
    if problems:
        fail(f"{len(problems)} of {len(full)} offsets failed")
    print(f"{len(full)} offsets, each ended at once" + ("; no read after the failed write (strace)" if trace else
                                                        "; strace not found, so reads after it were not traced"))


def closed_pipe(stdin_source, sigpipe_ignored):
    """Starts the program writing into a pipe whose reader leaves after 100 bytes."""
    r, w = os.pipe()
    preexec = ignore(signal.SIGPIPE) if sigpipe_ignored else (lambda: signal.signal(signal.SIGPIPE, signal.SIG_DFL))
    start = time.monotonic()
    p = subprocess.Popen([PROGRAM], stdin=stdin_source, stdout=w, stderr=subprocess.PIPE, preexec_fn=preexec)
    os.close(w)
    os.read(r, 100)
    os.close(r)
    try:
        _, err = p.communicate(timeout=5)
    except subprocess.TimeoutExpired:
        p.kill()
        fail("the program went on writing into a closed pipe")
    return p.returncode, err, time.monotonic() - start


def case_closed_pipe():
    with tempfile.TemporaryFile() as session:
        session.write(SESSION * 20)
        session.seek(0)
        status, err, took = closed_pipe(session, sigpipe_ignored=True)
    expect(status, err, 1, write_error(errno.EPIPE), "closed pipe, SIGPIPE ignored")
    if took > 1.0:
        fail(f"closed pipe: took {took:.2f} s to stop")


def case_closed_pipe_endless_input():
    yes = subprocess.Popen(["yes", "0 1 5"], stdout=subprocess.PIPE, preexec_fn=ignore(signal.SIGPIPE))
    try:
        status, err, took = closed_pipe(yes.stdout, sigpipe_ignored=True)
    finally:
        yes.kill()
        yes.wait()
    expect(status, err, 1, write_error(errno.EPIPE), "closed pipe, endless input")
    if took > 1.0:
        fail(f"closed pipe with endless input: took {took:.2f} s to stop")


def case_closed_pipe_sigpipe():
    with tempfile.TemporaryFile() as session:
        session.write(SESSION * 20)
        session.seek(0)
        status, err, _ = closed_pipe(session, sigpipe_ignored=False)
    expect(status, err, -signal.SIGPIPE, b"", "closed pipe, SIGPIPE at its default")


def case_nonblocking_stdout():
    # A pipe left non-blocking by whoever started us, read slowly: nothing may be lost.
    expected = run(input=SESSION, stdout=subprocess.PIPE)
    r, w = os.pipe()
    os.set_blocking(w, False)
    with tempfile.TemporaryFile() as session:
        session.write(SESSION)
        session.seek(0)
        p = subprocess.Popen([PROGRAM], stdin=session, stdout=w, stderr=subprocess.PIPE)
    os.close(w)
    chunks = []
    while True:
        time.sleep(0.0005)
        chunk = os.read(r, 4096)
        if not chunk:
            break
        chunks.append(chunk)
    os.close(r)
    err = p.stderr.read()
    p.wait()
    expect(p.returncode, err, 0, b"", "non-blocking stdout")
    if mask(b"".join(chunks)) != mask(expected.stdout):
        fail("non-blocking stdout: the output differs from a normal run")


def feed_later(send, data, close):
    """Sends data from a thread of its own after a pause, so that the program first finds nothing to read."""
    def later():
        time.sleep(0.2)
        send(data)
        close()
    t = threading.Thread(target=later)
    t.start()
    return t


def case_nonblocking_stdin():
    """Standard input left non-blocking and empty at first is waited for: alone, and as one socket with stdout."""
    expected = mask(run(input=SESSION, stdout=subprocess.PIPE).stdout)

    r, w = os.pipe()
    os.set_blocking(r, False)
    p = subprocess.Popen([PROGRAM], stdin=r, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    os.close(r)
    writer = os.fdopen(w, "wb")
    feeder = feed_later(writer.write, SESSION, writer.close)
    out, err = p.communicate(timeout=20)
    feeder.join()
    expect(p.returncode, err, 0, b"", "non-blocking stdin")
    if mask(out) != expected:
        fail("non-blocking stdin: the output differs from a normal run")

    ours, theirs = socket.socketpair()
    theirs.setblocking(False)  # O_NONBLOCK is the socket's, shared by stdin and stdout
    p = subprocess.Popen([PROGRAM], stdin=theirs, stdout=theirs, stderr=subprocess.PIPE)
    theirs.close()
    feeder = feed_later(ours.sendall, SESSION, lambda: ours.shutdown(socket.SHUT_WR))
    chunks = []
    while chunk := ours.recv(1 << 16):
        chunks.append(chunk)
    feeder.join()
    ours.close()
    err = p.stderr.read()
    p.wait(timeout=20)
    expect(p.returncode, err, 0, b"", "stdin and stdout one non-blocking socket")
    if mask(b"".join(chunks)) != expected:
        fail("one non-blocking socket: the output differs from a normal run")


# A failed read ends the run at once: nothing is written after the prompt that waited.
BEFORE_FIRST_READ = b"Edge Weighted Graphs (Solution) \n How many nodes do you want in your graph(ex: 2)? "


def case_stdin_directory():
    fd = os.open("/", os.O_RDONLY | os.O_DIRECTORY)
    try:
        p = run(stdin=fd, stdout=subprocess.PIPE)
    finally:
        os.close(fd)
    expect(p.returncode, p.stderr, 1, f"{NAME}: read error: {os.strerror(errno.EISDIR)}\n".encode(), "stdin a directory")
    if p.stdout != BEFORE_FIRST_READ:
        fail(f"stdin a directory: wrote {p.stdout!r}")


def case_stdin_closed():
    p = subprocess.run(["sh", "-c", 'exec "$0" <&-', PROGRAM], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=10)
    expect(p.returncode, p.stderr, 1, f"{NAME}: read error: {os.strerror(errno.EBADF)}\n".encode(), "stdin closed")
    if p.stdout != BEFORE_FIRST_READ:
        fail(f"stdin closed: wrote {p.stdout!r}")


def limited_run(limit_kb, data, args=(), stdout=subprocess.DEVNULL):
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (limit_kb << 10, limit_kb << 10))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return run(input=data, preexec=limit, args=args, stdout=stdout, timeout=60)


def least_address_space_kb():
    """The least address space in which the program starts at all."""
    low, high = 1024, 256 * 1024
    while high - low > 16:
        mid = (low + high) // 2
        if limited_run(mid, b"", ["--version"]).returncode == 0:
            high = mid
        else:
            low = mid
    return high


def case_memory_limits():
    """No address-space limit may end the run by a signal (std::terminate aborts)."""
    start = least_address_space_kb()
    outcomes = {}

    def check(limit_kb, data, what):
        p = limited_run(limit_kb, data)
        what = f"{what} under {limit_kb} KiB"
        if p.returncode < 0:
            fail(f"{what}: killed by signal {-p.returncode}; standard error: {p.stderr!r}")
        if p.returncode == 0:
            expect(0, p.stderr, 0, b"", what)
        else:
            expect(p.returncode, p.stderr, 1, f"{NAME}: out of memory\n".encode(), what)
        outcomes[p.returncode] = outcomes.get(p.returncode, 0) + 1
        return p

    # A session that keeps growing (every record is kept, refused or not),
    # just above the least space: memory runs out while records are made
    # and while a listing's line grows.
    session = b"3\ny\n" + b"".join(b"%d %d %d\n" % (i % 3, (i + 1) % 3, 1000003 * i) for i in range(1500))
    for extra in (0, 16, 32, 64, 128, 256, 512):
        check(start + extra, session + b"-1 -1 -1\n", f"a session of 1500 edges, {extra} KiB over the least")

    # Counts around the largest whose heads (8 bytes a vertex) fit.
    for room_mb in (2, 8, 24):
        fits = (room_mb << 20) // 8
        for count in range(fits * 8 // 10, fits * 12 // 10, fits // 20):
            check(start + (room_mb << 10), b"%d\nn\n-1 -1 -1\n" % count, f"{count} vertices")
    print(f"starts in {start} KiB; outcomes by status: {outcomes}; none died by a signal")


LONG_ARGUMENT = "x" * 131000


def refusal(arg):
    """The line that refuses arg, which is cut after 100 chars."""
    shown = arg if len(arg) <= 100 else arg[:100] + "..."
    return f"{NAME}: unrecognized argument '{shown}' (try '{NAME} --help')\n".encode()


def case_memory_arguments():
    """Under address-space limits from the least the program starts in upward, every command line gives its
    line and status, or out of memory and status 1; none dies by a signal."""
    start = least_address_space_kb()
    cases = [(["--version"], 0, b""), (["--help"], 0, b""), (["--frobnicate"], 2, refusal("--frobnicate")),
             ([LONG_ARGUMENT], 2, refusal(LONG_ARGUMENT)), (["--help", LONG_ARGUMENT], 2, refusal(LONG_ARGUMENT))]
    runs = 0
    for extra in range(0, 1024, 32):
        for args, status, err in cases:
            p = limited_run(start + extra, b"3\nn\n", args)
            what = f"{args[0][:20]} ({len(args)} arguments) under {start + extra} KiB"
            if p.returncode == 127 and b"error while loading shared libraries" in p.stderr:
                continue  # too little to start in with this command line
            if p.returncode < 0:
                fail(f"{what}: killed by signal {-p.returncode}; standard error: {p.stderr[:200]!r}")
            if p.returncode == 1:
                expect(1, p.stderr, 1, f"{NAME}: out of memory\n".encode(), what)
            else:
                expect(p.returncode, p.stderr, status, err, what)
            runs += 1
    print(f"starts in {start} KiB; {runs} runs, none died by a signal")


def case_memory_answer():
    """A direction answer far longer than the memory left gives what it gives without a limit."""
    data = b"3\n" + b"y" * (64 << 20) + b"\n0 1 5\n-1 -1 -1\n"
    expected = run(input=data, stdout=subprocess.PIPE, timeout=60).stdout
    p = limited_run(least_address_space_kb() + 8192, data, stdout=subprocess.PIPE)
    expect(p.returncode, p.stderr, 0, b"", "a 64 MiB answer under a limit")
    if mask(p.stdout) != mask(expected):
        fail(f"a 64 MiB answer under a limit: printed {p.stdout[-300:]!r}, expected {expected[-300:]!r}")


def case_command_line():
    cases = [
        (["--version"], 0, f"{NAME} 1.0.0\n".encode(), b""),
        (["--help"], 0, None, b""),
        (["--frobnicate"], 2, b"", f"{NAME}: unrecognized argument '--frobnicate' (try '{NAME} --help')\n".encode()),
        (["--help", "x"], 2, b"", f"{NAME}: unrecognized argument 'x' (try '{NAME} --help')\n".encode()),
        (["-"], 2, b"", f"{NAME}: unrecognized argument '-' (try '{NAME} --help')\n".encode()),
        (["x" * 100], 2, b"", refusal("x" * 100)),
        (["y" * 1000], 2, b"", f"{NAME}: unrecognized argument '{'y' * 100}...' (try '{NAME} --help')\n".encode()),
    ]
    for args, status, out, err in cases:
        p = run(args=args, stdout=subprocess.PIPE, input=b"3\nn\n")
        expect(p.returncode, p.stderr, status, err, " ".join(args))
        if out is not None and p.stdout != out:
            fail(f"{' '.join(args)}: printed {p.stdout!r}, expected {out!r}")
    usage = run(args=["--help"], stdout=subprocess.PIPE).stdout.decode()
    for needed in ("Usage: edge-weighted-graph", "negative vertex ID", "/edge-weighted-graph/index.html",
                   "viewer/index.html in the source tree",
                   "man edge-weighted-graph"):
        if needed not in usage:
            fail(f"--help does not mention {needed!r}:\n{usage}")
    with open("/dev/full", "wb") as full:
        p = run(args=["--help"], stdout=full)
    expect(p.returncode, p.stderr, 1, write_error(errno.ENOSPC), "--help to /dev/full")


CASES = {name[len("case_"):]: f for name, f in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    if sys.argv[1:] == ["--list"]:
        print("\n".join(CASES))
        sys.exit(0)
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        sys.exit(f"usage: failure_modes.py PROGRAM CASE  (CASE: {', '.join(CASES)})")
    CASES[sys.argv[2]]()
