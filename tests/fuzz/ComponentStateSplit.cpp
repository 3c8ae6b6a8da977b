/*
 * Cuts a component state block into views of its two parts, working back from the end: marker,
 * size field, private data, separator. Nothing is copied, so the caller's block must outlive the
 * result.
 */
#include "ComponentStateSplit.h"

#include <cstdint>

namespace fuzztargets
{
namespace
{
constexpr std::string_view kMarker = "JUCEPrivateData";
constexpr std::size_t kSizeFieldBytes = 8;
constexpr std::size_t kSeparatorBytes = 8;

std::uint64_t readLittleEndian64 (std::string_view bytes) noexcept
{
    // The cast to unsigned char keeps bytes from 0x80 up from sign-extending over the higher bits.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < kSizeFieldBytes; ++i)
        value |= std::uint64_t { static_cast<unsigned char> (bytes[i]) } << (8 * i);
    return value;
}
} // namespace

std::optional<ComponentStateParts> splitComponentState (std::string_view block) noexcept
{
    const auto trailerEnd = kMarker.size() + kSizeFieldBytes;
    if (block.size() < trailerEnd || block.substr (block.size() - kMarker.size()) != kMarker)
        return ComponentStateParts { block, {} };

    const auto sizeFieldAt = block.size() - trailerEnd;
    const auto privateSize = readLittleEndian64 (block.substr (sizeFieldAt, kSizeFieldBytes));

    // The separator and the private data must both lie inside the block.
    if (sizeFieldAt < kSeparatorBytes || privateSize > sizeFieldAt - kSeparatorBytes)
        return std::nullopt;

    // For 19 processor and 12 private bytes the block has 62: sizeFieldAt is 39, privateAt 27, and
    // the processor part ends at 19.
    const auto privateAt = sizeFieldAt - static_cast<std::size_t> (privateSize);
    return ComponentStateParts { block.substr (0, privateAt - kSeparatorBytes), block.substr (privateAt, privateSize) };
}
} // namespace fuzztargets
