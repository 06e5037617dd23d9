#ifndef EDGE_WEIGHTED_GRAPH_H
#define EDGE_WEIGHTED_GRAPH_H

#include <cstddef>
#include <new>

/**
 * An Edge is one weighted edge between two vertex IDs, a and b, exactly as
 * they were entered: a graph never swaps or checks them itself.
 *
 * An Edge is also a node of two intrusive singly linked lists: nextAll links
 * it into its graph's chain of all edges and nextAdj into the adjacency chain
 * of one vertex. A record sits on at most one adjacency chain and at most
 * once on the all-edges chain; a null link ends a chain, or means the record
 * is not on it. See EdgeWeightedGraph for who owns the records.
 */
class Edge {
public:
    int a;           // first vertex ID, as entered
    int b;           // second vertex ID, as entered
    double weight;
    Edge* nextAll;   // next record on the all-edges chain
    Edge* nextAdj;   // next record on the one adjacency chain holding this one

    /** Stores the ends and the weight; the record starts on no chain. */
    Edge(int _a, int _b, double _weight);

    /** Returns one end of the edge, a. */
    int either() const;
    /** Returns the end that is not v (a when v is neither end). */
    int other(int v) const;
    /** Returns true when this edge weighs less than that one. */
    bool compareWeight(const Edge* that) const;
    double getWeight() const;

    /** Writes the edge as (a,b:weight) to standard output, with no line end. */
    void printMe() const;

    /** Room that putText may need: the text of two ints and a weight, and four signs. */
    static constexpr std::size_t kTextRoom = 80;
    /** Writes the same text as printMe at first, which has kTextRoom chars of room; returns the end. */
    char* putText(char* first) const;

    // Records come from memory::allocate (memory/Memory.h), so that
    // new (std::nothrow) Edge(...) gives null when memory has run out,
    // without an exception on the way; plain new Edge(...) throws
    // std::bad_alloc then. Either is released with delete.
    static void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept;
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t& /*tag*/) noexcept;
};

/**
 * An EdgeWeightedGraph is a fixed number of vertices, 0 to vertexCount() - 1,
 * joined by weighted edges, either directed or undirected. It supports adding
 * an edge, listing every vertex's adjacent edges and every edge so far, and
 * writing a link that hands the whole graph to a graph-viewer web page.
 *
 * Adding edge (a, b) links its record at the tail of vertex a's adjacency
 * chain. In an undirected graph a second record with the same a, b and weight
 * (not swapped) goes to the tail of vertex b's chain. An adjacency entry is
 * refused, with one message line on standard output, when its vertex is out
 * of range or when that vertex's chain already holds the same unordered pair
 * {a, b}. So parallel edges are refused in both kinds of graph, reversed
 * edges only in undirected ones; an undirected self-loop is kept once, on its
 * vertex, and its second record is refused as a duplicate. A refused record
 * still goes on the all-edges chain and is counted. Only running out of
 * memory for an undirected edge's second record keeps an edge out entirely:
 * one message line, the record is released and nothing changes.
 *
 * Storage: intrusive singly linked lists; the graph keeps only the heads.
 *   - allEdges: every record passed to addEdge, newest first, refused ones
 *     included. Second records are never on it.
 *   - adj[k]: vertex k's accepted entries, oldest first (new ones are
 *     appended at the tail).
 * Ownership: a record passed to addEdge belongs to the graph. The graph
 * creates and owns the second records too: a refused one is released at once,
 * an accepted one is the record on vertex b's chain whose a is not b. The
 * destructor releases the second records from the chains, then every record
 * on the all-edges chain, then the array of heads (its own, or the one from
 * allocateHeads it took over). Records, second ones included, and heads come
 * from memory/Memory.h, so running out of memory is never an exception on
 * the program's own paths.
 *
 * Costs: there are no tail pointers and no counts per vertex, so addAdj and
 * degree walk the vertex's whole chain (time proportional to its degree);
 * putting a record on the all-edges chain, vertexCount and edgeCount take
 * constant time. Memory is one record per directed edge and two per
 * undirected edge, plus one head per vertex.
 *
 * Sample run, undirected, 3 vertices, after addEdge(new Edge(0, 1, 5)):
 *   printAdj()       0->(0,1:5)
 *                    1->(0,1:5)
 *                    2->
 *   printAllEdges()  (0,1:5)
 *   link query       u&w&graph=3,0,1,5
 */
class EdgeWeightedGraph {
public:
    /** Builds an empty graph of N vertices; throws std::bad_alloc when its heads cannot be allocated (or N is negative). */
    EdgeWeightedGraph(int N, bool _isDirected);
    /** Builds an empty graph of N vertices on heads from allocateHeads(N), which it takes over. */
    EdgeWeightedGraph(int N, bool _isDirected, Edge** heads);
    /** Builds a graph of V vertices from E triples a, b, weight in edges[0 .. 3E-1]. */
    EdgeWeightedGraph(int V, int E, int* edges, bool _isDirected);
    ~EdgeWeightedGraph();

    EdgeWeightedGraph(const EdgeWeightedGraph&) = delete;
    EdgeWeightedGraph& operator=(const EdgeWeightedGraph&) = delete;

    /** Takes ownership of e and adds it as described above (e is released if it cannot be added). */
    void addEdge(Edge* e);
    /**
     * Appends e to vertex vid's chain unless vid is out of range or the pair
     * is there already (one message line, e left as it was). Takes no
     * ownership: linked or refused, e stays the caller's, and must outlive
     * the graph when linked. In an undirected graph the destructor takes a
     * record on vertex vid's chain whose a is not vid for a second record and
     * releases it, so link only records whose a is vid there.
     */
    void addAdj(int vid, Edge* e);

    /**
     * Allocates the empty heads of N vertices, without throwing; returns
     * null when they cannot be had (N beyond what memory or the address
     * range holds, or negative). Release them with memory::release unless
     * a graph takes them over.
     */
    static Edge** allocateHeads(int N);

    int vertexCount() const;
    /** Returns the number of edges added so far, refused ones included (not those memory ran out for). */
    int edgeCount() const;
    /** Returns the head of vertex v's adjacency chain (null when empty or out of range). */
    Edge* getAdjEdges(int v) const;
    /** Returns the head of the all-edges chain (null when there are none). */
    Edge* getAllEdges() const;
    /** Returns the length of vertex v's adjacency chain (0 when out of range). */
    int degree(int v) const;

    /** Writes one line per vertex with its adjacency chain in order. */
    void printAdj() const;
    /** Writes one line per record of the all-edges chain, an empty line, then the viewer link. */
    void printAllEdges() const;
    /** Writes the link that opens the whole graph in the graph-viewer page. */
    void printPlotvexURL() const;

private:
    /** Links e into vid's chain as addAdj does; returns false when it is refused. */
    bool linkAdj(int vid, Edge* e);
    /** Writes the line that says e could not be added for want of memory. */
    static void reportNoMemory(const Edge* e);

    Edge** adj;        // adj[k] heads vertex k's chain
    Edge* allEdges;    // heads the all-edges chain
    int p_edgeCount;
    int p_vertexCount;
    bool isDirected;
};

#endif
