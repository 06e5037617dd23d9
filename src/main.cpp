// The console dialogue: asks for the vertex count and the direction, then
// turns every triple of integers the user types into an edge of one graph
// and prints the graph after each edge. A negative vertex ID, or the end of
// input, ends the run with DONE and status 0.
//
// Everything goes to standard output through textout. A run that cannot go
// on ends with one line on standard error and status 1: a write that failed,
// a read that failed (as opposed to the end of input), or memory that ran
// out where the run cannot do without it.

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>
#include <string>

#include "graph/EdgeWeightedGraph.h"
#include "graph/TextOut.h"

#ifndef EWG_VERSION
#error "EWG_VERSION must be the project's version, e.g. 1.0.0"
#endif
#ifndef EWG_VIEWER_PAGE
#error "EWG_VIEWER_PAGE must name the installed viewer page"
#endif

namespace {

const char* const kProgram = "edge-weighted-graph";
const char* const kCountPrompt = " How many nodes do you want in your graph(ex: 2)? ";

enum Status { kSuccess = 0, kRunError = 1, kUsageError = 2 };

void discardLine() {
    std::cin.clear();
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

/** Writes "edge-weighted-graph: what[: detail]" and a newline to standard error, in one write. */
void writeError(const char* what, const char* detail = nullptr) {
    char text[512];
    const int n = detail != nullptr ? std::snprintf(text, sizeof text, "%s: %s: %s\n", kProgram, what, detail)
                                    : std::snprintf(text, sizeof text, "%s: %s\n", kProgram, what);
    if (n > 0) {
        const auto size = static_cast<std::size_t>(n) < sizeof text ? static_cast<std::size_t>(n) : sizeof text - 1;
        const ssize_t ignored = ::write(STDERR_FILENO, text, size);
        (void)ignored;  // nowhere left to report a failure to report
    }
}

/** True when standard input failed, as opposed to ending. */
bool inputFailed() { return std::ferror(stdin) != 0; }

/** True when the run must stop reading: input ended or failed, or output failed. */
bool mustStop() { return !std::cin || textout::failed(); }

/** Returns kSuccess when all output was written; otherwise says why on standard error and returns kRunError. */
int outputStatus() {
    switch (textout::failure()) {
        case textout::Failure::none:
            return kSuccess;
        case textout::Failure::write:
            writeError("write error", std::strerror(textout::writeErrno()));
            return kRunError;
        case textout::Failure::memory:
            writeError("out of memory");
            return kRunError;
    }
    return kRunError;
}

/**
 * Ends the run: DONE and status 0 after a normal end, or one line on
 * standard error and status 1 when output failed, input failed (rather than
 * ended), or memory ran out while reading.
 */
int endRun() {
    if (!textout::failed() && inputFailed()) {
        const int err = errno != 0 ? errno : EIO;
        writeError("read error", std::strerror(err));
        return kRunError;
    }
    if (!textout::failed() && std::cin.bad()) {  // a read ran out of memory
        writeError("out of memory");
        return kRunError;
    }
    textout::writeLine("DONE");
    return outputStatus();
}

/** Ends the run where reading stopped; after the end of input, DONE gets a line of its own. */
int endWhereReadingStopped() {
    if (!inputFailed()) textout::writeLine("");  // the cursor is still after a prompt
    return endRun();
}

/** Returns true when an array of N adjacency heads can be allocated. */
bool headsFit(int N) {
    Edge** heads = new (std::nothrow) Edge*[N];
    delete[] heads;
    return heads != nullptr;
}

/**
 * Reads the vertex count with plain extraction, asking again while it is
 * negative or too large to allocate. Returns false when the run must stop
 * before an acceptable count has been read.
 */
bool readVertexCount(int& N) {
    for (bool first = true;; first = false) {
        textout::writeText(kCountPrompt);
        if (textout::failed()) return false;
        if (!first) N = 0;  // stays 0 when nothing more can be read
        std::cin >> N;
        if (inputFailed()) return false;
        if (!first && std::cin.fail() && std::cin.eof() && N == 0) return false;

        const bool overflowed = std::cin.fail() && N == INT_MAX;
        if (N < 0) {
            textout::writeLine("The number of nodes must be 0 or more.");
        } else if (overflowed || !headsFit(N)) {
            textout::writeLine("Not enough memory for that many nodes.");
        } else {
            return true;
        }
        discardLine();
    }
}

void writeUsage() {
    textout::writeLine("Usage: edge-weighted-graph [--help | --version]");
    textout::writeLine("");
    textout::writeLine("Builds one weighted graph, directed or undirected, from triples typed on");
    textout::writeLine("standard input (two vertex IDs and a whole-number weight), and after every");
    textout::writeLine("edge prints each vertex's adjacency list, the list of all edges so far, and");
    textout::writeLine("a link that opens the whole graph in the viewer page.");
    textout::writeLine("");
    textout::writeLine("A triple with a negative vertex ID, or the end of input, ends the run.");
    textout::writeLine("");
    textout::writeLine("Viewer page: " EWG_VIEWER_PAGE);
    textout::writeLine("More: man edge-weighted-graph");
}

/** Handles the command line; returns the exit status, or -1 when the dialogue should run. */
int handleArguments(int argc, char** argv) {
    if (argc < 2) return -1;
    const std::string arg = argv[1];
    if (argc == 2 && arg == "--help") {
        writeUsage();
    } else if (argc == 2 && arg == "--version") {
        textout::writeLine("edge-weighted-graph " EWG_VERSION);
    } else {
        const std::string bad = arg == "--help" || arg == "--version" ? argv[2] : arg;
        writeError(("unrecognized argument '" + bad + "' (try 'edge-weighted-graph --help')").c_str());
        return kUsageError;
    }
    return outputStatus();
}

}  // namespace

/**
 * Reads one integer from standard input, asking again after anything else
 * and discarding the rest of the offending line. Once input has ended, or
 * output has failed, it returns at once and leaves the stream failed, so
 * the caller can tell.
 */
int getIntegerInput() {
    int num = 0;
    if (textout::failed()) {
        std::cin.setstate(std::ios::failbit);
        return num;
    }
    std::cin >> num;
    while (std::cin.fail() && !std::cin.eof()) {
        discardLine();
        if (std::cin.eof()) {
            std::cin.setstate(std::ios::failbit);
            break;
        }
        textout::writeText("That's not an integer - please try again: ");
        if (textout::failed()) {
            std::cin.setstate(std::ios::failbit);
            break;
        }
        std::cin >> num;
    }
    return num;
}

namespace {

/** Reads triples and adds them to g until a negative vertex ID or the end of the run. */
int enterEdges(EdgeWeightedGraph& g, int N) {
    textout::writeLine(
        "Enter pairs of ids WITH AN INTEGER WEIGHT, or any NEGATIVE pair of values when done "
        "entering pairs");
    textout::Line prompt;
    for (;;) {
        prompt.append("\nEnter 2 vertex IDs (an edge pair), each between 0 and ");
        prompt.appendInt(N - 1);
        prompt.append(" and a WEIGHT (separated by a space, then return): ");
        prompt.send();
        const int x = getIntegerInput();
        const int y = getIntegerInput();
        const int w = getIntegerInput();
        if (mustStop()) return endWhereReadingStopped();  // perhaps in the middle of a triple
        if (x < 0 || y < 0) break;

        Edge* e = new (std::nothrow) Edge(x, y, w);
        if (e != nullptr) {
            g.addEdge(e);
        } else {
            textout::writeLine("Not enough memory for that edge. Not added.");
        }
        g.printAdj();
        g.printAllEdges();
        textout::writeLine("");
    }
    return endRun();
}

}  // namespace

int main(int argc, char** argv) {
    const int status = handleArguments(argc, argv);
    if (status >= 0) return status;

    textout::writeLine("Edge Weighted Graphs (Solution) ");
    int N = 5;
    for (;;) {
        if (!readVertexCount(N)) return endWhereReadingStopped();
        textout::Line note;
        note.append("NOTE: All vertex IDs must be from zero to ");
        note.appendInt(N - 1);
        note.append(" (inclusive)");
        note.end();

        std::string answer;
        textout::writeText("\nWould you like your graph to be directed or undirected (enter y for directed)? ");
        if (textout::failed()) return endRun();
        std::cin >> answer;
        if (inputFailed()) return endRun();
        const bool isDirected = !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');

        // The heads are allocated here, and the trial in readVertexCount
        // reserves nothing: if this allocation fails all the same, the count
        // is refused and asked for again. Nothing else in the run allocates
        // with a throwing new.
#if defined(__cpp_exceptions)
        try {
            EdgeWeightedGraph g(N, isDirected);
            return enterEdges(g, N);
        } catch (const std::bad_alloc&) {
            textout::writeLine("Not enough memory for that many nodes.");
            discardLine();
        }
#else  // built without exceptions (wasm32): running out of memory aborts
        EdgeWeightedGraph g(N, isDirected);
        return enterEdges(g, N);
#endif
    }
}
