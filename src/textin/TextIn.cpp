#include "TextIn.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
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

bool failed() { return buffer().error != 0; }

int readErrno() { return buffer().error; }

}  // namespace textin
