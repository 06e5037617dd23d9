#!/usr/bin/env python3
"""Writes a scripted session for edge-weighted-graph to standard output.

The session answers the vertex-count and direction questions, then types
EDGES triples "a b weight", one per line, and ends with "-1 -1 0". Edges join
two distinct random vertices with a weight from 1 to 99, or with a share of
LARGE_WEIGHTS a weight from one million to the largest int (printed in
exponent form, 1.23457e+06). About one triple in a hundred repeats an earlier
pair (reversed half of the time), and once every pair has been used every
triple does; the program refuses those as duplicates. The same arguments
always give the same session.
"""

import argparse
import random
import sys


def session(vertices, edges, directed, seed, duplicate_rate, large_weights):
    rng = random.Random(seed)
    pairs = vertices * (vertices - 1) // 2
    lines = [str(vertices), "y" if directed else "n"]
    seen = []
    seen_set = set()
    for _ in range(edges):
        if seen and (rng.random() < duplicate_rate or len(seen) == pairs):
            a, b = rng.choice(seen)
            if rng.random() < 0.5:
                a, b = b, a
        else:
            while True:
                a = rng.randrange(vertices)
                b = rng.randrange(vertices)
                key = (min(a, b), max(a, b))
                if a != b and key not in seen_set:
                    break
            seen.append((a, b))
            seen_set.add(key)
        large = rng.random() < large_weights
        lines.append(f"{a} {b} {rng.randint(1_000_000, 2**31 - 1) if large else rng.randint(1, 99)}")
    lines.append("-1 -1 0")
    return "\n".join(lines) + "\n"


def add_session_arguments(p):
    """Declares the options that pick a session."""
    p.add_argument("--vertices", type=int, default=300)
    p.add_argument("--edges", type=int, default=1000)
    p.add_argument("--directed", action="store_true")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--duplicate-rate", type=float, default=0.01)
    p.add_argument("--large-weights", type=float, default=0.0,
                   help="share of weights of a million or more (default 0)")


def session_from(p, a):
    """Returns the session that parsed arguments a pick, or stops with p's usage error."""
    if a.vertices < 2:
        p.error("--vertices must be at least 2")
    return session(a.vertices, a.edges, a.directed, a.seed, a.duplicate_rate, a.large_weights)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    add_session_arguments(p)
    sys.stdout.write(session_from(p, p.parse_args()))


if __name__ == "__main__":
    main()
