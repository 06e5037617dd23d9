#ifndef STRING_SINK_H
#define STRING_SINK_H

// A textout sink for the unit tests: keeps what the program writes, and
// fails every write from the failAt-th on (0: never) with ENOSPC.

#include <cerrno>
#include <cstddef>
#include <string>

#include "textout/TextOut.h"

class StringSink : public textout::Sink {
public:
    std::string text;
    int writes = 0;
    int failAt = 0;
    int write(const char* p, std::size_t n) override {
        ++writes;
        if (failAt != 0 && writes >= failAt) return ENOSPC;
        text.append(p, n);
        return 0;
    }
};

#endif
