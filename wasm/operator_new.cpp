// The global operator new of the program built to WebAssembly, replacing
// the wasm32 libc++'s. That libc++ is built without exceptions, and there a
// throwing new that finds no memory returns a null pointer, which wasm lets
// the caller write through (address 0 is ordinary memory). Here it ends the
// run instead, as an uncaught std::bad_alloc does natively: one line on
// standard error, then a trap, which the page's host reports as "the
// program stopped". The nothrow forms return a null pointer, as everywhere.
// Linked into the wasm build only (cmake/Wasm.cmake).

#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

void* allocate(std::size_t size) noexcept { return std::malloc(size != 0 ? size : 1); }

[[noreturn]] void outOfMemory() noexcept {
    static const char text[] = "edge-weighted-graph: out of memory\n";
    const ssize_t ignored = ::write(STDERR_FILENO, text, sizeof text - 1);
    (void)ignored;  // the trap follows whatever happened to the line
    __builtin_trap();
}

}  // namespace

void* operator new(std::size_t size) {
    void* p = allocate(size);
    if (p == nullptr) outOfMemory();
    return p;
}

void* operator new[](std::size_t size) { return ::operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }

void operator delete(void* p) noexcept { std::free(p); }

void operator delete[](void* p) noexcept { std::free(p); }

void operator delete(void* p, std::size_t) noexcept { std::free(p); }

void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
