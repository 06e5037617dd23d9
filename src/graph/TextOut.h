#ifndef TEXT_OUT_H
#define TEXT_OUT_H

// Builds the graph's output a line at a time, then writes each line to
// standard output with one flush, so that every line end is a newline
// followed by a flush and costs a single write.

#include <string>

namespace textout {

/** Appends v in decimal. */
void appendInt(std::string& line, int v);

/** Appends w as the stream's default floating-point form would write it (5, -4, 1e+06). */
void appendWeight(std::string& line, double w);

/** Writes line and a newline to standard output, then flushes it. */
void writeLine(const std::string& line);

}  // namespace textout

#endif
