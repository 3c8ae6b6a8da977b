#pragma once

#include "tools/common/OutputFile.h"

#include <juce_core/juce_core.h>

#include <string>

namespace crvd::render
{
struct StateRead
{
    juce::MemoryBlock data;
    std::string error; // empty when `data` is a state block the processor takes
};

// Reads a saved processor state block. The processor itself ignores a block it cannot use; here
// that would turn a wrong file into a silent render with default settings, so it is an error
// that says why. The block is judged by the processor's own guarded reader, the same one a host's
// state goes through, before any XML parser sees it. `path` is the name as given; its bytes reach
// the file system untouched. Only a regular file is read, and only up to kLargestStateFile bytes.
StateRead readStateFile (const std::string& path, const juce::String& expectedRootTag);

// A saved state is a few hundred bytes; a larger file is not one, and is refused unread.
inline constexpr std::uint64_t kLargestStateFile = 1 << 20;

// Writes a state block into its output (a temporary beside it, or a device written through);
// nothing is replaced until the caller commits it. Empty on success, otherwise the reason.
std::string writeStateFile (tools::OpenedOutput& output, const std::string& named, const juce::MemoryBlock& data);
} // namespace crvd::render
