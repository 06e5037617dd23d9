// libFuzzer target: hands arbitrary bytes to the whole console dialogue as
// its standard input. src/main.cpp is compiled into this target with its
// main renamed to runDialogue (see CMakeLists.txt beside this file), so the
// program's own questions, integer input and edge loop are what is fuzzed.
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
#include <streambuf>
#include <string>

int runDialogue();  // src/main.cpp's main

namespace {

constexpr long long kMaxVertices = 2000;

/** Discards what is written to it but remembers the last few characters. */
class TailBuffer : public std::streambuf {
public:
    bool endsWith(const std::string& text) const {
        return tail_.size() >= text.size() &&
               tail_.compare(tail_.size() - text.size(), text.size(), text) == 0;
    }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) keep(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = n > kKept ? n - kKept : 0; i < n; ++i) keep(s[i]);
        return n;
    }

private:
    static constexpr std::streamsize kKept = 16;
    void keep(char c) {
        if (tail_.size() == static_cast<std::size_t>(kKept)) tail_.erase(0, 1);
        tail_ += c;
    }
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
    TailBuffer output;
    std::streambuf* const oldIn = std::cin.rdbuf(input.rdbuf());
    std::streambuf* const oldOut = std::cout.rdbuf(&output);
    std::cin.clear();
    std::cout.clear();

    const int status = runDialogue();

    std::cin.rdbuf(oldIn);
    std::cout.rdbuf(oldOut);
    std::cin.clear();
    std::cout.clear();
    if (status != 0 || !output.endsWith("DONE\n")) std::abort();
    return 0;
}
