#!/usr/bin/env python3
"""Times edge-weighted-graph on a scripted session against a floor.

The floor (bench/floor.cpp) replays the program's own output, captured once,
with one write(2) per line: the least any program can do that flushes at
every line end. Both are run RUNS times, interleaved, with standard output
going to the same sink (by default /dev/null, which measures the program's
own work; a pipe read by `cat >/dev/null` adds the reader's scheduling). The
report gives medians of wall and user seconds, peak memory, the ratio
program/floor and the program's write(2) calls against its line ends and
prompts, and ends with PASS/FAIL lines. The exit status is 1 when a check
fails.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from gen_session import add_session_arguments, session_from

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# Text the dialogue writes before it reads; none of it ends in a newline, so
# each is a write of its own that no line end accounts for.
PROMPTS = {
    "count": b" How many nodes do you want in your graph(ex: 2)? ",
    "direction": b"Would you like your graph to be directed or undirected (enter y for directed)? ",
    "edge": b"Enter 2 vertex IDs (an edge pair), each between 0 and ",
    "retry": b"That's not an integer - please try again: ",
}

WALL_RATIO_LIMIT = 1.25
RSS_LIMIT_KIB = 8 * 1024


def build(build_dir, build_type):
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, f"-DCMAKE_BUILD_TYPE={build_type}",
                    "-DEWG_BUILD_BENCH=ON", "-DBUILD_TESTING=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "edge-weighted-graph", "bench-floor",
                    "bench-launch"], check=True, stdout=subprocess.DEVNULL)
    return [os.path.join(build_dir, "edge-weighted-graph")] + [
        os.path.join(build_dir, "bench", name) for name in ("bench-floor", "bench-launch")]


class Sink:
    """Where a timed run's standard output goes: a pipe to `cat` or /dev/null.

    The run and the reader are each pinned to a CPU of their own (when there
    are two), because where the scheduler happens to put them changes the
    cost of every write to a pipe by a factor of two or more.
    """

    def __init__(self, kind, cpus):
        self.kind = kind
        self.writer_cpu = cpus[0]
        self.reader_cpu = cpus[1] if len(cpus) > 1 else cpus[0]
        reader = f"a pipe read by `cat >/dev/null` on CPU {self.reader_cpu}"
        self.description = (reader if kind == "pipe" else "/dev/null") + f"; runs on CPU {self.writer_cpu}"

    def pin_writer(self):
        os.sched_setaffinity(0, {self.writer_cpu})

    def open(self):
        """Returns (fd for the child's stdout, function to call after the child ends)."""
        if self.kind == "devnull":
            fd = os.open(os.devnull, os.O_WRONLY)
            return fd, lambda: None
        r, w = os.pipe()
        cpu = self.reader_cpu
        cat = subprocess.Popen(["cat"], stdin=r, stdout=subprocess.DEVNULL,
                               preexec_fn=lambda: os.sched_setaffinity(0, {cpu}))
        os.close(r)
        return w, cat.wait


def run_once(launcher, argv, stdin_path, sink, workdir):
    """Runs argv once; returns (wall, user, sys seconds, max RSS KiB, exit status)."""
    report = os.path.join(workdir, "launch.txt")
    out_fd, finish = sink.open()
    with open(stdin_path, "rb") as stdin:
        rc = subprocess.run([launcher, report] + argv, stdin=stdin, stdout=out_fd,
                            preexec_fn=sink.pin_writer).returncode
    os.close(out_fd)
    finish()
    if rc != 0:
        sys.exit(f"{launcher} failed with status {rc}")
    with open(report) as f:
        wall, user, system, rss, status = f.read().split()
    return float(wall), float(user), float(system), int(rss), int(status)


def count_writes(argv, stdin_path, sink, workdir):
    """Counts one run's write(2) and writev(2) calls under strace; None without strace."""
    strace = shutil.which("strace")
    if strace is None:
        return None
    stats = os.path.join(workdir, "strace.txt")
    out_fd, finish = sink.open()
    with open(stdin_path, "rb") as stdin:
        subprocess.run([strace, "-f", "-c", "-e", "trace=write,writev", "-o", stats, "--"] + argv,
                       stdin=stdin, stdout=out_fd, check=True)
    os.close(out_fd)
    finish()
    calls = {"write": 0, "writev": 0}
    with open(stats) as f:
        for line in f:
            fields = line.split()
            if fields and fields[-1] in calls:
                calls[fields[-1]] = int(fields[3])
    return calls


def analyse(text):
    line_ends = text.count(b"\n")
    pieces = text.split(b"\n")
    text_lines = sum(1 for p in pieces if p)
    segments = line_ends + (1 if pieces[-1] else 0)
    prompts = {name: text.count(p) for name, p in PROMPTS.items()}
    return line_ends, text_lines, segments, prompts


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_session_arguments(p)
    p.add_argument("--runs", type=int, default=7, help="timed runs of each, interleaved (at least 5)")
    p.add_argument("--sink", choices=["pipe", "devnull"], default="devnull",
                   help="standard output of every run: /dev/null (default) or a pipe to `cat >/dev/null`")
    p.add_argument("--cpus", help="CPU for the runs and CPU for the reader, e.g. 2,3 "
                   "(default: the last two this process may use)")
    p.add_argument("--no-strace", dest="strace", action="store_false",
                   help="skip counting write(2) calls (strace takes about a minute on the default session)")
    p.add_argument("--build-dir", default=os.path.join(ROOT, "build", "bench"))
    p.add_argument("--build-type", default="RelWithDebInfo")
    a = p.parse_args()
    if a.runs < 5:
        p.error("--runs must be at least 5")

    program, floor, launcher = build(a.build_dir, a.build_type)
    cpus = sorted(os.sched_getaffinity(0))[-2:][::-1]
    if a.cpus:
        cpus = [int(c) for c in a.cpus.split(",")]
    sink = Sink(a.sink, cpus)

    with tempfile.TemporaryDirectory(prefix="ewg-bench-") as work:
        session = os.path.join(work, "session.in")
        captured = os.path.join(work, "captured.out")
        with open(session, "w") as f:
            f.write(session_from(p, a))
        with open(session, "rb") as stdin, open(captured, "wb") as out:
            rc = subprocess.run([program], stdin=stdin, stdout=out).returncode
        if rc != 0:
            sys.exit(f"the program exited with status {rc} on the session")
        with open(captured, "rb") as f:
            text = f.read()
        line_ends, text_lines, segments, prompts = analyse(text)
        prompt_total = sum(prompts.values())

        prog_argv = [program]
        floor_argv = [floor, captured]
        runs = {"program": [], "floor": []}
        run_once(launcher, prog_argv, session, sink, work)  # warm-up, not counted
        run_once(launcher, floor_argv, os.devnull, sink, work)
        for i in range(a.runs):
            order = [("program", prog_argv, session), ("floor", floor_argv, os.devnull)]
            if i % 2:
                order.reverse()
            for name, argv, stdin in order:
                r = run_once(launcher, argv, stdin, sink, work)
                if r[4] != 0:
                    sys.exit(f"{name} exited with status {r[4]}")
                runs[name].append(r)

        writes = count_writes(prog_argv, session, sink, work) if a.strace else None

    kind = "directed" if a.directed else "undirected"
    print(f"session: {a.vertices} vertices, {a.edges} {kind} edges, seed {a.seed}; "
          f"output {len(text):,} bytes, {line_ends:,} line ends")
    print(f"build: {a.build_type}; stdout of every run: {sink.description}; "
          f"{a.runs} interleaved runs each, medians")
    print(f"{'':10}{'wall s':>10}{'user s':>10}{'sys s':>10}{'max RSS KiB':>14}")
    med = {}
    for name in ("program", "floor"):
        rs = runs[name]
        med[name] = [statistics.median(r[i] for r in rs) for i in range(3)] + [max(r[3] for r in rs)]
        print(f"{name:10}{med[name][0]:10.3f}{med[name][1]:10.3f}{med[name][2]:10.3f}{med[name][3]:14,}")
    ratio = med["program"][0] / med["floor"][0]
    spread = {n: (min(r[0] for r in runs[n]), max(r[0] for r in runs[n])) for n in runs}
    print(f"ratio program/floor: wall {ratio:.3f} (wall ranges: program {spread['program'][0]:.3f}-"
          f"{spread['program'][1]:.3f}, floor {spread['floor'][0]:.3f}-{spread['floor'][1]:.3f})")
    print(f"lines: {line_ends:,} line ends, {text_lines:,} holding text; prompts: {prompt_total:,} "
          f"(" + ", ".join(f"{k} {v:,}" for k, v in prompts.items()) + ")")
    if not a.strace:
        print("write(2) calls: not counted (--no-strace)")
    elif writes is None:
        print("write(2) calls: NOT COUNTED, strace is not installed (apt-get install strace)")
    else:
        print(f"write(2) calls: program {writes['write'] + writes['writev']:,} (strace: write {writes['write']:,}, "
              f"writev {writes['writev']:,}); the floor makes one write per line, {segments:,}")

    checks = [
        (f"program wall <= {WALL_RATIO_LIMIT} x floor ({ratio:.3f})", ratio <= WALL_RATIO_LIMIT),
        (f"program max RSS < {RSS_LIMIT_KIB:,} KiB ({med['program'][3]:,})", med["program"][3] < RSS_LIMIT_KIB),
        (f"edge prompts == edges + 1 ({prompts['edge']:,} vs {a.edges + 1:,})", prompts["edge"] == a.edges + 1),
    ]
    if writes is not None:
        writes = writes["write"] + writes["writev"]
        checks.append((f"write(2) calls <= line ends + prompts ({writes:,} <= {line_ends + prompt_total:,})",
                       writes <= line_ends + prompt_total))
        checks.append((f"write(2) calls >= lines holding text ({writes:,} >= {text_lines:,})",
                       writes >= text_lines))
    failed = False
    for label, ok in checks:
        print(f"{'PASS' if ok else 'FAIL'}: {label}")
        failed |= not ok
    if writes is None:
        print("SKIP: write(2) checks, " + ("--no-strace" if not a.strace else "strace is not installed"))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
