// libFuzzer target: hands arbitrary bytes to the whole console dialogue
// (dialogue::run, as main calls it) as its standard input, so the program's
// own questions, integer input and edge loop are what is fuzzed. Its output
// goes to a textout sink that keeps only the last few chars; its input
// comes from a textin source that hands the bytes out a few at a time.
//
// Every run must end with the line DONE and return 0; anything else aborts.
// The dialogue refuses vertex counts above kMaxVertices here as too large
// for memory: such a graph prints kMaxVertices lines after every edge and
// only slows the search down, and a count near the int range would
// allocate gigabytes, which the fuzzer reports as running out of memory.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialogue/Dialogue.h"
#include "textin/TextIn.h"
#include "textout/TextOut.h"

namespace {

constexpr int kMaxVertices = 2000;

/** Hands out the fuzzer's bytes as the dialogue reads them, in pieces of at most kPiece. */
class BytesSource : public textin::Source {
public:
    BytesSource(const std::uint8_t* data, std::size_t size) : next_(data), left_(size) {}
    long read(char* buf, std::size_t n) override {
        const std::size_t k = std::min({n, left_, kPiece});
        if (k == 0) return 0;  // data may be null when size is 0
        std::memcpy(buf, next_, k);
        next_ += k;
        left_ -= k;
        return static_cast<long>(k);
    }

private:
    static constexpr std::size_t kPiece = 7;  // so that tokens are split across refills
    const std::uint8_t* next_;
    std::size_t left_;
};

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BytesSource input(data, size);
    TailSink output;
    textin::setSource(&input);
    textout::setSink(&output);

    char name[] = "edge-weighted-graph";
    char* argv[] = {name, nullptr};
    dialogue::Limits limits;
    limits.maxVertices = kMaxVertices;
    const int status = dialogue::run(1, argv, limits);

    textout::setSink(nullptr);
    textin::setSource(nullptr);
    if (status != 0 || !output.endsWith("DONE\n")) std::abort();
    return 0;
}
