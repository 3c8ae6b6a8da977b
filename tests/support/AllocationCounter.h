#pragma once

#include <cstddef>

namespace testsupport
{
// Counts heap allocations (operator new and the C allocation functions) made by the calling
// thread while a ScopedAllocationCount is alive. Linked into one test binary only, because it
// replaces the process's allocator entry points.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    std::size_t allocations() const;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;
};
} // namespace testsupport
