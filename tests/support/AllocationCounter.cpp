#include "AllocationCounter.h"
#include "Sanitizers.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#if CORVID_ADDRESS_SANITIZER || CORVID_THREAD_SANITIZER
#define CORVID_COUNT_THROUGH_SANITIZER_HOOKS 1
#endif

namespace
{
thread_local bool counting = false;
thread_local std::size_t count = 0;

// Runs inside the allocator, so it must not allocate: that would lead straight back here.
void noteAllocation() noexcept
{
    if (counting)
        ++count;
}
} // namespace

#if CORVID_COUNT_THROUGH_SANITIZER_HOOKS
// A sanitizer owns the allocator and must see every block, so the allocator stays its own and the
// count comes from the hook it calls for each allocation.
// The sanitizer runtimes export this hook registration; GCC ships no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onMalloc) (const volatile void*, std::size_t),
                                                          void (*onFree) (const volatile void*));

namespace
{
void onAllocation (const volatile void*, std::size_t) { noteAllocation(); }
void onFree (const volatile void*) {}

// The variable exists for its initialiser, which installs the hooks during static initialisation,
// before the tests run.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onFree);
} // namespace
#else
// glibc's own entry points, so the replacements below can forward without recursion.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);
extern "C" void __libc_free (void*);

extern "C" void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t n, std::size_t size)
{
    noteAllocation();
    // Both factors are passed on unmultiplied, which leaves the overflow check to glibc.
    return __libc_calloc (n, size);
}

extern "C" void* realloc (void* p, std::size_t size)
{
    // Every call counts, even one that resizes the block where it stands.
    noteAllocation();
    return __libc_realloc (p, size);
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

extern "C" int posix_memalign (void** out, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    *out = __libc_memalign (alignment, size);
    // posix_memalign reports failure by its return value, not through errno.
    return *out != nullptr ? 0 : ENOMEM;
}

extern "C" void free (void* p) { __libc_free (p); }

void* operator new (std::size_t size)
{
    noteAllocation();
    // operator new may not return null, even for zero bytes, so it asks for at least one. Going to
    // glibc directly, not through malloc above, keeps one new from counting twice.
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
#ifndef __cpp_sized_deallocation
// <new> declares the sized forms only where sized deallocation is on (GCC's default, Clang's with
// -fsized-deallocation).
void operator delete (void* p, std::size_t) noexcept;
void operator delete[] (void* p, std::size_t) noexcept;
#endif
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
#endif

namespace testsupport
{
ScopedAllocationCount::ScopedAllocationCount()
{
    count = 0;
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount() { counting = false; }

// Reads the calling thread's counter, so it has to be called on the thread that created the scope.
std::size_t ScopedAllocationCount::allocations() const { return count; }
} // namespace testsupport
