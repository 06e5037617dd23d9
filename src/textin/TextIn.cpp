#include "TextIn.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <streambuf>

#include "textout/TextOut.h"

namespace textin {

namespace {

/** Standard input, read with read(2): interruptions are resumed, and input that would block is waited for. */
class StandardInput : public Source {
public:
    long read(char* buf, std::size_t n) override {
        for (;;) {
            const ssize_t k = ::read(STDIN_FILENO, buf, n);
            if (k >= 0) return static_cast<long>(k);
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Standard input was left non-blocking by whoever started
                // us, or shares that with a non-blocking standard output:
                // wait until there is something to read.
                pollfd in{STDIN_FILENO, POLLIN, 0};
                if (::poll(&in, 1, -1) < 0 && errno != EINTR) return -errno;
            } else if (errno != EINTR) {
                return -errno;
            }
        }
    }
};

/** The stream's buffer: refills from the source, unless output has failed or input has ended. */
class InputBuffer : public std::streambuf {
public:
    Source* source;
    int error = 0;       // the errno value of a failed read
    bool ended = false;  // input ended or failed: nothing more is read

    explicit InputBuffer(Source* first) : source(first) {}

    void reset(Source* newSource) {
        source = newSource;
        error = 0;
        ended = false;
        setg(buf, buf, buf);
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (ended || textout::failed()) return traits_type::eof();
        const long n = source->read(buf, sizeof buf);
        if (n <= 0) {
            ended = true;
            error = static_cast<int>(-n);
            return traits_type::eof();
        }
        setg(buf, buf, buf + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    char buf[kBufferSize] = {};
};

StandardInput standardInput;

InputBuffer& buffer() {
    static InputBuffer theBuffer(&standardInput);
    return theBuffer;
}

}  // namespace

std::istream& stream() {
    static std::istream input(&buffer());
    return input;
}

void setSource(Source* newSource) {
    buffer().reset(newSource != nullptr ? newSource : &standardInput);
    stream().clear();
}

std::istream& readInt(std::istream& in, int& n) {
    using traits = std::istream::traits_type;
    const std::istream::sentry ok(in);  // skips white space; fails in at the end of input
    if (!ok) return in;
    std::streambuf& buf = *in.rdbuf();
    traits::int_type c = buf.sgetc();
    const bool negative = c == '-';
    if (negative || c == '+') c = buf.snextc();

    // The magnitude, added up until it is past the most an int of this sign holds.
    const std::uint64_t most = negative ? std::uint64_t{1} << 31 : std::uint64_t{INT_MAX};
    std::uint64_t magnitude = 0;
    bool digits = false;
    for (; c >= '0' && c <= '9'; c = buf.snextc()) {  // eof() is below '0'
        digits = true;
        if (magnitude <= most) magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    }

    std::ios::iostate state = traits::eq_int_type(c, traits::eof()) ? std::ios::eofbit : std::ios::goodbit;
    if (!digits) {
        n = 0;
        state |= std::ios::failbit;
    } else if (magnitude > most) {
        n = negative ? INT_MIN : INT_MAX;
        state |= std::ios::failbit;
    } else {
        n = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    }
    if (state != std::ios::goodbit) in.setstate(state);
    return in;
}

bool failed() { return buffer().error != 0; }

int readErrno() { return buffer().error; }

}  // namespace textin
