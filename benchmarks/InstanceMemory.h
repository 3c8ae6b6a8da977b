#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bench
{
struct MemoryFigure
{
    std::string what;
    std::size_t allocatedBytes = 0;
    std::ptrdiff_t heldBytes = 0;
};

// Heap use of one plug-in instance, step by step as a host goes: construct, prepare, open the
// editor (created and sized, not put on screen), open it again.
std::vector<MemoryFigure> measureInstanceMemory();
} // namespace bench
