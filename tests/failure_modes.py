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


SKIPPED = 77  # the status of a case that could not check all it checks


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
    a read(2) of its own; under strace no read may follow the failed write.
    Without strace everything else is checked, and the case then reports
    itself skipped (status 77) rather than passed. strace is $EWG_STRACE when
    that is set (empty: not installed), else the one on the PATH.
    """
    session = b"-5 refused\n99999999999 too many\n" + EVERY_PATH
    full = run(input=session, stdout=subprocess.PIPE).stdout
    strace = os.environ["EWG_STRACE"] if "EWG_STRACE" in os.environ else shutil.which("strace")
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
    print(f"{len(full)} offsets, each ended at once with its write error")
    if not trace:
        print("SKIP: strace not found, so reads after the failed write were not traced")
        sys.exit(SKIPPED)
    print("no read after the failed write (strace)")


def closed_pipe(stdin_source, sigpipe_ignored):
    """Starts the program writing into a pipe whose reader leaves after 100 bytes."""
    r, w = os.pipe()
    preexec = ignore(signal.SIGPIPE) if sigpipe_ignored else (lambda: signal.signal(signal.SIGPIPE, signal.SIG_DFL))
    p = subprocess.Popen([PROGRAM], stdin=stdin_source, stdout=w, stderr=subprocess.PIPE, preexec_fn=preexec)
    os.close(w)
    os.read(r, 100)
    os.close(r)
    try:
        _, err = p.communicate(timeout=10)  # it stops at once; this only catches a hang
    except subprocess.TimeoutExpired:
        p.kill()
        fail("the program went on writing into a closed pipe")
    return p.returncode, err


def case_closed_pipe():
    with tempfile.TemporaryFile() as session:
        session.write(SESSION * 20)
        session.seek(0)
        status, err = closed_pipe(session, sigpipe_ignored=True)
    expect(status, err, 1, write_error(errno.EPIPE), "closed pipe, SIGPIPE ignored")


def case_closed_pipe_endless_input():
    yes = subprocess.Popen(["yes", "0 1 5"], stdout=subprocess.PIPE, preexec_fn=ignore(signal.SIGPIPE))
    try:
        status, err = closed_pipe(yes.stdout, sigpipe_ignored=True)
    finally:
        yes.kill()
        yes.wait()
    expect(status, err, 1, write_error(errno.EPIPE), "closed pipe, endless input")


def case_closed_pipe_sigpipe():
    with tempfile.TemporaryFile() as session:
        session.write(SESSION * 20)
        session.seek(0)
        status, err = closed_pipe(session, sigpipe_ignored=False)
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


def feed_when_asked(send, data, close):
    """Sends data from a thread of its own once the returned event is set: when the program has asked for its
    first input, so that it first finds nothing to read."""
    asked = threading.Event()

    def feed():
        asked.wait(20)
        send(data)
        close()
    t = threading.Thread(target=feed)
    t.start()
    return asked, t


def read_all(receive, asked):
    """Reads with receive() until the end, setting asked once the first prompt is in what was read."""
    out = bytearray()
    while chunk := receive():
        out += chunk
        if not asked.is_set() and BEFORE_FIRST_READ in out:
            asked.set()
    asked.set()
    return bytes(out)


def case_nonblocking_stdin():
    """Standard input left non-blocking and empty at first is waited for: alone, and as one socket with stdout."""
    expected = mask(run(input=SESSION, stdout=subprocess.PIPE).stdout)

    r, w = os.pipe()
    os.set_blocking(r, False)
    p = subprocess.Popen([PROGRAM], stdin=r, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    os.close(r)
    writer = os.fdopen(w, "wb")
    asked, feeder = feed_when_asked(writer.write, SESSION, writer.close)
    out = read_all(lambda: os.read(p.stdout.fileno(), 1 << 16), asked)
    feeder.join()
    err = p.stderr.read()
    p.wait(timeout=20)
    expect(p.returncode, err, 0, b"", "non-blocking stdin")
    if mask(out) != expected:
        fail("non-blocking stdin: the output differs from a normal run")

    ours, theirs = socket.socketpair()
    theirs.setblocking(False)  # O_NONBLOCK is the socket's, shared by stdin and stdout
    p = subprocess.Popen([PROGRAM], stdin=theirs, stdout=theirs, stderr=subprocess.PIPE)
    theirs.close()
    asked, feeder = feed_when_asked(ours.sendall, SESSION, lambda: ours.shutdown(socket.SHUT_WR))
    out = read_all(lambda: ours.recv(1 << 16), asked)
    feeder.join()
    ours.close()
    err = p.stderr.read()
    p.wait(timeout=20)
    expect(p.returncode, err, 0, b"", "stdin and stdout one non-blocking socket")
    if mask(out) != expected:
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


OUT_OF_MEMORY = f"{NAME}: out of memory\n".encode()


def limited_run(limit_kb, data, args=()):
    """Runs the program under a limit of limit_kb KiB on its address space; its output is kept."""
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (limit_kb << 10, limit_kb << 10))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return run(input=data, preexec=limit, args=args, stdout=subprocess.PIPE, timeout=60)


def did_not_start(p):
    """A run that the loader could not start under its limit: status 127 and nothing on standard output.

    The program never exits with 127 itself. What the loader says differs
    from system to system (a library it could not map, or on some kernels
    "cannot allocate TLS data structures for initial thread"), so it is not
    looked at.
    """
    return p.returncode == 127 and not p.stdout


def least_start_kb():
    """The least address space, to a page (4 KiB), in which the loader starts the program."""
    low, high = 1024, 256 * 1024
    for limit_kb, starts in ((low, False), (high, True)):
        p = limited_run(limit_kb, b"", ["--version"])
        if did_not_start(p) == starts:
            fail(f"--version under {limit_kb} KiB: status {p.returncode}, standard error {p.stderr[:200]!r}; "
                 f"expected it {'to start' if starts else 'not to start'}")
    while high - low > 4:
        mid = (low + high) // 8 * 4
        if did_not_start(limited_run(mid, b"", ["--version"])):
            low = mid
        else:
            high = mid
    return high


# The first MiB above the least limit, a page at a time: there the program
# starts, but its first allocations (and libstdc++'s own, at start-up) may fail.
SWEEP_KB = range(0, 1024, 4)


class Case:
    """One run under a limit, and what it must end with: its documented status, standard error and, where
    given, standard output; or, once memory has run out, the out of memory line, status 1 and (where
    stdout is given) a start of that output."""

    def __init__(self, what, args=(), data=b"", status=0, stdout=None, stderr=b"", ends_with=None):
        self.what, self.args, self.data = what, list(args), data
        self.status, self.stdout, self.stderr, self.ends_with = status, stdout, stderr, ends_with

    def problem(self, limit_kb):
        """Runs the case under limit_kb; returns ("did not start" | its status, a problem or None)."""
        what = f"{self.what} under {limit_kb} KiB"
        try:
            p = limited_run(limit_kb, self.data, self.args)
        except subprocess.TimeoutExpired:
            return "hung", f"{what}: still running after 60 s"
        if did_not_start(p):
            return "did not start", None
        if p.returncode < 0:
            return p.returncode, f"{what}: killed by signal {-p.returncode}; standard error: {p.stderr[:200]!r}"
        if p.returncode == 1 and p.stderr == OUT_OF_MEMORY:
            if self.stdout is not None and not self.stdout.startswith(p.stdout):
                return 1, f"{what}: out of memory after printing {p.stdout[-100:]!r}, which it never prints"
            return 1, None
        if (p.returncode, p.stderr) != (self.status, self.stderr):
            return p.returncode, (f"{what}: status {p.returncode}, standard error {p.stderr[:200]!r}; expected "
                                  f"{self.status} and {self.stderr!r}, or 1 and {OUT_OF_MEMORY!r}")
        if self.stdout is not None and p.stdout != self.stdout:
            return p.returncode, f"{what}: printed {p.stdout[:200]!r}, expected {self.stdout[:200]!r}"
        if self.ends_with is not None and not p.stdout.endswith(self.ends_with):
            return p.returncode, f"{what}: printed {p.stdout[-200:]!r}, expected it to end with {self.ends_with!r}"
        return p.returncode, None


def run_under_limits(runs, swept=()):
    """Runs each (case, limit) in parallel and fails on any problem, or where a case of swept did not end
    with its documented status under the highest limit it ran under. Returns the outcomes by status."""
    with ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(lambda run: (run, *run[0].problem(run[1])), runs))
    problems = [problem for _, _, problem in results if problem]
    for problem in problems[:10]:
        print(problem)
    if problems:
        fail(f"{len(problems)} of {len(results)} runs under a limit went wrong")
    outcomes, highest = {}, {}
    for (case, limit_kb), outcome, _ in results:
        counts = outcomes.setdefault(case.what, {})
        counts[outcome] = counts.get(outcome, 0) + 1
        if limit_kb >= highest.get(case, (0, None))[0]:
            highest[case] = (limit_kb, outcome)
    for case in swept:
        limit_kb, outcome = highest[case]
        if outcome != case.status:
            fail(f"{case.what}: under {limit_kb} KiB, the most it ran under, it ended with {outcome!r}, "
                 f"not {case.status}, so the sweep did not reach where it runs")
    return outcomes


def summary(start, outcomes):
    lines = [f"the loader starts the program in {start} KiB; outcomes by status, none by a signal:"]
    lines += [f"  {what}: {counts}" for what, counts in outcomes.items()]
    return "\n".join(lines)


def case_memory_limits():
    """No address-space limit may end a session by a signal (std::terminate aborts): every limit in the
    first MiB the program starts in, a page at a time, then a longer session and vertex counts."""
    start = least_start_kb()
    # Every path of the dialogue, then 100 edges of an undirected graph, some
    # of them refused (duplicates, ends out of range, self-loops' second
    # records), under every limit of the sweep.
    edges = b"".join(b"%d %d %d\n" % (i % 5, (i * 3 + 1) % 6, 1000003 * i) for i in range(100))
    short = Case("every path and 100 edges", data=b"-5\n99999999999\n5\nn\n0 x\n1 5\n" + edges + b"-1 -1 -1\n",
                 ends_with=b"DONE\n")
    runs = [(short, start + extra) for extra in SWEEP_KB]
    # A session that keeps growing (every record is kept, refused or not),
    # under fewer limits, as it prints O(edges^2) lines: memory runs out
    # while records are made and while a listing's line grows.
    session = b"3\ny\n" + b"".join(b"%d %d %d\n" % (i % 3, (i + 1) % 3, 1000003 * i) for i in range(1500))
    long = Case("a session of 1500 edges", data=session + b"-1 -1 -1\n", ends_with=b"DONE\n")
    runs += [(long, start + extra) for extra in (0, 16, 32, 64, 128, 256, 512, 1024)]
    # Counts around the largest whose heads (8 bytes a vertex) fit.
    for room_mb in (2, 8, 24):
        fits = (room_mb << 20) // 8
        what = f"counts around {fits} vertices, {room_mb} MiB over the least"
        for count in range(fits * 8 // 10, fits * 12 // 10, fits // 20):
            runs.append((Case(what, data=b"%d\nn\n-1 -1 -1\n" % count, ends_with=b"DONE\n"), start + (room_mb << 10)))
    print(summary(start, run_under_limits(runs, swept=[short, long])))


LONG_ARGUMENT = "x" * 131000


def refusal(arg):
    """The line that refuses arg, an ASCII one, which is cut after 100 chars."""
    shown = arg if len(arg) <= 100 else arg[:100] + "..."
    return refusal_showing(shown.encode())


def refusal_showing(shown):
    """The line that refuses an argument, showing the bytes shown of it."""
    return f"{NAME}: unrecognized argument '".encode() + shown + f"' (try '{NAME} --help')\n".encode()


def case_memory_arguments():
    """Under every limit in the first MiB the program starts in, a page at a time, every command line gives
    its output, line and status, or out of memory and status 1; none dies by a signal."""
    start = least_start_kb()
    usage = run(args=["--help"], stdout=subprocess.PIPE).stdout

    def refused(what, args, arg):
        return Case(what, args, b"3\nn\n", status=2, stdout=b"", stderr=refusal(arg))
    cases = [Case("--version", ["--version"], b"3\nn\n", stdout=f"{NAME} 1.0.0\n".encode()),
             Case("--help", ["--help"], b"3\nn\n", stdout=usage),
             refused("--frobnicate", ["--frobnicate"], "--frobnicate"),
             refused("a long argument", [LONG_ARGUMENT], LONG_ARGUMENT),
             refused("--help and a long argument", ["--help", LONG_ARGUMENT], LONG_ARGUMENT)]
    runs = [(case, start + extra) for extra in SWEEP_KB for case in cases]
    print(summary(start, run_under_limits(runs, swept=cases)))


def case_memory_answer():
    """A direction answer far longer than the memory left gives what it gives without a limit."""
    data = b"3\n" + b"y" * (64 << 20) + b"\n0 1 5\n-1 -1 -1\n"
    expected = run(input=data, stdout=subprocess.PIPE, timeout=60).stdout
    p = limited_run(least_start_kb() + 8192, data)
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
        # An argument too long to show whole is cut where a character ends,
        # at 100 bytes or fewer; a byte that starts no character (or only
        # part of one) counts as one.
        (["é" * 50], 2, b"", refusal_showing("é".encode() * 50)),
        (["é" * 60], 2, b"", refusal_showing("é".encode() * 50 + b"...")),
        (["a" + "é" * 60], 2, b"", refusal_showing(("a" + "é" * 49).encode() + b"...")),
        (["ab" + "€" * 40], 2, b"", refusal_showing(("ab" + "€" * 32).encode() + b"...")),
        (["a" + "\U0001F600" * 30], 2, b"", refusal_showing(("a" + "\U0001F600" * 24).encode() + b"...")),
        (["x" * 98 + "é"], 2, b"", refusal_showing(("x" * 98 + "é").encode())),
        (["x" * 99 + "é"], 2, b"", refusal_showing(b"x" * 99 + b"...")),
        ([b"\xff" * 150], 2, b"", refusal_showing(b"\xff" * 100 + b"...")),
        ([b"x" * 99 + b"\xc3y" + b"z" * 10], 2, b"", refusal_showing(b"x" * 99 + b"\xc3...")),
        ([b"x" * 98 + b"\xc3\xa9\xa9" + b"z"], 2, b"", refusal_showing(b"x" * 98 + b"\xc3\xa9...")),
        ([b"x" * 99 + b"\xc0\x80z"], 2, b"", refusal_showing(b"x" * 99 + b"\xc0...")),
        ([b"x" * 98 + b"\xe0\x80\x80z"], 2, b"", refusal_showing(b"x" * 98 + b"\xe0\x80...")),
        ([b"x" * 98 + b"\xed\xa0\x80z"], 2, b"", refusal_showing(b"x" * 98 + b"\xed\xa0...")),
        ([b"x" * 97 + b"\xf4\x90\x80\x80z"], 2, b"", refusal_showing(b"x" * 97 + b"\xf4\x90\x80...")),
        ([b"x" * 97 + b"\xe2\x82\xacz"], 2, b"", refusal_showing(b"x" * 97 + b"\xe2\x82\xac...")),
    ]
    for args, status, out, err in cases:
        p = run(args=args, stdout=subprocess.PIPE, input=b"3\nn\n")
        what = " ".join(repr(arg)[:60] for arg in args)
        expect(p.returncode, p.stderr, status, err, what)
        if out is not None and p.stdout != out:
            fail(f"{what}: printed {p.stdout!r}, expected {out!r}")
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
