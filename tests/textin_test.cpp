// Unit tests of the input path (src/textin): readInt must read what the
// stream's >> reads, and leave the stream as >> leaves it, on any text.

#include <cstddef>
#include <ios>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "textin/TextIn.h"

namespace {

// Reads ints from input one after another, with textin::readInt or with >>,
// and tells what each read gave: the int, the stream's state and where it
// stopped. After a failure the state is cleared and one char skipped, so the
// reads go on through the rest of the input.
std::string readsOf(const std::string& input, bool withReadInt) {
    std::istringstream in(input);
    std::string text;
    for (int k = 0; k < 12; ++k) {  // the last ones at the end of input
        int n = 12345;  // what a read that takes no token leaves
        if (withReadInt) {
            textin::readInt(in, n);
        } else {
            in >> n;
        }
        text += std::to_string(n) + " state " + std::to_string(in.rdstate()) + " at " +
                std::to_string(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in)) + "; ";
        if (in.fail()) {
            in.clear();
            in.ignore(1);
        }
    }
    return text;
}

}  // namespace

TEST(TextIn, IntIsReadAsTheStreamReadsIt) {
    const std::string digits100(100, '7');
    const std::string inputs[] = {
        "", " ", "\n\t\v\f\r ", "0", "5", "-5", "+5", "-0", "+0", "--5", "+-5", "-+5", "- 5", "-", "+",
        "-\n", "x", "x5", "5x", "5.5", ".5", "0x1f", "0X1F", "007", "-007", "1e3", "3,5", "1 2 3", "  42\n",
        "2147483647", "2147483648", "-2147483648", "-2147483649", "4294967296", "-4294967296",
        "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
        "18446744073709551615", "18446744073709551616", "99999999999999999999999", "-99999999999999999999",
        "00000000000000000000000000002147483647", "-0000000000000000000000000002147483648",
        digits100, "-" + digits100, digits100 + " 5", "0000000000000000000000000000000000000",
        "12\xff", std::string("\xff") + "12", std::string("1\0 2", 4), "214748364 7", "2147483647 -2147483648 2147483648 -2147483649",
    };
    for (const std::string& input : inputs)
        EXPECT_EQ(readsOf(input, true), readsOf(input, false)) << "input \"" << input << "\"";
}

TEST(TextIn, AnyTextIsReadAsTheStreamReadsIt) {
    // Random runs of signs, digits, white space and other chars, and of the
    // numbers at the ends of the int and long ranges.
    const std::string pieces[] = {"0", "1", "7", "9", "00", "-", "+", " ", "\n", "\t", "x", ".", "e",
                                  "2147483647", "2147483648", "214748364", "9223372036854775808",
                                  "18446744073709551616", "\x80"};
    std::mt19937 random(20261222);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same inputs every run
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int i = 0; i < 200000; ++i) {
        std::string input;
        for (int k = length(random); k > 0; --k) input += pieces[piece(random)];
        ASSERT_EQ(readsOf(input, true), readsOf(input, false)) << "input \"" << input << "\"";
    }
}
