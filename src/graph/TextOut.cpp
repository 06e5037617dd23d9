#include "TextOut.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>

namespace textout {

namespace {

// The decimal text of 0 to 999, padded to 4 chars, with its length last.
struct SmallNumbers {
    char text[1000][4];
    constexpr SmallNumbers() : text() {
        for (int v = 0; v < 1000; ++v) {
            char* t = text[v];
            int n = 0;
            if (v >= 100) t[n++] = static_cast<char>('0' + v / 100);
            if (v >= 10) t[n++] = static_cast<char>('0' + v / 10 % 10);
            t[n++] = static_cast<char>('0' + v % 10);
            t[3] = static_cast<char>(n);
        }
    }
};
constexpr SmallNumbers kSmall;

}  // namespace

char* putInt(char* first, int v) {
    // Vertex IDs and weights are mostly below a thousand: their text is
    // copied from a table without branching on the number of digits.
    if (v >= 0 && v < 1000) {
        const char* t = kSmall.text[v];
        std::memcpy(first, t, 3);
        return first + t[3];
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

char* Line::room(std::size_t n) {
    if (buf.size() < size + n) buf.resize(2 * (size + n));
    return buf.data() + size;
}

void Line::commit(const char* end) { size = static_cast<std::size_t>(end - buf.data()); }

void Line::append(const char* text) {
    const std::size_t n = std::strlen(text);
    std::copy_n(text, n, room(n));  // room(0) may be null, which memcpy must not get
    size += n;
}

void Line::appendInt(int v) { commit(putInt(room(kNumberRoom), v)); }

void Line::end() {
    *room(1) = '\n';
    // Straight to the stream's buffer: one piece, then one flush.
    std::streambuf* out = std::cout.rdbuf();
    out->sputn(buf.data(), static_cast<std::streamsize>(size + 1));
    out->pubsync();
    size = 0;
}

void writeLine(const char* text) {
    Line line;
    line.append(text);
    line.end();
}

}  // namespace textout
