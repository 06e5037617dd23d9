#ifndef MEMORY_H
#define MEMORY_H

// Where the program's memory comes from: every block it keeps (a line's
// buffer, the heads of the chains, the edge records) is had from here, and
// memory that runs out is a null pointer, never an exception.
//
// That is malloc's family, not new (std::nothrow): libstdc++ builds its
// nothrow new on the throwing one, so a failure there first allocates an
// exception, and where not even that can be had (a limit on the address
// space just above what the program starts in) the run ends in
// std::terminate, by SIGABRT, instead of with its own message.
//
// A test may put an Allocator of its own in front (to fail chosen
// allocations, and to count the blocks alive); it must hand out and take
// back malloc's own blocks, so that what was allocated before it was set
// can be released after, and the other way round.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace memory {

/** The calls of malloc's family that the program makes; each reports a failure with a null pointer. */
class Allocator {
public:
    virtual ~Allocator() = default;
    /** As std::malloc. */
    virtual void* allocate(std::size_t size) = 0;
    /** As std::calloc: count blocks of size bytes, zeroed. */
    virtual void* allocateZeroed(std::size_t count, std::size_t size) = 0;
    /** As std::realloc: on failure p is left as it was. */
    virtual void* reallocate(void* p, std::size_t size) = 0;
    /** As std::free. */
    virtual void release(void* p) = 0;
};

/** malloc's family itself. */
class Standard final : public Allocator {
public:
    void* allocate(std::size_t size) override { return std::malloc(size); }
    void* allocateZeroed(std::size_t count, std::size_t size) override { return std::calloc(count, size); }
    void* reallocate(void* p, std::size_t size) override { return std::realloc(p, size); }
    void release(void* p) override { std::free(p); }
};

namespace detail {
inline Standard standard;
inline Allocator* current = &standard;
}  // namespace detail

/** Has every allocation made by allocator (null: malloc's family again). */
inline void setAllocator(Allocator* allocator) { detail::current = allocator != nullptr ? allocator : &detail::standard; }

inline void* allocate(std::size_t size) { return detail::current->allocate(size); }
inline void* allocateZeroed(std::size_t count, std::size_t size) { return detail::current->allocateZeroed(count, size); }
inline void* reallocate(void* p, std::size_t size) { return detail::current->reallocate(p, size); }
inline void release(void* p) { detail::current->release(p); }

/**
 * What an allocation that promises to throw does when memory has run out:
 * throws std::bad_alloc, or where exceptions are off (the WebAssembly
 * build) aborts. The program's own paths never come here.
 */
[[noreturn]] inline void throwBadAlloc() {
#if defined(__cpp_exceptions)
    throw std::bad_alloc();
#else
    std::abort();
#endif
}

}  // namespace memory

#endif
