/*
 * Stores an edge and turns it into text: printMe and the graph's printers share putText, which
 * writes straight into room reserved in an output line. Both forms of new draw on memory::allocate
 * and differ in how they report failure.
 */
#include "EdgeWeightedGraph.h"

#include "memory/Memory.h"
#include "textout/TextOut.h"

Edge::Edge(int _a, int _b, double _weight)
    : a(_a), b(_b), weight(_weight), nextAll(nullptr), nextAdj(nullptr) {}

int Edge::either() const { return a; }

// A self-loop gives its own ID back: with a and b both 3, other(3) returns b, 3.
int Edge::other(int v) const { return v == a ? b : a; }

bool Edge::compareWeight(const Edge* that) const { return weight < that->weight; }

double Edge::getWeight() const { return weight; }

void Edge::printMe() const {
    textout::Line line;
    line.commit(putText(line.room(kTextRoom)));
    line.send();
}

// Writes no terminating NUL, so the returned end is what tells a caller the length to commit.
char* Edge::putText(char* first) const {
    char* p = first;
    *p++ = '(';
    p = textout::putInt(p, a);
    *p++ = ',';
    p = textout::putInt(p, b);
    *p++ = ':';
    p = textout::putWeight(p, weight);
    *p++ = ')';
    return p;
}

void* Edge::operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return memory::allocate(size); }

void* Edge::operator new(std::size_t size) {
    void* p = memory::allocate(size);
    if (p == nullptr) memory::throwBadAlloc();
    return p;
}

void Edge::operator delete(void* p) noexcept { memory::release(p); }

void Edge::operator delete(void* p, const std::nothrow_t& /*tag*/) noexcept { memory::release(p); }
