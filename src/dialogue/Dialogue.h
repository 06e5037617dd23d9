#ifndef DIALOGUE_H
#define DIALOGUE_H

// The console dialogue, the whole of one run of the program: the command
// line, the vertex count and the direction, then one edge for every triple
// of integers read, with the graph printed after each.
//
// It reads through textin and writes through textout, so a caller that
// sets a textin source and a textout sink gives it all its input and sees
// all it writes (the fuzz harness does); it keeps nothing between runs but
// their state, which setting them resets.

#include <climits>

namespace dialogue {

/** Bounds that a caller may set on a run; the program runs without any. */
struct Limits {
    /** A larger vertex count is refused as one too large to allocate. */
    int maxVertices = INT_MAX;
};

/** Runs the program with its command line; returns its exit status. */
int run(int argc, char** argv, const Limits& limits = Limits());

}  // namespace dialogue

#endif
