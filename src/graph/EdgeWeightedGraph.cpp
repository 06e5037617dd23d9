/*
 * Keeps a graph as chains threaded through the Edge records themselves. addEdge puts a record on
 * the all-edges chain and hands it to linkAdj, which checks the vertex and the pair before
 * appending; an undirected edge sends a second record through linkAdj for its other end. The
 * printers follow the same links. The destructor relies on where addEdge placed things: a second
 * record is told from a first by the chain it sits on, not by a flag.
 */
#include "EdgeWeightedGraph.h"

#include <cstdint>
#include <new>

#include "memory/Memory.h"
#include "textout/TextOut.h"

#ifndef GRAPH_VIEWER_URL
#error "GRAPH_VIEWER_URL must name the viewer page, e.g. https://plotvex.example/index.html"
#endif

namespace {

/** The heads of N vertices, or std::bad_alloc. */
Edge** headsOrThrow(int N) {
    Edge** heads = EdgeWeightedGraph::allocateHeads(N);
    if (heads == nullptr) memory::throwBadAlloc();
    return heads;
}

}  // namespace

EdgeWeightedGraph::EdgeWeightedGraph(int N, bool _isDirected)
    : EdgeWeightedGraph(N, _isDirected, headsOrThrow(N)) {}

// N must be the count the heads were allocated for, since linkAdj checks vertex IDs against N
// alone.
EdgeWeightedGraph::EdgeWeightedGraph(int N, bool _isDirected, Edge** heads)
    : adj(heads),
      allEdges(nullptr),
      p_edgeCount(0),
      p_vertexCount(N),
      isDirected(_isDirected) {}

EdgeWeightedGraph::EdgeWeightedGraph(int V, int E, int* edges, bool _isDirected)
    : EdgeWeightedGraph(V, _isDirected) {
    const int* t = edges;
    // If new throws here, the delegated constructor has already finished, so the destructor runs
    // and releases the edges added so far.
    for (int i = 0; i < E; ++i, t += 3) addEdge(new Edge(t[0], t[1], t[2]));
}

EdgeWeightedGraph::~EdgeWeightedGraph() {
    // Second records are on no other chain: free them while walking the chains.
    if (!isDirected) {
        // This pass must come before the all-edges pass, because the chains also run through first
        // records and reading their links after deletion would be invalid. For edge (0,1), chain 0
        // holds the record with a equal to 0, which is kept, and chain 1 holds its second record,
        // also with a equal to 0, which is freed.
        for (int k = 0; k < p_vertexCount; ++k) {
            for (Edge* e = adj[k]; e != nullptr;) {
                Edge* next = e->nextAdj;
                if (e->a != k) delete e;
                e = next;
            }
        }
    }
    for (Edge* e = allEdges; e != nullptr;) {
        Edge* next = e->nextAll;
        delete e;
        e = next;
    }
    memory::release(adj);
}

Edge** EdgeWeightedGraph::allocateHeads(int N) {
    // Where size_t is 32 bits, N heads may not fit in the address range.
    // NOLINTNEXTLINE(bugprone-sizeof-expression): the size of one head, a pointer
    if (N < 0 || static_cast<std::size_t>(N) > SIZE_MAX / sizeof(Edge*)) return nullptr;
    // Zeroed, which is what null heads are on every machine the program is
    // built for; at least one, as calloc may give null for none.
    const std::size_t count = N > 0 ? static_cast<std::size_t>(N) : 1;
    // NOLINTNEXTLINE(bugprone-sizeof-expression): the size of one head, a pointer
    return static_cast<Edge**>(memory::allocateZeroed(count, sizeof(Edge*)));
}

void EdgeWeightedGraph::addEdge(Edge* e) {
    // An undirected edge needs its second record before anything is linked:
    // without memory for it the edge is not added at all.
    Edge* second = nullptr;
    if (!isDirected) {
        second = new (std::nothrow) Edge(e->a, e->b, e->weight);
        if (second == nullptr) {
            // The message reads e, so it precedes the delete. The caller's pointer dangles after
            // this return.
            reportNoMemory(e);
            delete e;
            return;
        }
    }

    // e must not be on this chain already: adding the current head again would make its nextAll
    // point to itself, and every walk would be endless.
    e->nextAll = allEdges;
    allEdges = e;

    const int va = e->a;
    const int vb = e->b;
    linkAdj(va, e);
    // The second record has to be linked after e. For self-loop (2,2) it then meets e on chain 2,
    // is refused and deleted here; linked first, it would have a equal to its vertex and the
    // destructor would pass over it.
    if (second != nullptr && !linkAdj(vb, second)) delete second;
    ++p_edgeCount;
}

void EdgeWeightedGraph::reportNoMemory(const Edge* e) {
    textout::Line line;
    line.append("addEdge: not enough memory for ");
    line.commit(e->putText(line.room(Edge::kTextRoom)));
    line.append(". Not added.");
    line.end();
}

void EdgeWeightedGraph::addAdj(int vid, Edge* e) { linkAdj(vid, e); }

bool EdgeWeightedGraph::linkAdj(int vid, Edge* e) {
    if (vid < 0 || vid >= p_vertexCount) {
        textout::Line line;
        line.append("addAdj: vertex ");
        line.appendInt(vid);
        line.append(" is out of bounds 0, ");
        line.appendInt(vertexCount() - 1);
        line.append(". Abort.");
        line.end();
        return false;
    }
    if (adj[vid] == nullptr) {
        adj[vid] = e;
        return true;
    }
    // One walk both looks for the pair and finds the tail. The nextAdj of e is not reset when it
    // is appended, so it must arrive null, as the constructor leaves it.
    for (Edge* temp = adj[vid];; temp = temp->nextAdj) {
        const bool sameWay = temp->a == e->a && temp->b == e->b;
        const bool reversed = temp->a == e->b && temp->b == e->a;
        if (sameWay || reversed) {
            textout::Line line;
            line.append("addAdj(): duplicate adjacency. Edge ");
            line.commit(textout::putPointer(line.room(textout::kNumberRoom), e));
            line.append(" already exists for ");
            line.appendInt(vid);
            line.append(". Ignorning add for edge ");
            line.commit(textout::putPointer(line.room(textout::kNumberRoom), e));
            line.end();
            return false;
        }
        if (temp->nextAdj == nullptr) {
            temp->nextAdj = e;
            return true;
        }
    }
}

int EdgeWeightedGraph::vertexCount() const { return p_vertexCount; }

int EdgeWeightedGraph::edgeCount() const { return p_edgeCount; }

Edge* EdgeWeightedGraph::getAdjEdges(int v) const {
    return v >= 0 && v < p_vertexCount ? adj[v] : nullptr;
}

Edge* EdgeWeightedGraph::getAllEdges() const { return allEdges; }

int EdgeWeightedGraph::degree(int v) const {
    int d = 0;
    // An out-of-range v gives a null head, so the loop does not run.
    for (const Edge* e = getAdjEdges(v); e != nullptr; e = e->nextAdj) ++d;
    return d;
}

void EdgeWeightedGraph::printAdj() const {
    textout::writeLine("\nAdjacencies: All Vertices and their respective adj lists:");
    textout::Line line;
    for (int k = 0; k < vertexCount(); ++k) {
        line.appendInt(k);
        line.append("->");
        for (const Edge* e = adj[k]; e != nullptr; e = e->nextAdj)
            line.commit(e->putText(line.room(Edge::kTextRoom)));
        line.end();
    }
}

void EdgeWeightedGraph::printAllEdges() const {
    textout::writeLine("\nprintAllEdges():  Unique Edges");
    textout::Line line;
    for (const Edge* e = allEdges; e != nullptr; e = e->nextAll) {
        line.commit(e->putText(line.room(Edge::kTextRoom)));
        line.end();
    }
    textout::writeLine("");
    printPlotvexURL();
}

void EdgeWeightedGraph::printPlotvexURL() const {
    textout::Line line;
    line.append(GRAPH_VIEWER_URL);
    line.append(isDirected ? "?d" : "?u");
    line.append("&w&graph=");
    line.appendInt(p_vertexCount);
    line.append(",");
    for (const Edge* e = allEdges; e != nullptr; e = e->nextAll) {
        char* p = line.room(Edge::kTextRoom);
        // The comma after the vertex count is already written, so the first record adds none. With
        // 3 vertices, adding (0,1:5) and then (1,2:7) gives 3,1,2,7,0,1,5, newest first. At most
        // three commas are written per record, fewer than putText's four signs, so kTextRoom
        // suffices.
        if (e != allEdges) *p++ = ',';
        p = textout::putInt(p, e->a);
        *p++ = ',';
        p = textout::putInt(p, e->b);
        *p++ = ',';
        p = textout::putWeight(p, e->weight);
        line.commit(p);
    }
    line.end();
}
