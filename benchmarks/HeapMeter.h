#pragma once

#include <cstddef>

namespace bench
{
// Bytes the calling thread allocates while a HeapMeter is alive. Only the benchmark executable
// links this, because it replaces the process's allocation functions.
class HeapMeter
{
public:
    HeapMeter();
    ~HeapMeter();

    std::size_t allocatedBytes() const; // every allocation, as the allocator rounded it
    std::ptrdiff_t heldBytes() const;   // allocated minus what was freed meanwhile

    HeapMeter (const HeapMeter&) = delete;
    HeapMeter& operator= (const HeapMeter&) = delete;
};
} // namespace bench
