#ifndef TEXT_IN_H
#define TEXT_IN_H

// The program's one input path: every char the dialogue reads comes through
// stream(), whose buffer refills from standard input with read(2).
//
// A refill is the one place where input and output meet: once output has
// failed, it reads nothing more and reports the end of input, so a run
// whose output failed stops before another read. Standard input that was
// left non-blocking is waited on with poll(2), as output is. The end of
// input and a read that fails both end the stream for good (as a terminal's
// Ctrl-D ends stdio's); failed() tells the two apart.
//
// Costs: one read(2) for up to kBufferSize chars, which the buffer owns;
// nothing is allocated.

#include <cstddef>
#include <istream>

namespace textin {

/** Where input comes from: standard input, unless a test or the fuzz harness sets its own. */
class Source {
public:
    virtual ~Source() = default;
    /** Reads up to n chars into buf; returns how many (0 at the end of input), or minus the errno value of a failure. */
    virtual long read(char* buf, std::size_t n) = 0;
};

/** How many chars one refill reads at most. */
constexpr std::size_t kBufferSize = 1 << 16;

/** The stream the dialogue reads. */
std::istream& stream();

/** Reads from source (null: standard input again), with the stream's state, buffer and any failure forgotten. */
void setSource(Source* newSource);

/** True when a read failed, as opposed to input ending. */
bool failed();
/** The errno value of the failed read (0 when none failed). */
int readErrno();

}  // namespace textin

#endif
