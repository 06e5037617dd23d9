#include "TextOut.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace textout {

namespace {

/** Standard output, written with write(2): partial writes and interruptions are resumed. */
class StandardOutput : public Sink {
public:
    int write(const char* text, std::size_t n) override {
        while (n > 0) {
            const ssize_t k = ::write(STDOUT_FILENO, text, n);
            if (k > 0) {
                text += k;
                n -= static_cast<std::size_t>(k);
            } else if (k == 0) {
                return EIO;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Standard output was left non-blocking by whoever started
                // us: wait until it takes more, rather than lose text.
                pollfd out{STDOUT_FILENO, POLLOUT, 0};
                if (::poll(&out, 1, -1) < 0 && errno != EINTR) return errno;
            } else if (errno != EINTR) {
                return errno;
            }
        }
        return 0;
    }
};

StandardOutput standardOutput;
Sink* sink = &standardOutput;
Failure failed_ = Failure::none;
int writeErrno_ = 0;

void sendText(const char* text, std::size_t n) {
    if (failed_ != Failure::none) return;
    const int err = sink->write(text, n);
    if (err != 0) {
        failed_ = Failure::write;
        writeErrno_ = err;
    }
}

// Where a Line writes once its buffer could not grow: the text is dropped,
// but the formatting code still has somewhere to put it.
char scratch[Line::kMaxRoom];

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

void setSink(Sink* newSink) {
    sink = newSink != nullptr ? newSink : &standardOutput;
    failed_ = Failure::none;
    writeErrno_ = 0;
}

Failure failure() { return failed_; }

int writeErrno() { return writeErrno_; }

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

char* Line::grow(std::size_t n) {
    if (!lost) {
#if defined(__cpp_exceptions)
        try {
            buf.resize(2 * (size + n));
        } catch (const std::bad_alloc&) {
            lost = true;
            if (failed_ == Failure::none) failed_ = Failure::memory;
        }
#else  // built without exceptions (wasm32): running out of memory aborts
        buf.resize(2 * (size + n));
#endif
    }
    return lost ? scratch : buf.data() + size;
}

void Line::appendLong(const char* text, std::size_t n) {
    while (n > 0) {
        const std::size_t piece = std::min(n, kMaxRoom);
        char* p = room(piece);
        std::memcpy(p, text, piece);
        commit(p + piece);
        text += piece;
        n -= piece;
    }
}

void Line::send() {
    if (!lost) sendText(buf.data(), size);
    size = 0;
    lost = false;
}

void writeLine(const char* text) {
    static Line line;  // one buffer for all of them
    line.append(text);
    line.end();
}

void writeText(const char* text) { sendText(text, std::strlen(text)); }

}  // namespace textout
