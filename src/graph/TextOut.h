#ifndef TEXT_OUT_H
#define TEXT_OUT_H

// The program's output path, for the graph and the dialogue alike. Each line is built in a Line, with numbers
// formatted in place, and goes to standard output's buffer with its newline
// in one piece, followed by one flush: every line end is a newline and a
// flush, so a line leaves in one write(2) unless it outgrows stdio's buffer.

#include <cstddef>
#include <vector>

namespace textout {

/** Room that putInt or putWeight may need for one number. */
constexpr std::size_t kNumberRoom = 24;

/** Writes v in decimal at first, which has kNumberRoom chars of room; returns the end. */
char* putInt(char* first, int v);

/**
 * Writes w at first, which has kNumberRoom chars of room, as the stream's
 * default floating-point form would write it (5, -4, 1e+06); returns the end.
 */
char* putWeight(char* first, double w);

/** One line of output being built; its storage is kept from line to line. */
class Line {
public:
    /** Returns room for n more chars at the end of the line; commit what was written. */
    char* room(std::size_t n);
    /** Makes the text up to end, written into room, part of the line. */
    void commit(const char* end);

    void append(const char* text);
    void appendInt(int v);

    /** Writes the line and a newline to standard output, flushes it, and empties the line. */
    void end();

private:
    std::vector<char> buf;
    std::size_t size = 0;
};

/** Writes text and a newline to standard output in one piece, then flushes it. */
void writeLine(const char* text);

}  // namespace textout

#endif
