#include "TextOut.h"

#include <charconv>
#include <iostream>

namespace textout {

void appendInt(std::string& line, int v) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    line.append(buf, res.ptr);
}

void appendWeight(std::string& line, double w) {
    // The general format with precision 6 is the text of the stream's
    // default floating-point notation (printf's %g), without its locale
    // and formatting overhead.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, w, std::chars_format::general, 6);
    line.append(buf, res.ptr);
}

void writeLine(const std::string& line) {
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout.put('\n');
    std::cout.flush();
}

}  // namespace textout
