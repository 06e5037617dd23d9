#ifndef NUMBER_TEXT_H
#define NUMBER_TEXT_H

// The numbers the program prints, written straight into a caller's buffer:
// vertex IDs and counts in decimal, weights in the stream's default
// floating-point form, record addresses as the stream writes a pointer.
//
// Each function writes at most kNumberRoom chars at first, allocates
// nothing and returns the end of what it wrote. The common cases (numbers
// below ten thousand, whole weights) are copied from small tables or
// written by integer code; the rest goes to std::to_chars.

#include <cstddef>

namespace textout {

/** Room that putInt, putWeight or putPointer may need for one number. */
constexpr std::size_t kNumberRoom = 24;

/** Writes v in decimal at first, which has kNumberRoom chars of room; returns the end. */
char* putInt(char* first, int v);

/**
 * Writes w at first, which has kNumberRoom chars of room, as the stream's
 * default floating-point form would write it (5, -4, 1e+06); returns the end.
 */
char* putWeight(char* first, double w);

/** Writes p as the stream writes a pointer (0x55d0c3a1e2b0) at first; returns the end. */
char* putPointer(char* first, const void* p);

}  // namespace textout

#endif
