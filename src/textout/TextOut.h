#ifndef TEXT_OUT_H
#define TEXT_OUT_H

// The program's one output path, for the graph and the dialogue alike.
//
// Each line is built in a Line, with numbers formatted in place, and is
// handed to the sink with its newline in one write, straight from the
// line's buffer: every line end is a newline and a flush, and no line is
// ever split (on standard output, a write(2) that the system takes only in
// part is resumed with the rest). A prompt, which ends without a newline,
// is one write too: writeText sends the caller's text as it is, and
// Line::send a line built without its newline.
//
// The first write that fails is remembered and ends all output: later
// writes do nothing, and failed() tells the dialogue to end the run (and
// textin to read nothing more). Running out of memory while a line grows does the same.
// Numbers are formatted by NumberText.h.

#include <cstddef>
#include <cstring>

#include "memory/Memory.h"
#include "textout/NumberText.h"

namespace textout {

/** Where finished text goes: standard output, unless a test or the fuzz harness sets its own. */
class Sink {
public:
    virtual ~Sink() = default;
    /** Writes all n chars, or fails: returns 0, or the errno value of the failure. */
    virtual int write(const char* text, std::size_t n) = 0;
};

/** Sends all output to sink (null: standard output again) and forgets any earlier failure. */
void setSink(Sink* newSink);

enum class Failure { none, write, memory };

/** The failure that ended output, if any. */
Failure failure();
/** The errno value of a write failure (0 otherwise). */
int writeErrno();
inline bool failed() { return failure() != Failure::none; }

/**
 * One line of output being built; its storage is kept from line to line,
 * owned by the Line and grown by doubling with memory::reallocate, so that
 * running out of memory needs no exception.
 */
class Line {
public:
    /** The most room one call may ask for. */
    static constexpr std::size_t kMaxRoom = 256;

    Line() = default;
    ~Line() { memory::release(buf); }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    /** Returns room for n (at most kMaxRoom) more chars at the end of the line; commit what was written. */
    char* room(std::size_t n) { return size + n <= capacity ? buf + size : grow(n); }
    /** Makes the text up to end, written into room, part of the line. */
    void commit(const char* end) {
        if (!lost) size = static_cast<std::size_t>(end - buf);
    }

    void append(const char* text) { append(text, std::strlen(text)); }
    void append(const char* text, std::size_t n) {
        if (n > kMaxRoom) return appendLong(text, n);
        if (n == 0) return;  // an empty line's buffer may be null, which memcpy must not get
        char* p = room(n);
        std::memcpy(p, text, n);
        commit(p + n);
    }
    void appendInt(int v) { commit(putInt(room(kNumberRoom), v)); }

    /** Writes the line and a newline, and empties the line. */
    void end() {
        char* p = room(1);
        *p = '\n';
        commit(p + 1);
        send();
    }
    /** Writes the line as it is, without a newline (a prompt), and empties the line. */
    void send();

private:
    /** room's slow path: grows the buffer, or loses the line when memory has run out. */
    char* grow(std::size_t n);
    /** append's path for text longer than kMaxRoom, in pieces. */
    void appendLong(const char* text, std::size_t n);

    char* buf = nullptr;
    std::size_t capacity = 0;
    std::size_t size = 0;
    bool lost = false;  // the buffer could not grow: this line is dropped
};

/** Writes text and a newline in one piece. */
void writeLine(const char* text);

/** Writes text as it is, with no newline (a prompt). */
void writeText(const char* text);

}  // namespace textout

#endif
