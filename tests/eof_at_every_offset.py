#!/usr/bin/env python3
"""Ends the input of one session at every byte offset.

    eof_at_every_offset.py PROGRAM SESSION.in

For every prefix of SESSION.in, from empty to whole, the program must exit
with status 0 within a few seconds, write nothing to standard error, and end
its output with the line DONE. (When the input ends with a whole ending
triple, that line starts with the edge prompt the triple answered: what is
typed is not echoed into a pipe.)
"""
import subprocess
import sys

TIMEOUT_SECONDS = 5
EDGE_PROMPT = b"(separated by a space, then return): "


def check(program, data):
    """Returns a description of what went wrong with this input, or None."""
    try:
        run = subprocess.run([program], input=data, capture_output=True,
                             timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return f"still running after {TIMEOUT_SECONDS} s"
    problems = []
    if run.returncode != 0:
        problems.append(f"exit status {run.returncode}")
    if run.stderr:
        problems.append("standard error: " + run.stderr.decode(errors="replace"))
    lines = run.stdout.split(b"\n")
    last = lines[-2] if len(lines) >= 2 and lines[-1] == b"" else None
    if last is None or not (last == b"DONE" or last.endswith(EDGE_PROMPT + b"DONE")):
        tail = run.stdout[-120:].decode(errors="replace")
        problems.append(f"last line is not DONE; output ends with {tail!r}")
    return "; ".join(problems) or None


def main():
    program, session = sys.argv[1], sys.argv[2]
    with open(session, "rb") as f:
        data = f.read()
    failures = []
    for end in range(len(data) + 1):
        problem = check(program, data[:end])
        if problem:
            failures.append(f"input cut after {end} bytes {data[:end]!r}: {problem}")
    for line in failures:
        print(line)
    print(f"{len(data) + 1} runs, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
