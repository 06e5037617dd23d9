#include "TextOut.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

}  // namespace

void setSink(Sink* newSink) {
    sink = newSink != nullptr ? newSink : &standardOutput;
    failed_ = Failure::none;
    writeErrno_ = 0;
}

Failure failure() { return failed_; }

int writeErrno() { return writeErrno_; }

char* Line::grow(std::size_t n) {
    if (!lost) {
        const std::size_t bigger = 2 * (size + n);
        // A failure leaves buf as it was, still the line's (memory/Memory.h).
        char* grown = static_cast<char*>(memory::reallocate(buf, bigger));
        if (grown != nullptr) {
            buf = grown;
            capacity = bigger;
        } else {
            lost = true;
            if (failed_ == Failure::none) failed_ = Failure::memory;
        }
    }
    return lost ? scratch : buf + size;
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
    if (!lost) sendText(buf, size);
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
