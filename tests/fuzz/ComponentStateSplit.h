#pragma once

#include <optional>
#include <string_view>

namespace fuzztargets
{
// The two parts of a VST3 component state: the processor's own block, then the wrapper's trailer
// (a 64-bit zero, the private data of b bytes, b as little-endian 64 bits, the 15-byte marker
// "JUCEPrivateData").
struct ComponentStateParts
{
    std::string_view processorState; // empty: nothing goes to the processor
    std::string_view privateData;    // empty: the host bypass is not restored
};

// The split a restore makes. A block of more than 22 bytes that ends with the marker loses its
// trailer; any other block goes to the processor whole. Unlike JUCE 7.0.5's wrapper, a size field
// naming more private data than the block holds (b above length - 31) is taken as a damaged block,
// of which nothing is restored: nothing is read from before the block.
std::optional<ComponentStateParts> splitComponentState (std::string_view block) noexcept;
} // namespace fuzztargets
