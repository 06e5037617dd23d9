#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// The two digits of 00 to 99.
struct DigitPairs {
    char text[100][2];
    constexpr DigitPairs() : text() {
        for (int v = 0; v < 100; ++v) {
            text[v][0] = static_cast<char>('0' + v / 10);
            text[v][1] = static_cast<char>('0' + v % 10);
        }
    }
};
constexpr DigitPairs kPairs;

constexpr std::uint64_t kPowersOf10[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000,
                                         10000000000000000,
                                         100000000000000000,
                                         1000000000000000000};

/**
 * Rounds m (from 1e6 up to 1e18) to six significant digits, half to even
 * as printf rounds an exact value; returns them and sets m's exponent.
 */
std::uint32_t sixDigits(std::uint64_t m, int& exponent) {
    std::uint64_t q;
    std::uint64_t scale;  // 10^(exponent - 5): the part that rounding drops
    if (m <= UINT32_MAX) {
        // Every weight the dialogue makes is here, where a division by a
        // constant is a multiplication.
        const auto v = static_cast<std::uint32_t>(m);
        if (v < 10000000) {
            exponent = 6, scale = 10, q = v / 10;
        } else if (v < 100000000) {
            exponent = 7, scale = 100, q = v / 100;
        } else if (v < 1000000000) {
            exponent = 8, scale = 1000, q = v / 1000;
        } else {
            exponent = 9, scale = 10000, q = v / 10000;
        }
    } else {
        exponent = 6;
        while (m >= kPowersOf10[exponent + 1]) ++exponent;
        scale = kPowersOf10[exponent - 5];
        q = m / scale;
    }
    const std::uint64_t r = m - q * scale;
    if (r > scale / 2 || (r == scale / 2 && (q & 1) != 0)) ++q;
    if (q == 1000000) {  // 9999995 rounds up to 1e+07
        q = 100000;
        ++exponent;
    }
    return static_cast<std::uint32_t>(q);
}

/**
 * Writes m (from 1e6 up to 1e18) as the default floating-point form writes
 * it: six significant digits, trailing zeros dropped, then the exponent
 * (1e+06, 1.23457e+06). Writes up to 11 chars.
 */
char* putExponentForm(char* p, std::uint64_t m) {
    int exponent = 0;
    const std::uint32_t six = sixDigits(m, exponent);
    const char* first = kPairs.text[six / 10000];
    p[0] = first[0];
    p[1] = '.';
    p[2] = first[1];
    std::memcpy(p + 3, kPairs.text[six / 100 % 100], 2);
    std::memcpy(p + 5, kPairs.text[six % 100], 2);
    int length = 7;  // d.ddddd, less its trailing zeros, and a bare point
    while (length > 2 && p[length - 1] == '0') --length;
    p += length == 2 ? 1 : length;
    p[0] = 'e';
    p[1] = '+';
    std::memcpy(p + 2, kPairs.text[exponent], 2);
    return p + 4;
}

}  // namespace

char* putInt(char* first, int v) {
    // Vertex IDs and weights are mostly below a thousand: their text is
    // copied from a table without branching on the number of digits.
    if (v >= 0 && v < 1000) {
        const char* t = kSmall.text[v];
        std::memcpy(first, t, 3);
        return first + t[3];
    }
    if (v >= 1000 && v < 10000) {  // the IDs of big graphs
        std::memcpy(first, kPairs.text[v / 100], 2);
        std::memcpy(first + 2, kPairs.text[v % 100], 2);
        return first + 4;
    }
    return std::to_chars(first, first + kNumberRoom, v).ptr;
}

char* putWeight(char* first, double w) {
    // Every weight typed into the program is a whole number. Below a
    // million in magnitude it reads the same in the default form as in
    // decimal; from a million on, the default form is an exponent form that
    // integer code can write exactly, since the double holds the whole
    // number exactly. Negative zero, fractions and huge values are left to
    // to_chars, whose general format with precision 6 is the stream's
    // default notation (printf's %g) without its locale and overhead.
    if (w > -1e6 && w < 1e6) {
        const int v = static_cast<int>(w);
        if (v == w && (v != 0 || !std::signbit(w))) return putInt(first, v);
    } else if (w > -1e18 && w < 1e18) {
        const auto v = static_cast<std::int64_t>(w);
        if (static_cast<double>(v) == w) {
            if (v < 0) *first++ = '-';
            return putExponentForm(first, static_cast<std::uint64_t>(v < 0 ? -v : v));
        }
    }
    return std::to_chars(first, first + kNumberRoom, w, std::chars_format::general, 6).ptr;
}

char* putPointer(char* first, const void* p) {
    *first++ = '0';
    *first++ = 'x';
    return std::to_chars(first, first + kNumberRoom - 2, reinterpret_cast<std::uintptr_t>(p), 16).ptr;
}

}  // namespace textout
