// Unit tests of the graph's chains, through its public operations.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "graph/EdgeWeightedGraph.h"
#include "textin/TextIn.h"
#include "textout/TextOut.h"
#include "StringSink.h"

namespace {

// Returns what fn writes through textout.
std::string captureOutput(const std::function<void()>& fn) {
    StringSink sink;
    textout::setSink(&sink);
    fn();
    textout::setSink(nullptr);
    return sink.text;
}

using Triple = std::vector<int>;

// Lists a chain as "(a,b:w)" texts, following nextAdj or nextAll.
std::string chainText(const Edge* head, Edge* Edge::*next) {
    std::string text;
    for (const Edge* e = head; e != nullptr; e = e->*next) {
        char one[Edge::kTextRoom];
        text.append(one, e->putText(one));
    }
    return text;
}

std::string adjText(const EdgeWeightedGraph& g, int v) {
    return chainText(g.getAdjEdges(v), &Edge::nextAdj);
}

std::string allText(const EdgeWeightedGraph& g) {
    return chainText(g.getAllEdges(), &Edge::nextAll);
}

// Adds each triple as a new edge and returns everything the graph wrote.
std::string addAll(EdgeWeightedGraph& g, const std::vector<Triple>& edges) {
    return captureOutput([&] {
        for (const Triple& t : edges) g.addEdge(new Edge(t[0], t[1], t[2]));
    });
}

std::string duplicateMessage(const Edge* e, int vid) {
    std::ostringstream m;
    m << "addAdj(): duplicate adjacency. Edge " << static_cast<const void*>(e)
      << " already exists for " << vid << ". Ignorning add for edge "
      << static_cast<const void*>(e) << '\n';
    return m.str();
}

}  // namespace

TEST(Chains, UndirectedEdgeGetsASecondRecordOnItsOtherEnd) {
    EdgeWeightedGraph g(3, false);
    Edge* e = new Edge(0, 1, 5);
    EXPECT_EQ(captureOutput([&] { g.addEdge(e); }), "");

    EXPECT_EQ(g.getAllEdges(), e);
    EXPECT_EQ(e->nextAll, nullptr);
    EXPECT_EQ(g.getAdjEdges(0), e);
    const Edge* second = g.getAdjEdges(1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, e);
    EXPECT_EQ(second->a, 0);  // same orientation, not swapped
    EXPECT_EQ(second->b, 1);
    EXPECT_EQ(second->weight, 5.0);
    EXPECT_EQ(g.getAdjEdges(2), nullptr);
    EXPECT_EQ(g.edgeCount(), 1);
}

TEST(Chains, DirectedEdgeGoesOnlyToItsFirstEnd) {
    EdgeWeightedGraph g(3, true);
    EXPECT_EQ(addAll(g, {{0, 1, 5}}), "");
    EXPECT_EQ(adjText(g, 0), "(0,1:5)");
    EXPECT_EQ(g.getAdjEdges(1), nullptr);
    EXPECT_EQ(g.edgeCount(), 1);
}

TEST(Chains, AdjacencyRunsOldestFirstAndAllEdgesNewestFirst) {
    for (bool directed : {false, true}) {
        EdgeWeightedGraph g(4, directed);
        addAll(g, {{0, 1, 1}, {0, 2, 2}, {0, 3, 3}});
        EXPECT_EQ(adjText(g, 0), "(0,1:1)(0,2:2)(0,3:3)");
        EXPECT_EQ(allText(g), "(0,3:3)(0,2:2)(0,1:1)");
        EXPECT_EQ(g.degree(0), 3);
    }
}

TEST(Chains, UndirectedSelfLoopIsKeptOnceAndItsSecondRecordRefused) {
    EdgeWeightedGraph g(3, false);
    const std::string out = addAll(g, {{2, 2, 3}});
    EXPECT_NE(out.find("addAdj(): duplicate adjacency. Edge 0x"), std::string::npos);
    EXPECT_NE(out.find(" already exists for 2. Ignorning add for edge 0x"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_EQ(adjText(g, 2), "(2,2:3)");
    EXPECT_EQ(g.edgeCount(), 1);
}

TEST(Chains, DirectedSelfLoopIsAccepted) {
    EdgeWeightedGraph g(3, true);
    EXPECT_EQ(addAll(g, {{2, 2, 3}}), "");
    EXPECT_EQ(adjText(g, 2), "(2,2:3)");
}

TEST(Chains, UndirectedReversedEdgeIsRefusedAtBothEndsButStillListedAndCounted) {
    EdgeWeightedGraph g(3, false);
    addAll(g, {{0, 1, 5}});
    Edge* reversed = new Edge(1, 0, 9);
    const std::string out = captureOutput([&] { g.addEdge(reversed); });
    // First for vertex 1 (the reversed record itself), then for vertex 0 (its second record).
    ASSERT_EQ(out.substr(0, out.find('\n') + 1), duplicateMessage(reversed, 1));
    EXPECT_NE(out.find(" already exists for 0. "), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    EXPECT_EQ(allText(g), "(1,0:9)(0,1:5)");
    EXPECT_EQ(adjText(g, 0), "(0,1:5)");
    EXPECT_EQ(adjText(g, 1), "(0,1:5)");
    EXPECT_EQ(g.edgeCount(), 2);
}

TEST(Chains, DirectedRefusesOnlyTheSamePairFromTheSameVertex) {
    EdgeWeightedGraph g(3, true);
    EXPECT_EQ(addAll(g, {{0, 1, 5}, {1, 0, 9}}), "");
    EXPECT_EQ(adjText(g, 1), "(1,0:9)");

    Edge* parallel = new Edge(0, 1, 9);
    EXPECT_EQ(captureOutput([&] { g.addEdge(parallel); }), duplicateMessage(parallel, 0));
    EXPECT_EQ(adjText(g, 0), "(0,1:5)");
    EXPECT_EQ(allText(g), "(0,1:9)(1,0:9)(0,1:5)");
    EXPECT_EQ(g.edgeCount(), 3);
}

TEST(Chains, DuplicateTestReachesTheLastRecordOfALongChain) {
    EdgeWeightedGraph g(4, true);
    addAll(g, {{0, 1, 1}, {0, 2, 2}, {0, 3, 3}});
    Edge* again = new Edge(3, 0, 4);  // the pair of (0,3), the chain's last record, reversed
    EXPECT_EQ(captureOutput([&] { g.addAdj(0, again); }), duplicateMessage(again, 0));
    EXPECT_EQ(adjText(g, 0), "(0,1:1)(0,2:2)(0,3:3)");
    delete again;  // addAdj does not take ownership
}

TEST(Chains, OutOfRangeEndIsReportedAndTheOtherEndStillLinked) {
    EdgeWeightedGraph g(5, false);
    EXPECT_EQ(addAll(g, {{7, 1, 2}}), "addAdj: vertex 7 is out of bounds 0, 4. Abort.\n");
    EXPECT_EQ(adjText(g, 1), "(7,1:2)");
    EXPECT_EQ(allText(g), "(7,1:2)");
    EXPECT_EQ(g.edgeCount(), 1);

    EXPECT_EQ(addAll(g, {{1, -3, 2}}), "addAdj: vertex -3 is out of bounds 0, 4. Abort.\n");
    EXPECT_EQ(adjText(g, 1), "(7,1:2)(1,-3:2)");
}

TEST(Chains, GraphWithoutVerticesRefusesEveryEnd) {
    EdgeWeightedGraph g(0, false);
    EXPECT_EQ(addAll(g, {{0, 1, 5}}),
              "addAdj: vertex 0 is out of bounds 0, -1. Abort.\n"
              "addAdj: vertex 1 is out of bounds 0, -1. Abort.\n");
    EXPECT_EQ(allText(g), "(0,1:5)");
    EXPECT_EQ(g.edgeCount(), 1);
    EXPECT_EQ(g.getAdjEdges(0), nullptr);
    EXPECT_EQ(g.degree(0), 0);
}

TEST(Chains, ConstructorFromTriplesAddsThemInOrder) {
    int triples[] = {0, 1, 5, 1, 2, 7, 2, 1, 4};
    std::string out;
    out = captureOutput([&] {
        EdgeWeightedGraph g(3, 3, triples, false);
        EXPECT_EQ(allText(g), "(2,1:4)(1,2:7)(0,1:5)");
        EXPECT_EQ(adjText(g, 1), "(0,1:5)(1,2:7)");
        EXPECT_EQ(g.edgeCount(), 3);
    });
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);  // (2,1) refused at both ends
}

TEST(EdgeRecord, EndsAndWeight) {
    const Edge e(3, 8, 2.5);
    const Edge heavier(0, 1, 4);
    EXPECT_EQ(e.either(), 3);
    EXPECT_EQ(e.other(3), 8);
    EXPECT_EQ(e.other(8), 3);
    EXPECT_EQ(e.getWeight(), 2.5);
    EXPECT_TRUE(e.compareWeight(&heavier));
    EXPECT_FALSE(heavier.compareWeight(&e));
    EXPECT_EQ(e.nextAll, nullptr);
    EXPECT_EQ(e.nextAdj, nullptr);
    EXPECT_EQ(captureOutput([&] { e.printMe(); }), "(3,8:2.5)");
}

std::string streamText(double w) {
    std::ostringstream stream;
    stream << w;
    return stream.str();
}

std::string weightText(double w) {
    char text[textout::kNumberRoom];
    return {text, textout::putWeight(text, w)};
}

TEST(Text, WeightIsWrittenAsTheStreamsDefaultFloatingPointForm) {
    const double values[] = {0, 5, -4, 1.5, 0.1, 999999, 1000000, -1000000, 123456789,
                             1234567, 999999.5, INT_MAX, INT_MIN, 1e-5, 1e300,
                             -0.0, -999999, -1, 999, 1000, 1e6 - 0.5, -2147483649.0,
                             // ties of the sixth significant digit round to even
                             1234565, 1234575, 9999995, 9999985, -1234565, 12345650, 12345750,
                             1000005, 1000015, 99999950, 2147483647, -2147483648.0,
                             // exponents of two digits and more, and the integer path's end
                             1e9, 1e10, 123456789012.0, 1e17, 999999999999999999.0, 1e18, 5e18};
    for (double w : values) EXPECT_EQ(weightText(w), streamText(w)) << "weight " << w;
}

TEST(Text, EveryIntWeightIsWrittenAsTheStreamWritesIt) {
    // Whole numbers, as the dialogue makes them, across the whole int range
    // and densely around the million where the exponent form begins.
    std::mt19937 random(20261221);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values every run
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int> nearMillion(-20000000, 20000000);
    for (int i = 0; i < 1000000; ++i) {
        const double w = i % 2 == 0 ? any(random) : nearMillion(random);
        const std::string expected = streamText(w);
        ASSERT_EQ(weightText(w), expected) << "weight " << static_cast<std::int64_t>(w);
    }
}

TEST(Text, PointerIsWrittenAsTheStreamWritesIt) {
    const int object = 0;
    const auto onHeap = std::make_unique<Edge>(0, 1, 5);
    const void* pointers[] = {&object, onHeap.get()};
    for (const void* p : pointers) {
        std::ostringstream stream;
        stream << p;
        char text[textout::kNumberRoom];
        EXPECT_EQ(std::string(text, textout::putPointer(text, p)), stream.str());
    }
}

TEST(Text, IntIsWrittenAsTheStreamWritesIt) {
    const int values[] = {0, 1, 9, 10, 11, 99, 100, 101, 999, 1000, 1001, 1010, 1999, 9999, 10000, 65536,
                          -1, -9, -10, -999, -1000, INT_MAX, INT_MIN};
    for (int v : values) {
        std::ostringstream stream;
        stream << v;
        char text[textout::kNumberRoom];
        EXPECT_EQ(std::string(text, textout::putInt(text, v)), stream.str()) << "int " << v;
    }
}

// Reads ints from input one after another, with textin::readInt or with >>,
// and tells what each read gave: the int, the stream's state and where it
// stopped. After a failure the state is cleared and one char skipped, so the
// reads go on through the rest of the input.
std::string readsOf(const std::string& input, bool withReadInt) {
    std::istringstream in(input);
    std::string text;
    for (int k = 0; k < 12; ++k) {  // the last ones at the end of input
        int n = 12345;  // what a read that takes no token leaves
        if (withReadInt) {
            textin::readInt(in, n);
        } else {
            in >> n;
        }
        text += std::to_string(n) + " state " + std::to_string(in.rdstate()) + " at " +
                std::to_string(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in)) + "; ";
        if (in.fail()) {
            in.clear();
            in.ignore(1);
        }
    }
    return text;
}

TEST(Text, IntIsReadAsTheStreamReadsIt) {
    const std::string digits100(100, '7');
    const std::string inputs[] = {
        "", " ", "\n\t\v\f\r ", "0", "5", "-5", "+5", "-0", "+0", "--5", "+-5", "-+5", "- 5", "-", "+",
        "-\n", "x", "x5", "5x", "5.5", ".5", "0x1f", "0X1F", "007", "-007", "1e3", "3,5", "1 2 3", "  42\n",
        "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296", "-4294967296",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
        "18446744073709551615", "18446744073709551616", "99999999999999999999999", "-99999999999999999999",
        "00000000000000000000000000002147483647", "-0000000000000000000000000002147483648",
        digits100, "-" + digits100, digits100 + " 5", "0000000000000000000000000000000000000",
        "12\xff", std::string("\xff") + "12", std::string("1\0 2", 4), "214748364 7", "2147483647 -2147483648 2147483648 -2147483649",
    };
    for (const std::string& input : inputs)
        EXPECT_EQ(readsOf(input, true), readsOf(input, false)) << "input \"" << input << "\"";
}

TEST(Text, AnyTextIsReadAsTheStreamReadsIt) {
    // Random runs of signs, digits, white space and other chars, and of the
    // numbers at the ends of the int and long ranges.
    const std::string pieces[] = {"0", "1", "7", "9", "00", "-", "+", " ", "\n", "\t", "x", ".", "e",
                                  "2147483647", "2147483648", "214748364", "9223372036854775808",
                                  "18446744073709551616", "\x80"};
    std::mt19937 random(20261222);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same inputs every run
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int i = 0; i < 200000; ++i) {
        std::string input;
        for (int k = length(random); k > 0; --k) input += pieces[piece(random)];
        ASSERT_EQ(readsOf(input, true), readsOf(input, false)) << "input \"" << input << "\"";
    }
}

TEST(Text, LineGrowsAndIsEmptyAgainAfterItsEnd) {
    textout::Line line;
    std::string expected;
    for (int k = 0; k < 2000; ++k) {  // well past any first allocation
        line.appendInt(k);
        line.append(",");
        expected += std::to_string(k) + ",";
    }
    EXPECT_EQ(captureOutput([&] { line.end(); }), expected + "\n");
    line.append("0->");
    EXPECT_EQ(captureOutput([&] { line.end(); }), "0->\n");
    const std::string longText(3 * textout::Line::kMaxRoom + 5, 'x');  // appended in pieces
    line.append(longText.c_str());
    EXPECT_EQ(captureOutput([&] { line.end(); }), longText + "\n");
    EXPECT_EQ(captureOutput([&] { textout::writeLine(""); }), "\n");
}

TEST(Text, EachLineAndPromptIsOneWrite) {
    StringSink sink;
    textout::setSink(&sink);
    textout::Line line;
    for (int k = 0; k < 3000; ++k) line.append("(0,1:5)");  // far beyond stdio's buffer
    line.end();
    textout::writeText("prompt? ");
    textout::writeLine("");
    textout::setSink(nullptr);
    EXPECT_EQ(sink.writes, 3);
    EXPECT_EQ(sink.text.size(), 3000 * 7 + 1 + 8 + 1);
}

TEST(Text, FirstFailedWriteEndsAllOutput) {
    StringSink sink;
    sink.failAt = 2;
    textout::setSink(&sink);
    textout::writeLine("one");
    EXPECT_FALSE(textout::failed());
    textout::writeText("two? ");
    textout::writeLine("three");
    EXPECT_EQ(textout::failure(), textout::Failure::write);
    EXPECT_EQ(textout::writeErrno(), ENOSPC);
    EXPECT_EQ(sink.writes, 2);  // nothing is tried after the failure
    EXPECT_EQ(sink.text, "one\n");
    textout::setSink(nullptr);
    EXPECT_FALSE(textout::failed());
}

class Listings : public ::testing::TestWithParam<bool> {};

TEST_P(Listings, AfterTwoEdges) {
    const bool directed = GetParam();
    EdgeWeightedGraph g(3, directed);
    addAll(g, {{0, 1, 5}, {1, 2, 7}});

    const std::string header = "\nAdjacencies: All Vertices and their respective adj lists:\n";
    EXPECT_EQ(captureOutput([&] { g.printAdj(); }),
              directed ? header + "0->(0,1:5)\n1->(1,2:7)\n2->\n"
                       : header + "0->(0,1:5)\n1->(0,1:5)(1,2:7)\n2->(1,2:7)\n");

    const std::string all = captureOutput([&] { g.printAllEdges(); });
    const std::string listing = "\nprintAllEdges():  Unique Edges\n(1,2:7)\n(0,1:5)\n\n";
    ASSERT_EQ(all.substr(0, listing.size()), listing);
    EXPECT_EQ(all.substr(listing.size()), captureOutput([&] { g.printPlotvexURL(); }));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, Listings, ::testing::Bool());

TEST(Listings, GraphWithoutVerticesHasOnlyTheHeader) {
    EdgeWeightedGraph g(0, true);
    EXPECT_EQ(captureOutput([&] { g.printAdj(); }),
              "\nAdjacencies: All Vertices and their respective adj lists:\n");
}

TEST(ViewerLink, QueryCarriesKindCountAndEveryRecordNewestFirst) {
    struct Case {
        int vertices;
        bool directed;
        std::vector<Triple> edges;
        std::string query;
    };
    const Case cases[] = {
        {3, false, {{0, 1, 5}, {1, 2, 7}}, "?u&w&graph=3,1,2,7,0,1,5"},
        {4, true, {{2, 3, 10}}, "?d&w&graph=4,2,3,10"},
        {3, false, {{0, 1, 5}, {1, 0, 9}}, "?u&w&graph=3,1,0,9,0,1,5"},  // refused, still listed
        {5, false, {{7, 1, 2}}, "?u&w&graph=5,7,1,2"},
        {2, true, {{0, 1, 1000000}, {1, 0, -4}}, "?d&w&graph=2,1,0,-4,0,1,1e+06"},
        {2, true, {}, "?d&w&graph=2,"},
    };
    for (const Case& c : cases) {
        EdgeWeightedGraph g(c.vertices, c.directed);
        addAll(g, c.edges);
        const std::string link = captureOutput([&] { g.printPlotvexURL(); });
        EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
        const std::string tail = "/index.html" + c.query + "\n";
        ASSERT_GE(link.size(), tail.size());
        EXPECT_EQ(link.substr(link.size() - tail.size()), tail);
        EXPECT_EQ(std::count(link.begin(), link.end(), '\n'), 1);
    }
}
