// libFuzzer target: hands arbitrary bytes to the whole console dialogue as
// its standard input. src/main.cpp is compiled into this target with its
// main renamed to runDialogue (see CMakeLists.txt beside this file), so the
// program's own questions, integer input and edge loop are what is fuzzed.
// Its output goes to a textout sink that keeps only the last few chars.
//
// Every run must end with the line DONE and return 0; anything else aborts.
// Inputs whose vertex count would be accepted above kMaxVertices are
// skipped: such a graph prints kMaxVertices lines after every edge and only
// slows the search down, and a count near the int range would allocate
// gigabytes, which the fuzzer reports as running out of memory.

#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "graph/TextOut.h"

int runDialogue(int argc, char** argv);  // src/main.cpp's main

namespace {

constexpr long long kMaxVertices = 2000;

/** Discards what is written to it but remembers the last few characters. */
class TailSink : public textout::Sink {
public:
    bool endsWith(const std::string& text) const {
        return tail_.size() >= text.size() &&
               tail_.compare(tail_.size() - text.size(), text.size(), text) == 0;
    }
    int write(const char* text, std::size_t n) override {
        const std::size_t kept = n > kKept ? n - kKept : 0;
        tail_.append(text + kept, n - kept);
        if (tail_.size() > kKept) tail_.erase(0, tail_.size() - kKept);
        return 0;
    }

private:
    static constexpr std::size_t kKept = 16;
    std::string tail_;
};

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

/**
 * Reads the vertex counts the way the dialogue does: white space skipped,
 * an optional sign and digits; a negative count or one beyond the int range
 * is refused and the rest of its line discarded before the next is read.
 * Returns true when the count that would be accepted exceeds kMaxVertices.
 */
bool acceptsTooManyVertices(const std::string& s) {
    std::size_t i = 0;
    for (;;) {
        while (i < s.size() && isSpace(s[i])) ++i;
        std::size_t j = i;
        const bool negative = j < s.size() && s[j] == '-';
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t digits = j;
        long long value = 0;
        for (; j < s.size() && isDigit(s[j]); ++j) {
            value = value * 10 + (s[j] - '0');
            if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;  // saturate
        }
        if (j == digits) return false;  // not a number, or no input: the count is 0
        if (!negative && value <= INT_MAX) return value > kMaxVertices;
        if (negative && value == 0) return false;
        i = s.find('\n', j);  // refused: the rest of the line is discarded
        if (i == std::string::npos) return false;
        ++i;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (acceptsTooManyVertices(text)) return -1;  // keep it out of the corpus

    std::istringstream input(text);
    TailSink output;
    std::streambuf* const oldIn = std::cin.rdbuf(input.rdbuf());
    std::cin.clear();
    textout::setSink(&output);

    char name[] = "edge-weighted-graph";
    char* argv[] = {name, nullptr};
    const int status = runDialogue(1, argv);

    textout::setSink(nullptr);
    std::cin.rdbuf(oldIn);
    std::cin.clear();
    if (status != 0 || !output.endsWith("DONE\n")) std::abort();
    return 0;
}
