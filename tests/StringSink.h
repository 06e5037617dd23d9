#ifndef STRING_SINK_H
#define STRING_SINK_H

// A textout sink for the unit tests: keeps what the program writes, and
// fails every write from the failAt-th on (0: never) with error.

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>

#include "textout/TextOut.h"

class StringSink : public textout::Sink {
public:
    std::string text;
    int writes = 0;
    int failAt = 0;
    int error = ENOSPC;
    int write(const char* p, std::size_t n) override {
        ++writes;
        if (failAt != 0 && writes >= failAt) return error;
        text.append(p, n);
        return 0;
    }
};

// Returns what fn writes through textout; output goes to standard output
// again afterwards, with any failure forgotten.
inline std::string captureOutput(const std::function<void()>& fn) {
    StringSink sink;
    textout::setSink(&sink);
    fn();
    textout::setSink(nullptr);
    return sink.text;
}

#endif
