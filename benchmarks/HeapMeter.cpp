/*
 * Replaces the C and C++ allocation functions with ones that forward to glibc and, while a
 * HeapMeter is alive on the calling thread, add up the usable size of blocks allocated and freed.
 * The new and delete operators go through the replaced malloc and free, so they need no counting
 * of their own. The counts are per thread and shared by its meters, so one meter must end before
 * the next starts.
 */
#include "HeapMeter.h"

#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <new>

// glibc's own entry points, so the replacements below can forward without recursion.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);

namespace
{
// Zero-initialised without a constructor, so malloc can use them however early it is called.
thread_local bool metering = false;
thread_local std::size_t allocated = 0;
thread_local std::size_t freed = 0;

void* noteAllocated (void* p) noexcept
{
    if (metering && p != nullptr)
        allocated += malloc_usable_size (p);
    return p;
}

void noteFreed (void* p) noexcept
{
    if (metering && p != nullptr)
        freed += malloc_usable_size (p);
}
} // namespace

extern "C" void* malloc (std::size_t size) { return noteAllocated (__libc_malloc (size)); }
extern "C" void* calloc (std::size_t n, std::size_t size) { return noteAllocated (__libc_calloc (n, size)); }
extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    return noteAllocated (__libc_memalign (alignment, size));
}
extern "C" void* memalign (std::size_t alignment, std::size_t size)
{
    return noteAllocated (__libc_memalign (alignment, size));
}
extern "C" int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    *out = noteAllocated (__libc_memalign (alignment, size));
    return *out != nullptr ? 0 : ENOMEM;
}
extern "C" void* realloc (void* p, std::size_t size)
{
    // The old size must be read before the block is given up. Growth counts as a free of the whole
    // old block plus an allocation of the whole new one, even if glibc extends it in place.
    noteFreed (p);
    return noteAllocated (__libc_realloc (p, size));
}
extern "C" void free (void* p)
{
    noteFreed (p);
    __libc_free (p);
}

void* operator new (std::size_t size)
{
    // A request for 0 bytes becomes 1, so the result does not depend on what malloc (0) returns.
    if (auto* p = malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
#ifndef __cpp_sized_deallocation
// <new> declares the sized forms only where sized deallocation is on (GCC's default, Clang's with
// -fsized-deallocation).
void operator delete (void* p, std::size_t) noexcept;
void operator delete[] (void* p, std::size_t) noexcept;
#endif
void operator delete (void* p, std::size_t) noexcept { free (p); }
void operator delete[] (void* p, std::size_t) noexcept { free (p); }

namespace bench
{
HeapMeter::HeapMeter()
{
    allocated = 0;
    freed = 0;
    metering = true;
}

HeapMeter::~HeapMeter() { metering = false; }

std::size_t HeapMeter::allocatedBytes() const { return allocated; }

// Signed because a block from before the meter counts only as freed: 0 bytes allocated and 64
// freed give -64.
std::ptrdiff_t HeapMeter::heldBytes() const
{
    return static_cast<std::ptrdiff_t> (allocated) - static_cast<std::ptrdiff_t> (freed);
}
} // namespace bench
