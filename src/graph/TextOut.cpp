#include "TextOut.h"

#include <charconv>
#include <cmath>
#include <iostream>

namespace textout {

char* putInt(char* first, int v) {
    // Vertex IDs and weights are mostly below a thousand: their digits are
    // written directly, the rest left to to_chars.
    if (v >= 0 && v < 1000) {
        if (v >= 100) *first++ = static_cast<char>('0' + v / 100);
        if (v >= 10) *first++ = static_cast<char>('0' + v / 10 % 10);
        *first++ = static_cast<char>('0' + v % 10);
        return first;
    }
    return std::to_chars(first, first + kNumberRoom, v).ptr;
}

char* putWeight(char* first, double w) {
    // A whole number below a million in magnitude reads the same in the
    // default form as in decimal (the form switches to an exponent at 1e+06),
    // and every weight typed into the program is a whole number. Negative
    // zero is left to to_chars, which keeps its sign as the stream does.
    if (w > -1e6 && w < 1e6 && w == static_cast<double>(static_cast<int>(w)) &&
        !(w == 0 && std::signbit(w)))
        return putInt(first, static_cast<int>(w));
    // The general format with precision 6 is the text of the stream's
    // default floating-point notation (printf's %g), without its locale
    // and formatting overhead.
    return std::to_chars(first, first + kNumberRoom, w, std::chars_format::general, 6).ptr;
}

void appendInt(std::string& line, int v) {
    char buf[kNumberRoom];
    line.append(buf, static_cast<std::size_t>(putInt(buf, v) - buf));
}

void appendWeight(std::string& line, double w) {
    char buf[kNumberRoom];
    line.append(buf, static_cast<std::size_t>(putWeight(buf, w) - buf));
}

void writeLine(const char* text) {
    std::string line = text;
    endLine(line);
}

void endLine(std::string& line) {
    line += '\n';
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.flush();
    line.clear();
}

}  // namespace textout
