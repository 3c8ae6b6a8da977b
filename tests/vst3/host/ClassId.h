#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vst3host
{
// A JUCE-made VST3 class identifier: the GUID whose first field is `firstWord`, whose second and
// third fields are the upper and lower halves of `secondWord`, and whose last eight bytes are the
// manufacturer code's characters followed by the plug-in code's.
struct ClassId
{
    std::uint32_t firstWord;
    std::uint32_t secondWord;
    std::string_view manufacturerCode; // four ASCII characters
    std::string_view pluginCode;       // four ASCII characters

    // The 16 bytes as the VST3 SDK stores them on Linux and macOS: the GUID fields big-endian.
    // (Windows stores the first three fields little-endian; the GUID is the same.)
    std::array<std::uint8_t, 16> linuxBytes() const
    {
        std::array<std::uint8_t, 16> b {};
        for (std::size_t i = 0; i < 4; ++i)
        {
            b[i] = static_cast<std::uint8_t> (firstWord >> (24 - 8 * i));
            b[4 + i] = static_cast<std::uint8_t> (secondWord >> (24 - 8 * i));
            b[8 + i] = static_cast<std::uint8_t> (manufacturerCode[i]);
            b[12 + i] = static_cast<std::uint8_t> (pluginCode[i]);
        }
        return b;
    }

    // The same GUID as the SDK stores it on Windows (COM order): the first field little-endian,
    // then bits 16-23, 24-31, 0-7 and 8-15 of the second word, then the two codes.
    std::array<std::uint8_t, 16> windowsBytes() const
    {
        auto b = linuxBytes();
        for (std::size_t i = 0; i < 4; ++i)
            b[i] = static_cast<std::uint8_t> (firstWord >> (8 * i));
        b[4] = static_cast<std::uint8_t> (secondWord >> 16);
        b[5] = static_cast<std::uint8_t> (secondWord >> 24);
        b[6] = static_cast<std::uint8_t> (secondWord);
        b[7] = static_cast<std::uint8_t> (secondWord >> 8);
        return b;
    }

    // The bytes in the order of the platform this host is built for.
    std::array<std::uint8_t, 16> platformBytes() const
    {
#if defined(_WIN32)
        return windowsBytes();
#else
        return linuxBytes();
#endif
    }

    // The registry form, identical on every platform: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
    std::string registryText() const
    {
        static constexpr char digits[] = "0123456789ABCDEF";
        std::string out = "{";
        const auto hex = [&] (std::uint32_t value, int numDigits)
        {
            for (int i = numDigits - 1; i >= 0; --i)
                out += digits[(value >> (4 * i)) & 0xF];
        };
        hex (firstWord, 8);
        out += '-';
        hex (secondWord >> 16, 4);
        out += '-';
        hex (secondWord & 0xFFFF, 4);
        out += '-';
        for (std::size_t i = 0; i < 8; ++i)
        {
            if (i == 2)
                out += '-';
            const char c = i < 4 ? manufacturerCode[i] : pluginCode[i - 4];
            hex (static_cast<std::uint8_t> (c), 2);
        }
        return out + "}";
    }
};
} // namespace vst3host
