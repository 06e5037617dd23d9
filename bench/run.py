#!/usr/bin/env python3
"""Times edge-weighted-graph on scripted sessions against a floor.

The floor (bench/floor.cpp) replays the program's own output, captured once,
with one write(2) per line: the least any program can do that flushes at
every line end. Every shape in SHAPES (a session and where standard output
goes: /dev/null, which measures the program's own work, or a pipe drained by
`cat >/dev/null`) is run RUNS times for the program and for the floor, all
interleaved in one pass so that the machine's drift touches every shape
alike. The report gives, for each shape, medians of wall, user and system
seconds, peak memory, the ratio program/floor of the fastest runs and of the
medians, and the program's write(2) calls against its line ends and prompts,
and ends with PASS/FAIL lines, which hold the fastest runs' ratio. The exit
status is 1 when a check fails.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from gen_session import session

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

# name: (vertices, edges, directed, sink). Half the weights are a million or
# more, which the program prints in exponent form.
SHAPES = {
    "300x1000-undirected": (300, 1000, False, "devnull"),
    "300x1000-directed": (300, 1000, True, "devnull"),
    "2000x200-short-lines": (2000, 200, False, "devnull"),
    "10x3000-long-lines": (10, 3000, False, "devnull"),
    "300x1000-undirected-pipe": (300, 1000, False, "pipe"),
}
WALL_RATIO_LIMIT = {"devnull": 1.05, "pipe": 1.10}
RSS_LIMIT_KIB = 8 * 1024
STRACE_SHAPE = "300x1000-undirected"  # strace takes about a minute on it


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


class Shape:
    """One session, its captured output and where the timed runs write."""

    def __init__(self, name, program, floor, work, cpus, seed):
        vertices, edges, directed, sink = SHAPES[name]
        self.name, self.edges = name, edges
        self.sink = Sink(sink, cpus)
        self.session = os.path.join(work, f"{name}.in")
        self.captured = os.path.join(work, f"{name}.out")
        with open(self.session, "w") as f:
            f.write(session(vertices, edges, directed, seed, duplicate_rate=0.01, large_weights=0.5))
        with open(self.session, "rb") as stdin, open(self.captured, "wb") as out:
            rc = subprocess.run([program], stdin=stdin, stdout=out).returncode
        if rc != 0:
            sys.exit(f"the program exited with status {rc} on {name}")
        with open(self.captured, "rb") as f:
            self.text = f.read()
        self.line_ends, self.text_lines, self.segments, self.prompts = analyse(self.text)
        self.argv = {"program": ([program], self.session), "floor": ([floor, self.captured], os.devnull)}
        self.runs = {"program": [], "floor": []}
        self.writes = None

    def median(self, who, i):
        return statistics.median(r[i] for r in self.runs[who])

    def ratio(self):
        """Median wall of the program over the floor's."""
        return self.median("program", 0) / self.median("floor", 0)

    def fastest_ratio(self):
        """Fastest wall of the program over the floor's: what the checks hold.

        On a shared machine whatever else runs only ever adds time, and the
        medians of the two move apart by up to a tenth from one run of the
        runner to the next; the fastest runs are the least disturbed.
        """
        return min(r[0] for r in self.runs["program"]) / min(r[0] for r in self.runs["floor"])

    def report(self):
        print(f"\n{self.name}: output {len(self.text):,} bytes, {self.line_ends:,} line ends, "
              f"{self.text_lines:,} holding text, {sum(self.prompts.values()):,} prompts; stdout: {self.sink.description}")
        print(f"{'':10}{'wall s':>10}{'user s':>10}{'sys s':>10}{'max RSS KiB':>14}{'wall range':>16}")
        for who in ("program", "floor"):
            walls = [r[0] for r in self.runs[who]]
            print(f"{who:10}" + "".join(f"{self.median(who, i):10.3f}" for i in range(3)) +
                  f"{max(r[3] for r in self.runs[who]):14,}{min(walls):9.3f}-{max(walls):.3f}")
        print(f"ratio program/floor: fastest runs {self.fastest_ratio():.3f}, medians {self.ratio():.3f}")
        if self.writes is not None:
            print(f"write(2) calls: {self.writes['write'] + self.writes['writev']:,} "
                  f"(write {self.writes['write']:,}, writev {self.writes['writev']:,})")

    def checks(self):
        limit = WALL_RATIO_LIMIT[self.sink.kind]
        rss = max(r[3] for r in self.runs["program"])
        result = [
            (f"{self.name}: program wall <= {limit} x floor, fastest runs ({self.fastest_ratio():.3f}; "
             f"medians {self.ratio():.3f})", self.fastest_ratio() <= limit),
            (f"{self.name}: edge prompts == edges + 1 ({self.prompts['edge']:,})", self.prompts["edge"] == self.edges + 1),
        ]
        if self.name == STRACE_SHAPE:
            result.append((f"{self.name}: program max RSS < {RSS_LIMIT_KIB:,} KiB ({rss:,})", rss < RSS_LIMIT_KIB))
        if self.writes is not None:
            writes, bound = self.writes["write"] + self.writes["writev"], self.line_ends + sum(self.prompts.values())
            result.append((f"{self.name}: write(2) calls <= line ends + prompts ({writes:,} <= {bound:,})", writes <= bound))
            result.append((f"{self.name}: write(2) calls >= lines holding text ({writes:,} >= {self.text_lines:,})",
                           writes >= self.text_lines))
        return result


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--shape", action="append", choices=list(SHAPES),
                   help="measure only this shape (may be given more than once; default: all)")
    p.add_argument("--runs", type=int, default=11, help="timed runs of each, interleaved (at least 5)")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--cpus", help="CPU for the runs and CPU for the pipe's reader, e.g. 2,3 "
                   "(default: the last two this process may use)")
    p.add_argument("--no-strace", dest="strace", action="store_false",
                   help=f"skip counting write(2) calls on {STRACE_SHAPE} (strace takes about a minute)")
    p.add_argument("--build-dir", default=os.path.join(ROOT, "build", "bench"))
    p.add_argument("--build-type", default="RelWithDebInfo")
    a = p.parse_args()
    if a.runs < 5:
        p.error("--runs must be at least 5")

    program, floor, launcher = build(a.build_dir, a.build_type)
    cpus = sorted(os.sched_getaffinity(0))[-2:][::-1]
    if a.cpus:
        cpus = [int(c) for c in a.cpus.split(",")]

    with tempfile.TemporaryDirectory(prefix="ewg-bench-") as work:
        shapes = [Shape(name, program, floor, work, cpus, a.seed) for name in (a.shape or SHAPES)]
        for shape in shapes:  # warm-up, not counted
            for who in ("program", "floor"):
                run_once(launcher, *shape.argv[who], shape.sink, work)
        for i in range(a.runs):
            for shape in shapes:
                for who in (("program", "floor") if i % 2 == 0 else ("floor", "program")):
                    r = run_once(launcher, *shape.argv[who], shape.sink, work)
                    if r[4] != 0:
                        sys.exit(f"{who} exited with status {r[4]} on {shape.name}")
                    shape.runs[who].append(r)
        for shape in shapes:
            if a.strace and shape.name == STRACE_SHAPE:
                shape.writes = count_writes(*shape.argv["program"], shape.sink, work)

    print(f"build: {a.build_type}; {a.runs} interleaved runs of each, medians; seed {a.seed}")
    for shape in shapes:
        shape.report()
    print()
    failed = False
    for shape in shapes:
        for label, ok in shape.checks():
            print(f"{'PASS' if ok else 'FAIL'}: {label}")
            failed |= not ok
    if not any(shape.writes for shape in shapes):
        reason = "--no-strace" if not a.strace else f"strace is not installed, or {STRACE_SHAPE} not measured"
        print(f"SKIP: write(2) checks ({reason})")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
