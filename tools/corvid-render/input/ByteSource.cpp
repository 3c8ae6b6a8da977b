/*
 * Serves reads from a buffer in memory, copying only what lies between the offset and the buffer's
 * end.
 */
#include "ByteSource.h"

#include <algorithm>
#include <cstring>

namespace crvd::render
{
std::size_t MemoryBytes::readAt (std::uint64_t offset, void* into, std::size_t count) const
{
    if (offset >= bytes.size())
        return 0;
    const auto n = static_cast<std::size_t> (std::min<std::uint64_t> (count, bytes.size() - offset));
    std::memcpy (into, bytes.data() + offset, n);
    return n;
}
} // namespace crvd::render
