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
 * Writes m (from 1e6 up to 1e18) as the default floating-point form writes
 * it: six significant digits, rounded half to even as printf rounds an exact
 * value, trailing zeros dropped, then the exponent (1e+06, 1.23457e+06).
 */
char* putExponentForm(char* p, std::uint64_t m) {
    int exponent = 6;
    while (m >= kPowersOf10[exponent + 1]) ++exponent;
    // The digits that rounding drops. Every weight the dialogue makes fits
    // in 32 bits, where a division by a constant is a multiplication.
    std::uint64_t q;
    std::uint64_t r;
    const std::uint64_t scale = kPowersOf10[exponent - 5];
    if (m <= UINT32_MAX) {
        const auto m32 = static_cast<std::uint32_t>(m);
        std::uint32_t q32;
        switch (exponent) {
            case 6: q32 = m32 / 10; break;
            case 7: q32 = m32 / 100; break;
            case 8: q32 = m32 / 1000; break;
            default: q32 = m32 / 10000; break;  // 9: the largest a uint32_t reaches
        }
        q = q32;
        r = m32 - q32 * static_cast<std::uint32_t>(scale);
    } else {
        q = m / scale;
        r = m % scale;
    }
    const std::uint64_t half = scale / 2;
    if (r > half || (r == half && (q & 1) != 0)) ++q;
    if (q == 1000000) {  // 9999995 rounds up to 1e+07
        q = 100000;
        ++exponent;
    }
    // Six digits as d.ddddd, then the trailing zeros (and a bare point) cut off.
    const auto six = static_cast<std::uint32_t>(q);
    const char* high = kPairs.text[six / 10000];
    const char* middle = kPairs.text[six / 100 % 100];
    const char* low = kPairs.text[six % 100];
    const char digits[7] = {high[0], '.', high[1], middle[0], middle[1], low[0], low[1]};
    int length = 7;
    while (length > 2 && digits[length - 1] == '0') --length;
    if (length == 2) length = 1;
    for (int i = 0; i < 7; ++i) p[i] = digits[i];  // room for all seven, kept or not
    p += length;
    *p++ = 'e';
    *p++ = '+';
    *p++ = static_cast<char>('0' + exponent / 10);
    *p++ = static_cast<char>('0' + exponent % 10);
    return p;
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
        try {
            buf.resize(2 * (size + n));
        } catch (const std::bad_alloc&) {
            lost = true;
            if (failed_ == Failure::none) failed_ = Failure::memory;
        }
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
