// What the graph and the output path do when memory runs out. This test
// program replaces the global operator new so that a chosen allocation
// fails, and counts the blocks still alive, so that every path can be shown
// to fail softly and to leak nothing.

#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "graph/EdgeWeightedGraph.h"
#include "textout/TextOut.h"
#include "StringSink.h"

namespace {

long live = 0;         // blocks allocated and not yet freed
int failIn = -1;       // allocations that succeed before one fails; -1: none fails
bool failAll = false;  // every allocation fails

void* allocate(std::size_t n) {
    if (failAll) return nullptr;
    if (failIn == 0) {
        failIn = -1;
        return nullptr;
    }
    if (failIn > 0) --failIn;
    void* p = std::malloc(n != 0 ? n : 1);
    if (p != nullptr) ++live;
    return p;
}

void release(void* p) {
    if (p == nullptr) return;
    --live;
    std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t& /*tag*/) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t& /*tag*/) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { release(p); }
void operator delete[](void* p, std::size_t /*size*/) noexcept { release(p); }

namespace {

// Sends textout's output to a string while it lives, and counts the blocks
// allocated since it was made.
class Capture {
public:
    StringSink sink;
    long start = 0;
    Capture() {
        textout::setSink(&sink);
        textout::writeLine("");  // its buffer lives as long as the program
        sink.text.clear();
        sink.text.reserve(1 << 16);  // so that what is written allocates nothing
        start = live;
    }
    ~Capture() {
        failIn = -1;
        failAll = false;
        textout::setSink(nullptr);
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    long allocated() const { return live - start; }
};

}  // namespace

TEST(OutOfMemory, UndirectedEdgeWithoutRoomForItsSecondRecordIsNotAdded) {
    Capture out;
    {
        EdgeWeightedGraph g(3, false);
        g.addEdge(new Edge(0, 1, 5));
        out.sink.text.clear();
        const long before = out.allocated();

        Edge* e = new Edge(1, 2, 7);
        failIn = 0;  // its second record
        g.addEdge(e);

        EXPECT_EQ(out.sink.text, "addEdge: not enough memory for (1,2:7). Not added.\n");
        EXPECT_EQ(out.allocated(), before);  // the record handed over was released
        EXPECT_EQ(g.edgeCount(), 1);
        EXPECT_EQ(g.getAllEdges()->nextAll, nullptr);
        EXPECT_EQ(g.degree(1), 1);
        EXPECT_EQ(g.degree(2), 0);

        out.sink.text.clear();
        g.printAllEdges();  // still whole and printable
        EXPECT_EQ(out.sink.text.substr(0, 40), "\nprintAllEdges():  Unique Edges\n(0,1:5)\n");
    }
    EXPECT_EQ(out.allocated(), 0);
}

TEST(OutOfMemory, LineThatCannotGrowEndsAllOutput) {
    Capture out;
    {
        textout::Line line;
        line.append("0->");
        line.end();
        ASSERT_EQ(out.sink.text, "0->\n");

        failAll = true;
        for (int k = 0; k < 1000; ++k) line.commit(Edge(k, k, k).putText(line.room(Edge::kTextRoom)));
        line.end();
        failAll = false;

        EXPECT_EQ(textout::failure(), textout::Failure::memory);
        textout::writeLine("after");
        EXPECT_EQ(out.sink.text, "0->\n");  // the lost line and everything after it are dropped
    }
    EXPECT_EQ(out.allocated(), 0);
}

TEST(OutOfMemory, GraphWhoseHeadsCannotBeAllocatedThrowsAndLeaksNothing) {
    const Capture out;
    failIn = 0;
    EXPECT_THROW(EdgeWeightedGraph(10, true), std::bad_alloc);
    EXPECT_EQ(out.allocated(), 0);
}

TEST(OutOfMemory, HeadsThatCannotBeAllocatedAreNullAndLeakNothing) {
    const Capture out;
    failIn = 0;
    EXPECT_EQ(EdgeWeightedGraph::allocateHeads(10), nullptr);
    EXPECT_EQ(EdgeWeightedGraph::allocateHeads(-1), nullptr);
    EXPECT_EQ(out.allocated(), 0);

    Edge** heads = EdgeWeightedGraph::allocateHeads(3);
    ASSERT_NE(heads, nullptr);
    {
        EdgeWeightedGraph g(3, false, heads);  // takes them over
        EXPECT_EQ(g.getAdjEdges(2), nullptr);
    }
    EXPECT_EQ(out.allocated(), 0);
}
