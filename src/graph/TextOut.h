#ifndef TEXT_OUT_H
#define TEXT_OUT_H

// Builds the graph's output a line at a time, then writes each line to
// standard output with one flush, so that every line end is a newline
// followed by a flush.

#include <cstddef>
#include <string>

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

/** Appends v in decimal. */
void appendInt(std::string& line, int v);

/** Appends w as putWeight writes it. */
void appendWeight(std::string& line, double w);

/** Writes text and a newline to standard output in one piece, then flushes it. */
void writeLine(const char* text);

/**
 * Ends line with a newline, writes it to standard output in one piece and
 * flushes it; line is left empty, ready for the next one.
 */
void endLine(std::string& line);

}  // namespace textout

#endif
