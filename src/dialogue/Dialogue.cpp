// The console dialogue: asks for the vertex count and the direction, then
// turns every triple of integers the user types into an edge of one graph
// and prints the graph after each edge. A negative vertex ID, or the end of
// input, ends the run with DONE and status 0.
//
// Everything is read through textin and written through textout. A run
// that cannot go on ends with one line on standard error and status 1: a
// write that failed, a read that failed (as opposed to the end of input),
// or a line of output that memory ran out for. Once a write has failed
// nothing more is read (textin sees to that), so every loop here ends.
//
// Running out of memory is never an exception here: the heads come from
// allocateHeads and the records from Edge's nothrow new, both of them
// memory/Memory.h's, which gives null instead; the direction's answer is
// read without being kept.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <istream>
#include <limits>
#include <locale>
#include <memory>
#include <new>

#include "dialogue/Dialogue.h"
#include "graph/EdgeWeightedGraph.h"
#include "memory/Memory.h"
#include "textin/TextIn.h"
#include "textout/TextOut.h"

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

/** Releases heads from allocateHeads that no graph took over. */
struct ReleaseHeads {
    void operator()(Edge** heads) const { memory::release(heads); }
};

std::istream& in() { return textin::stream(); }

void discardLine() {
    in().clear();
    in().ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

/**
 * Writes "edge-weighted-graph: what[: detail]" and a newline to standard
 * error, in one write; a line longer than its buffer is cut, and still ends
 * with its newline.
 */
void writeError(const char* what, const char* detail = nullptr) {
    char text[512];
    const int n = detail != nullptr ? std::snprintf(text, sizeof text, "%s: %s: %s\n", kProgram, what, detail)
                                    : std::snprintf(text, sizeof text, "%s: %s\n", kProgram, what);
    if (n > 0) {
        const auto size = static_cast<std::size_t>(n) < sizeof text ? static_cast<std::size_t>(n) : sizeof text - 1;
        text[size - 1] = '\n';
        const ssize_t ignored = ::write(STDERR_FILENO, text, size);
        (void)ignored;  // nowhere left to report a failure to report
    }
}

/** True when the run must stop reading: input ended or failed, or output failed. */
bool mustStop() { return !in() || textout::failed(); }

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
 * standard error and status 1 when output failed or input failed (rather
 * than ended).
 */
int endRun() {
    if (!textout::failed() && textin::failed()) {
        writeError("read error", std::strerror(textin::readErrno()));
        return kRunError;
    }
    textout::writeLine("DONE");
    return outputStatus();
}

/** Ends the run where reading stopped; after the end of input, DONE gets a line of its own. */
int endWhereReadingStopped() {
    if (!textin::failed()) textout::writeLine("");  // the cursor is still after a prompt
    return endRun();
}

/**
 * Reads the vertex count as an int is extracted (textin::readInt), asking
 * again while it is negative or its heads cannot be allocated (or it is
 * above the caller's limit). Returns the heads, allocated for N, or null
 * when the run must stop before an acceptable count has been read.
 */
Edge** readVertexCount(int& N, const dialogue::Limits& limits) {
    for (bool first = true;; first = false) {
        textout::writeText(kCountPrompt);
        if (textout::failed()) return nullptr;
        if (!first) N = 0;  // stays 0 when nothing more can be read
        textin::readInt(in(), N);
        if (textin::failed()) return nullptr;
        if (!first && in().fail() && in().eof() && N == 0) return nullptr;

        const bool overflowed = in().fail() && N == INT_MAX;
        if (N < 0) {
            textout::writeLine("The number of nodes must be 0 or more.");
        } else {
            if (!overflowed && N <= limits.maxVertices)
                if (Edge** heads = EdgeWeightedGraph::allocateHeads(N)) return heads;
            textout::writeLine("Not enough memory for that many nodes.");
        }
        discardLine();
    }
}

/**
 * Reads the answer to the direction question as one word, as extracting a
 * string would, and returns whether it starts with y or Y. The word is
 * consumed, not kept, so an answer of any length needs no memory.
 */
bool readDirected() {
    using traits = std::istream::traits_type;
    const std::istream::sentry ok(in());  // skips white space; fails the stream at the end of input
    if (!ok) return false;
    std::streambuf& buf = *in().rdbuf();
    const auto& ctype = std::use_facet<std::ctype<char>>(in().getloc());
    const traits::int_type first = buf.sbumpc();
    for (traits::int_type c = buf.sgetc();; c = buf.snextc()) {
        if (traits::eq_int_type(c, traits::eof())) {
            in().setstate(std::ios::eofbit);
            break;
        }
        if (ctype.is(std::ctype_base::space, traits::to_char_type(c))) break;
    }
    return first == 'y' || first == 'Y';
}

/**
 * Reads one integer, asking again after anything else and discarding the
 * rest of the offending line. Once input has ended, or output has failed,
 * it returns at once and leaves the stream failed, so the caller can tell.
 */
int getIntegerInput() {
    int num = 0;
    if (textout::failed()) {
        in().setstate(std::ios::failbit);
        return num;
    }
    textin::readInt(in(), num);
    while (in().fail() && !in().eof()) {
        discardLine();
        if (in().eof()) {
            in().setstate(std::ios::failbit);
            break;
        }
        textout::writeText("That's not an integer - please try again: ");
        if (textout::failed()) {
            in().setstate(std::ios::failbit);
            break;
        }
        textin::readInt(in(), num);
    }
    return num;
}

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
    textout::writeLine("Viewer page: " EWG_VIEWER_PAGE " once installed;");
    textout::writeLine("before that, viewer/index.html in the source tree.");
    textout::writeLine("More: man edge-weighted-graph");
}

/**
 * The length of the character that starts at p, a UTF-8 sequence as
 * Unicode defines a well-formed one (no overlong forms, surrogates or
 * code points past U+10FFFF); 1 for a byte that starts none, or only part
 * of one. p points into a NUL-terminated string, not at its end.
 */
std::size_t characterLength(const unsigned char* p) {
    const unsigned lead = p[0];
    std::size_t length = 0;
    unsigned low = 0x80;  // the range of the second byte; later ones are 80-BF
    unsigned high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    if (p[1] < low || p[1] > high) return 1;  // also the string's end
    for (std::size_t k = 2; k < length; ++k)
        if (p[k] < 0x80 || p[k] > 0xBF) return 1;
    return length;
}

/** How many bytes of arg to show: all of it when it has at most most, else the whole characters that fit in most. */
std::size_t shownLength(const char* arg, std::size_t most) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(arg);
    std::size_t n = 0;
    while (bytes[n] != 0) {
        const std::size_t next = n + characterLength(bytes + n);
        if (next > most) break;
        n = next;
    }
    return n;
}

/**
 * Refuses a command-line argument with one line; one too long to show
 * whole is cut after at most kShown bytes, where a character ends, and
 * marked "...".
 */
int refuseArgument(const char* arg) {
    constexpr std::size_t kShown = 100;
    const std::size_t shown = shownLength(arg, kShown);
    const bool cut = arg[shown] != '\0';
    char what[kShown + 100];
    // Always fits: at most kShown + 3 chars of the argument and 60 of text.
    (void)std::snprintf(what, sizeof what, "unrecognized argument '%.*s%s' (try '%s --help')", static_cast<int>(shown),
                        arg, cut ? "..." : "", kProgram);
    writeError(what);
    return kUsageError;
}

/** Handles the command line; returns the exit status, or -1 when the dialogue should run. */
int handleArguments(int argc, char** argv) {
    if (argc < 2) return -1;
    const bool help = std::strcmp(argv[1], "--help") == 0;
    const bool version = std::strcmp(argv[1], "--version") == 0;
    if (argc == 2 && help) {
        writeUsage();
    } else if (argc == 2 && version) {
        textout::writeLine("edge-weighted-graph " EWG_VERSION);
    } else {
        return refuseArgument(help || version ? argv[2] : argv[1]);
    }
    return outputStatus();
}

}  // namespace

int dialogue::run(int argc, char** argv, const Limits& limits) {
    const int status = handleArguments(argc, argv);
    if (status >= 0) return status;

    textout::writeLine("Edge Weighted Graphs (Solution) ");
    int N = 5;
    std::unique_ptr<Edge*, ReleaseHeads> heads(readVertexCount(N, limits));
    if (!heads) return endWhereReadingStopped();
    textout::Line note;
    note.append("NOTE: All vertex IDs must be from zero to ");
    note.appendInt(N - 1);
    note.append(" (inclusive)");
    note.end();

    textout::writeText("\nWould you like your graph to be directed or undirected (enter y for directed)? ");
    if (textout::failed()) return endRun();
    const bool isDirected = readDirected();
    if (textin::failed()) return endRun();

    EdgeWeightedGraph g(N, isDirected, heads.release());
    return enterEdges(g, N);
}
