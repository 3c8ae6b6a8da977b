#pragma once

#include <cstdint>
#include <string_view>

namespace vst3host
{
// The VST3 identifier hosts see for a parameter: starting from 0, for each code point of the
// string identifier multiply by 31 and add the code point (32-bit wrap-around), then clear bit 31.
// Our string identifiers are ASCII, so their characters are their code points.
constexpr std::uint32_t vst3ParameterId (std::string_view asciiStringId)
{
    std::uint32_t hash = 0;
    for (const char c : asciiStringId)
        hash = hash * 31u + static_cast<unsigned char> (c);
    return hash & 0x7FFFFFFFu;
}

// The host-bypass parameter the wrapper adds: the four characters "byps" as one big-endian word.
inline constexpr std::uint32_t kHostBypassId = 0x62797073;
} // namespace vst3host
