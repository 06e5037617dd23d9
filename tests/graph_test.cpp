// Unit tests of the store: Edge records and the graph's chains, through
// their public members and operations, and the lines the graph writes of
// itself (its refusals, its listings, the viewer link), captured from the
// output path. The output path itself is textout_test.cpp's.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graph/EdgeWeightedGraph.h"
#include "StringSink.h"

namespace {

using Triple = std::vector<int>;

// Lists a chain as "(a,b:w)" texts, following nextAdj or nextAll.
std::string chainText(const Edge* head, Edge* Edge::*next) {
    std::string text;
    // The chain is chosen by a pointer to member: next names the link field, and e->*next follows
    // it from record to record until null. An empty chain gives an empty text.
    for (const Edge* e = head; e != nullptr; e = e->*next) {
        char one[Edge::kTextRoom];
        // putText returns the end of what it wrote, so the text is appended as a range and needs
        // no terminating null.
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
    // The records are handed over to the graph, which releases them, so nothing is deleted here.
    // An empty result means that no edge was refused.
    return captureOutput([&] {
        for (const Triple& t : edges) g.addEdge(new Edge(t[0], t[1], t[2]));
    });
}

// Both addresses are the refused record's own, not that of the record already in the chain. The
// stream formats them here, which also checks that the graph's pointer text agrees with it. The
// result is compared whole, so its wording must match the graph's char for char.
std::string duplicateMessage(const Edge* e, int vid) {
    std::ostringstream m;
    m << "addAdj(): duplicate adjacency. Edge " << static_cast<const void*>(e)
      << " already exists for " << vid << ". Ignorning add for edge "
      << static_cast<const void*>(e) << '\n';
    return m.str();
}

}  // namespace

// One undirected edge takes two records: the one passed in, linked from vertex 0 and from the list
// of all edges, and a second one found only through vertex 1. It still counts as one edge.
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

// All three edges start at vertex 0, so its chain is the same in both kinds of graph. The two
// orders differ because adjacency chains grow at the tail and the list of all edges at the head.
TEST(Chains, AdjacencyRunsOldestFirstAndAllEdgesNewestFirst) {
    for (bool directed : {false, true}) {
        EdgeWeightedGraph g(4, directed);
        addAll(g, {{0, 1, 1}, {0, 2, 2}, {0, 3, 3}});
        EXPECT_EQ(adjText(g, 0), "(0,1:1)(0,2:2)(0,3:3)");
        EXPECT_EQ(allText(g), "(0,3:3)(0,2:2)(0,1:1)");
        EXPECT_EQ(g.degree(0), 3);
    }
}

// Both ends are vertex 2, so the second record meets the first in the same chain. The test has no
// pointer to that second record, so it matches the message around the addresses and counts one
// line.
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
    // The second record's address is unknown here, so only the vertex part of its message is
    // matched.
    EXPECT_NE(out.find(" already exists for 0. "), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    EXPECT_EQ(allText(g), "(1,0:9)(0,1:5)");
    EXPECT_EQ(adjText(g, 0), "(0,1:5)");
    EXPECT_EQ(adjText(g, 1), "(0,1:5)");
    // A refusal concerns the adjacency chains alone: the reversed edge stays in the list of all
    // edges, and so in the count.
    EXPECT_EQ(g.edgeCount(), 2);
}

TEST(Chains, DirectedRefusesOnlyTheSamePairFromTheSameVertex) {
    EdgeWeightedGraph g(3, true);
    // (1,0) is accepted because it goes into vertex 1's chain, which is still empty, and is never
    // compared with (0,1) in vertex 0's.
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
    // addAdj is called directly to put a record that starts at 3 into vertex 0's chain. The
    // refusal shows that the pair is compared without regard to order, even in a directed graph.
    EXPECT_EQ(captureOutput([&] { g.addAdj(0, again); }), duplicateMessage(again, 0));
    EXPECT_EQ(adjText(g, 0), "(0,1:1)(0,2:2)(0,3:3)");
    delete again;  // addAdj does not take ownership
}

// Each end is checked on its own. With five vertices, 7 fails as a first end and -3 as a second,
// and in both cases vertex 1 still gets its record.
TEST(Chains, OutOfRangeEndIsReportedAndTheOtherEndStillLinked) {
    EdgeWeightedGraph g(5, false);
    EXPECT_EQ(addAll(g, {{7, 1, 2}}), "addAdj: vertex 7 is out of bounds 0, 4. Abort.\n");
    EXPECT_EQ(adjText(g, 1), "(7,1:2)");
    EXPECT_EQ(allText(g), "(7,1:2)");
    EXPECT_EQ(g.edgeCount(), 1);

    EXPECT_EQ(addAll(g, {{1, -3, 2}}), "addAdj: vertex -3 is out of bounds 0, 4. Abort.\n");
    EXPECT_EQ(adjText(g, 1), "(7,1:2)(1,-3:2)");
}

// The upper bound printed is the vertex count less one, hence -1 here. Asking for the chain or
// degree of a vertex that doesn't exist gives null or 0.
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
    // Each group of three ints is one edge: its two ends, then its weight. The last, (2,1:4),
    // repeats the pair of (1,2:7).
    int triples[] = {0, 1, 5, 1, 2, 7, 2, 1, 4};
    std::string out;
    // The graph is built inside the capture because its constructor already writes the refusals.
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
    // True means that this edge is the lighter one: 2.5 against 4.
    EXPECT_TRUE(e.compareWeight(&heavier));
    EXPECT_FALSE(heavier.compareWeight(&e));
    EXPECT_EQ(e.nextAll, nullptr);
    EXPECT_EQ(e.nextAdj, nullptr);
    EXPECT_EQ(captureOutput([&] { e.printMe(); }), "(3,8:2.5)");
}

class Listings : public ::testing::TestWithParam<bool> {};

// The parameter is the graph's kind. Undirected, vertex 1 lists the second record of (0,1) before
// its own (1,2), and vertex 2 lists the second record of (1,2).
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
    // This must be an ASSERT: had the output been shorter than the listing, the substr below could
    // start past its end and throw.
    ASSERT_EQ(all.substr(0, listing.size()), listing);
    EXPECT_EQ(all.substr(listing.size()), captureOutput([&] { g.printPlotvexURL(); }));
}

// Bool() runs the test with false and true. These runs belong to the suite BothKinds/Listings, so
// the plain TEST below can use the name Listings without a clash.
INSTANTIATE_TEST_SUITE_P(BothKinds, Listings, ::testing::Bool());

TEST(Listings, GraphWithoutVerticesHasOnlyTheHeader) {
    EdgeWeightedGraph g(0, true);
    EXPECT_EQ(captureOutput([&] { g.printAdj(); }),
              "\nAdjacencies: All Vertices and their respective adj lists:\n");
}

// The query is u or d for the kind, the vertex count, then both ends and the weight of each
// record. For example, four vertices and a directed edge (2,3:10) give "?d&w&graph=4,2,3,10"; with
// no edges, the comma after the count remains.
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
        // rfind from position 0 can match only at the very start, so this is a prefix test. What
        // lies between the scheme and the tail is not checked.
        EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
        const std::string tail = "/index.html" + c.query + "\n";
        // The sizes are unsigned: without this stop, a link shorter than the tail would make the
        // subtraction below wrap around.
        ASSERT_GE(link.size(), tail.size());
        EXPECT_EQ(link.substr(link.size() - tail.size()), tail);
        EXPECT_EQ(std::count(link.begin(), link.end(), '\n'), 1);
    }
}
