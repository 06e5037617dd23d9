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
// nothing is allocated, whatever is read (readInt keeps no digits).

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

/**
 * Extracts an int from in as in >> n does in the classic locale, with
 * decimal input, and as libstdc++ does it: skips white space; takes a sign,
 * if there is one, then every digit that follows. Without a digit n is 0
 * and in fails; a number beyond an int makes n INT_MAX (or INT_MIN) and
 * fails in; meeting the end of input sets eofbit. Where nothing but white
 * space is left, or in was not good, n stays as it was and in fails.
 *
 * The digits are taken one at a time from in's buffer and never kept, so
 * a token of any length costs no memory; libc++'s extraction (the
 * WebAssembly build's) gathers them all first.
 */
std::istream& readInt(std::istream& in, int& n);

/** True when a read failed, as opposed to input ending. */
bool failed();
/** The errno value of the failed read (0 when none failed). */
int readErrno();

}  // namespace textin

#endif
