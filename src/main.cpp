// The console dialogue: asks for the vertex count and the direction, then
// turns every triple of integers the user types into an edge of one graph
// and prints the graph after each edge. A negative vertex ID, or the end of
// input, ends the run.

#include <climits>
#include <iostream>
#include <limits>
#include <new>
#include <string>

#include "graph/EdgeWeightedGraph.h"
#include "graph/TextOut.h"

namespace {

const char* const kCountPrompt = " How many nodes do you want in your graph(ex: 2)? ";

void discardLine() {
    std::cin.clear();
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

/** Returns true when an array of N adjacency heads can be allocated. */
bool headsFit(int N) {
    Edge** heads = new (std::nothrow) Edge*[N];
    delete[] heads;
    return heads != nullptr;
}

/**
 * Reads the vertex count with plain extraction, asking again while it is
 * negative or too large to allocate. Returns false when input ends before
 * an acceptable count has been read.
 */
bool readVertexCount(int& N) {
    std::cout << kCountPrompt;
    std::cin >> N;
    for (;;) {
        const bool overflowed = std::cin.fail() && N == INT_MAX;
        if (N < 0) {
            textout::writeLine("The number of nodes must be 0 or more.");
        } else if (overflowed || !headsFit(N)) {
            textout::writeLine("Not enough memory for that many nodes.");
        } else {
            return true;
        }
        discardLine();
        std::cout << kCountPrompt;
        std::cin >> N;
        if (std::cin.fail() && std::cin.eof()) return false;
    }
}

}  // namespace

/**
 * Reads one integer from standard input, asking again after anything else
 * and discarding the rest of the offending line. Once input has ended it
 * returns at once and leaves the stream failed, so the caller can tell.
 */
int getIntegerInput() {
    int num = 0;
    std::cin >> num;
    while (std::cin.fail() && !std::cin.eof()) {
        discardLine();
        if (std::cin.eof()) {
            std::cin.setstate(std::ios::failbit);
            break;
        }
        std::cout << "That's not an integer - please try again: ";
        std::cin >> num;
    }
    return num;
}

int main() {
    textout::writeLine("Edge Weighted Graphs (Solution) ");

    int N = 5;
    if (!readVertexCount(N)) {
        textout::writeLine("");
        textout::writeLine("DONE");
        return 0;
    }
    textout::Line note;
    note.append("NOTE: All vertex IDs must be from zero to ");
    note.appendInt(N - 1);
    note.append(" (inclusive)");
    note.end();

    std::string answer;
    std::cout << "\nWould you like your graph to be directed or undirected (enter y for directed)? ";
    std::cin >> answer;
    const bool isDirected = !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');

    EdgeWeightedGraph g(N, isDirected);
    textout::writeLine(
        "Enter pairs of ids WITH AN INTEGER WEIGHT, or any NEGATIVE pair of values when done "
        "entering pairs");
    for (;;) {
        std::cout << "\nEnter 2 vertex IDs (an edge pair), each between 0 and " << N - 1
                  << " and a WEIGHT (separated by a space, then return): ";
        const int x = getIntegerInput();
        const int y = getIntegerInput();
        const int w = getIntegerInput();
        if (!std::cin) {  // input ended, perhaps in the middle of a triple
            textout::writeLine("");
            break;
        }
        if (x < 0 || y < 0) break;

        g.addEdge(new Edge(x, y, w));
        g.printAdj();
        g.printAllEdges();
        textout::writeLine("");
    }
    textout::writeLine("DONE");
    return 0;
}
