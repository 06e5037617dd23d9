#!/usr/bin/env python3
"""Runs the program where its output, its input or its memory fails.

    failure_modes.py PROGRAM CASE
    failure_modes.py --list

A failure must never pass for success: the run ends at once with one line
on standard error and status 1 (or by SIGPIPE, as any filter does), and no
limit on memory may make it die by a signal. CASE is one of CASES below;
the command line is checked here too. --list prints the cases' names, one
a line (the build registers a test for each).
"""

import errno
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile
import time

PROGRAM = sys.argv[1] if len(sys.argv) > 1 else None
NAME = "edge-weighted-graph"

# A session long enough that its output outgrows any pipe buffer.
SESSION = b"40\nn\n" + b"".join(b"%d %d %d\n" % (i % 40, (i * 7 + 3) % 40, i) for i in range(300)) + b"-1 -1 -1\n"


def mask(output):
    """The record addresses in duplicate messages differ from run to run."""
    return re.sub(rb"0x[0-9a-f]+", b"0x?", output)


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


def limited_run(limit_kb, data, args=()):
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (limit_kb << 10, limit_kb << 10))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return run(input=data, preexec=limit, args=args, timeout=60)


def case_memory_limits():
    """No address-space limit may end the run by a signal (std::terminate aborts)."""
    # The least address space in which the program starts at all.
    low, high = 1024, 256 * 1024
    while high - low > 16:
        mid = (low + high) // 2
        if limited_run(mid, b"", ["--version"]).returncode == 0:
            high = mid
        else:
            low = mid
    start = high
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


def case_command_line():
    cases = [
        (["--version"], 0, f"{NAME} 1.0.0\n".encode(), b""),
        (["--help"], 0, None, b""),
        (["--frobnicate"], 2, b"", f"{NAME}: unrecognized argument '--frobnicate' (try '{NAME} --help')\n".encode()),
        (["--help", "x"], 2, b"", f"{NAME}: unrecognized argument 'x' (try '{NAME} --help')\n".encode()),
        (["-"], 2, b"", f"{NAME}: unrecognized argument '-' (try '{NAME} --help')\n".encode()),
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
