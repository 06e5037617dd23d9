// What the graph and the output path do when memory runs out. This test
// program puts an allocator of its own in front of the program's
// (memory/Memory.h), so that a chosen allocation fails, and counts the
// blocks still alive, so that every path can be shown to fail softly and to
// leak nothing. It also replaces the global operator new, to show that none
// of those paths uses it: libstdc++ builds the nothrow new on the throwing
// one, which ends the run by SIGABRT where not even the exception can be
// allocated.

#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "graph/EdgeWeightedGraph.h"
#include "memory/Memory.h"
#include "textout/TextOut.h"
#include "StringSink.h"

namespace {

long live = 0;         // blocks allocated and not yet freed
int failIn = -1;       // allocations that succeed before one fails; -1: none fails
bool failAll = false;  // every allocation fails
long globalNews = 0;   // calls of the global operator new, in any form

/** True when this allocation is to fail. */
bool failsNow() {
    if (failAll) return true;
    if (failIn == 0) {
        failIn = -1;
        return true;
    }
    if (failIn > 0) --failIn;
    return false;
}

/** malloc's family, failing where told to and counting the blocks alive. */
class FailingAllocator final : public memory::Allocator {
public:
    void* allocate(std::size_t size) override {
        if (failsNow()) return nullptr;
        return counted(std::malloc(size));
    }
    void* allocateZeroed(std::size_t count, std::size_t size) override {
        if (failsNow()) return nullptr;
        return counted(std::calloc(count, size));
    }
    void* reallocate(void* p, std::size_t size) override {
        if (p == nullptr) return allocate(size);
        if (failsNow()) return nullptr;
        return std::realloc(p, size);  // the same block, or one in its place: as many alive
    }
    void release(void* p) override {
        if (p == nullptr) return;
        --live;
        std::free(p);
    }

private:
    static void* counted(void* p) {
        if (p != nullptr) ++live;
        return p;
    }
};

FailingAllocator failing;

}  // namespace

void* operator new(std::size_t n) {
    ++globalNews;
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t& /*tag*/) noexcept {
    ++globalNews;
    return std::malloc(n != 0 ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t /*size*/) noexcept { std::free(p); }

namespace {

// Sends textout's output to a string and has the program's memory from the
// failing allocator while it lives; counts the blocks allocated since it was
// made, and the calls of the global operator new.
class Capture {
public:
    StringSink sink;
    long start = 0;
    long newsAtStart = 0;
    Capture() {
        textout::setSink(&sink);
        sink.text.reserve(1 << 16);  // so that what is written allocates nothing
        memory::setAllocator(&failing);
        textout::writeLine("");  // its buffer lives as long as the program
        sink.text.clear();
        start = live;
        newsAtStart = globalNews;
    }
    ~Capture() {
        failIn = -1;
        failAll = false;
        textout::setSink(nullptr);
        // The failing allocator stays: writeLine's buffer, which lives on,
        // is counted as its block.
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    long allocated() const { return live - start; }
    long globalNewCalls() const { return globalNews - newsAtStart; }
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
        EXPECT_EQ(std::string_view(out.sink.text).substr(0, 40), "\nprintAllEdges():  Unique Edges\n(0,1:5)\n");
    }
    EXPECT_EQ(out.allocated(), 0);
    EXPECT_EQ(out.globalNewCalls(), 0);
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
    EXPECT_EQ(out.globalNewCalls(), 0);
}

TEST(OutOfMemory, LineThatCannotGrowKeepsWhatItHadUntilItIsReleased) {
    Capture out;
    {
        textout::Line line;
        line.append("kept");
        EXPECT_EQ(out.allocated(), 1);
        failIn = 0;  // the next growth
        for (int k = 0; k < 100; ++k) line.append("0123456789");
        EXPECT_EQ(textout::failure(), textout::Failure::memory);
        EXPECT_EQ(out.allocated(), 1);  // the buffer it had is still its own
    }
    EXPECT_EQ(out.allocated(), 0);
    EXPECT_EQ(out.sink.text, "");
    EXPECT_EQ(out.globalNewCalls(), 0);
}

TEST(OutOfMemory, RecordsAreNullWithoutMemoryAndThrowOnlyWhenAskedTo) {
    const Capture out;
    failIn = 0;
    EXPECT_EQ(new (std::nothrow) Edge(0, 1, 5), nullptr);
    failIn = 0;
    EXPECT_THROW(delete new Edge(0, 1, 5), std::bad_alloc);
    Edge* e = new (std::nothrow) Edge(2, 3, 4);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(out.allocated(), 1);
    delete e;
    EXPECT_EQ(out.allocated(), 0);
    EXPECT_EQ(out.globalNewCalls(), 0);
}

TEST(OutOfMemory, GraphWhoseHeadsCannotBeAllocatedThrowsAndLeaksNothing) {
    const Capture out;
    failIn = 0;
    EXPECT_THROW(EdgeWeightedGraph(10, true), std::bad_alloc);
    EXPECT_EQ(out.allocated(), 0);
    EXPECT_THROW(EdgeWeightedGraph(-1, true), std::bad_alloc);
    EXPECT_EQ(out.allocated(), 0);
    EXPECT_EQ(out.globalNewCalls(), 0);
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

    heads = EdgeWeightedGraph::allocateHeads(0);  // a graph of no vertices has heads too
    ASSERT_NE(heads, nullptr);
    memory::release(heads);
    EXPECT_EQ(out.allocated(), 0);
    EXPECT_EQ(out.globalNewCalls(), 0);
}
