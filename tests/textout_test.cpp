// Unit tests of the output path (src/textout): numbers written as the
// standard streams would write them, lines built in a Line and handed to
// the sink in one write each, and the first failed write ending all output.
// A line that cannot grow for want of memory is memory_test.cpp's.

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "textout/NumberText.h"
#include "textout/TextOut.h"
#include "StringSink.h"

namespace {

std::string streamText(double w) {
    std::ostringstream stream;
    stream << w;
    return stream.str();
}

std::string weightText(double w) {
    char text[textout::kNumberRoom];
    return {text, textout::putWeight(text, w)};
}

}  // namespace

TEST(NumberText, WeightIsWrittenAsTheStreamsDefaultFloatingPointForm) {
    using limits = std::numeric_limits<double>;
    const double values[] = {0, 5, -4, 1.5, 0.1, 999999, 1000000, -1000000, 123456789,
                             1234567, 999999.5, INT_MAX, INT_MIN, 1e-5, 1e300,
                             -0.0, -999999, -1, 999, 1000, 1e6 - 0.5, -2147483649.0,
                             // ties of the sixth significant digit round to even
                             1234565, 1234575, 9999995, 9999985, -1234565, 12345650, 12345750,
                             1000005, 1000015, 99999950, 2147483647, -2147483648.0,
                             // exponents of two digits and more, and the integer path's end
                             1e9, 1e10, 123456789012.0, 1e17, 999999999999999999.0, 1e18, 5e18,
                             // either side of the 32-bit fast path, and ties beyond it
                             4294967295.0, 4294967296.0, -4294967296.0, -123456789012.0, -1e17,
                             1234565000000.0, 1234575000000.0, 99999950000000.0,
                             // the ends of the double range, left to to_chars
                             limits::max(), limits::lowest(), limits::min(), limits::denorm_min(),
                             limits::infinity(), -limits::infinity()};
    for (double w : values) EXPECT_EQ(weightText(w), streamText(w)) << "weight " << w;
}

TEST(NumberText, EveryIntWeightIsWrittenAsTheStreamWritesIt) {
    // Whole numbers, as the dialogue makes them, across the whole int range
    // and densely around the million where the exponent form begins.
    std::mt19937 random(20261221);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same values every run
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int> nearMillion(-20000000, 20000000);
    for (int i = 0; i < 1000000; ++i) {
        const double w = i % 2 == 0 ? any(random) : nearMillion(random);
        const std::string expected = streamText(w);
        ASSERT_EQ(weightText(w), expected) << "weight " << static_cast<std::int64_t>(w);
    }
}

TEST(NumberText, PointerIsWrittenAsTheStreamWritesIt) {
    const int object = 0;
    const auto onHeap = std::make_unique<int>(0);
    // The widest address there is: every hex digit of the room is used.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): an address to print, never dereferenced
    const void* widest = reinterpret_cast<const void*>(UINTPTR_MAX);
    const void* pointers[] = {&object, onHeap.get(), widest};
    for (const void* p : pointers) {
        std::ostringstream stream;
        stream << p;
        char text[textout::kNumberRoom];
        EXPECT_EQ(std::string(text, textout::putPointer(text, p)), stream.str());
    }
}

TEST(NumberText, IntIsWrittenAsTheStreamWritesIt) {
    const int values[] = {0, 1, 9, 10, 11, 99, 100, 101, 999, 1000, 1001, 1010, 1999, 9999, 10000, 65536,
                          -1, -9, -10, -999, -1000, INT_MAX, INT_MIN};
    for (int v : values) {
        std::ostringstream stream;
        stream << v;
        char text[textout::kNumberRoom];
        EXPECT_EQ(std::string(text, textout::putInt(text, v)), stream.str()) << "int " << v;
    }
}

TEST(TextOut, LineGrowsAndIsEmptyAgainAfterItsEnd) {
    textout::Line line;
    std::string expected;
    for (int k = 0; k < 2000; ++k) {  // well past any first allocation
        line.appendInt(k);
        line.append(",");
        expected += std::to_string(k) + ",";
    }
    EXPECT_EQ(captureOutput([&] { line.end(); }), expected + "\n");
    line.append("0->");
    EXPECT_EQ(captureOutput([&] { line.end(); }), "0->\n");
    const std::string longText(3 * textout::Line::kMaxRoom + 5, 'x');  // appended in pieces
    line.append(longText.c_str());
    EXPECT_EQ(captureOutput([&] { line.end(); }), longText + "\n");
    EXPECT_EQ(captureOutput([&] { textout::writeLine(""); }), "\n");
}

TEST(TextOut, TextOfAnyLengthIsAppendedWholeAndInOrder) {
    // Either side of kMaxRoom, where append hands text over in pieces, onto
    // a fresh line and onto one that holds text already; no two chars in a
    // row are the same, so a piece lost, doubled or moved shows.
    constexpr std::size_t room = textout::Line::kMaxRoom;
    const std::size_t lengths[] = {1, room - 1, room, room + 1, 2 * room, 2 * room + 1, 5 * room + 3};
    for (const char* before : {"", "0->"}) {
        for (std::size_t n : lengths) {
            std::string text;
            for (std::size_t k = 0; k < n; ++k) text += static_cast<char>('a' + k % 26);
            textout::Line line;
            line.append(before);
            line.append(text.c_str());
            EXPECT_EQ(captureOutput([&] { line.end(); }), before + text + "\n")
                << n << " chars after \"" << before << "\"";
        }
    }
}

TEST(TextOut, EachLineAndPromptIsOneWrite) {
    StringSink sink;
    textout::setSink(&sink);
    textout::Line line;
    for (int k = 0; k < 3000; ++k) line.append("(0,1:5)");  // far beyond stdio's buffer
    line.end();
    textout::writeText("prompt? ");
    textout::writeLine("");
    textout::setSink(nullptr);
    EXPECT_EQ(sink.writes, 3);
    EXPECT_EQ(sink.text.size(), 3000 * 7 + 1 + 8 + 1);
}

TEST(TextOut, EveryWayOutIsOneWriteOfExactlyItsText) {
    struct Case {
        const char* way;
        std::function<void()> write;
        std::string text;
    };
    const Case cases[] = {
        {"writeLine", [] { textout::writeLine("DONE"); }, "DONE\n"},
        {"writeLine, empty", [] { textout::writeLine(""); }, "\n"},
        {"writeText", [] { textout::writeText("prompt? "); }, "prompt? "},
        {"Line::end of a line never given a char", [] { textout::Line().end(); }, "\n"},
        {"Line::end after empty text", [] {
             textout::Line line;  // its buffer is still null
             line.append("");
             line.append("abc", 0);
             line.end();
         }, "\n"},
        {"Line::end of the first n chars", [] {
             textout::Line line;
             line.append("abcdef", 3);
             line.end();
         }, "abc\n"},
        {"Line::send, a prompt built in a line", [] {
             textout::Line line;
             line.append("Enter 2 vertex IDs, each between 0 and ");
             line.appendInt(-1);
             line.append(": ");
             line.send();
         }, "Enter 2 vertex IDs, each between 0 and -1: "},
    };
    for (const Case& c : cases) {
        StringSink sink;
        textout::setSink(&sink);
        c.write();
        textout::setSink(nullptr);
        EXPECT_EQ(sink.writes, 1) << c.way;
        EXPECT_EQ(sink.text, c.text) << c.way;
    }
}

TEST(TextOut, FirstFailedWriteEndsAllOutput) {
    StringSink sink;
    sink.failAt = 2;
    textout::setSink(&sink);
    textout::writeLine("one");
    EXPECT_FALSE(textout::failed());
    textout::writeText("two? ");
    textout::writeLine("three");
    EXPECT_EQ(textout::failure(), textout::Failure::write);
    EXPECT_EQ(textout::writeErrno(), ENOSPC);
    EXPECT_EQ(sink.writes, 2);  // nothing is tried after the failure
    EXPECT_EQ(sink.text, "one\n");
    textout::setSink(nullptr);
    EXPECT_FALSE(textout::failed());
}

TEST(TextOut, AFailureThroughAnyWayOutStopsEveryWayAndANewSinkStartsClean) {
    // The line is kept from one call to the next, as the graph's and the
    // dialogue's are: what it held when output failed must not reach the
    // next sink.
    textout::Line line;
    const std::function<void()> ways[] = {
        [] { textout::writeLine("line"); },
        [] { textout::writeText("prompt? "); },
        [&] {
            line.append("(0,1:5)");
            line.end();
        },
        [&] {
            line.append("Enter: ");
            line.send();
        },
    };
    struct Case {
        std::size_t failingWay;
        int writesBefore;  // that succeed first
        int error;
    };
    const Case cases[] = {{0, 0, ENOSPC}, {1, 0, EPIPE}, {2, 0, EIO}, {3, 0, EBADF},
                          {0, 2, EPIPE}, {1, 1, ENOSPC}, {2, 3, EFBIG}, {3, 1, EIO}};
    for (const Case& c : cases) {
        const std::string what = "way " + std::to_string(c.failingWay) + " after " +
                                 std::to_string(c.writesBefore) + " writes";
        StringSink sink;
        sink.failAt = c.writesBefore + 1;
        sink.error = c.error;
        textout::setSink(&sink);
        for (int k = 0; k < c.writesBefore; ++k) textout::writeLine("ok");
        ways[c.failingWay]();
        EXPECT_EQ(textout::failure(), textout::Failure::write) << what;
        EXPECT_EQ(textout::writeErrno(), c.error) << what;
        for (const auto& way : ways) way();
        EXPECT_EQ(sink.writes, c.writesBefore + 1) << what;  // nothing tried after the failure
        EXPECT_EQ(textout::writeErrno(), c.error) << what;   // the first failure's, kept

        std::string expected;
        for (int k = 0; k < c.writesBefore; ++k) expected += "ok\n";
        EXPECT_EQ(sink.text, expected) << what;

        StringSink next;
        textout::setSink(&next);
        EXPECT_FALSE(textout::failed()) << what;
        EXPECT_EQ(textout::writeErrno(), 0) << what;
        for (const auto& way : ways) way();
        textout::setSink(nullptr);
        EXPECT_EQ(next.text, "line\nprompt? (0,1:5)\nEnter: ") << what;
        EXPECT_EQ(next.writes, 4) << what;
    }
}
