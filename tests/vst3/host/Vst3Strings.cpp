/*
 * Converts between the UTF-16 text of VST3 and the strings the tests use. toUtf8 joins surrogate
 * pairs into one code point before appendUtf8 encodes it, while copyToString128 moves code units
 * across unchanged.
 */
#include "Vst3Strings.h"

#include <algorithm>

namespace vst3host
{
namespace
{
void appendUtf8 (std::string& out, char32_t c)
{
    if (c < 0x80)
    {
        out += static_cast<char> (c);
    }
    else if (c < 0x800)
    {
        // U+00E9 takes this branch: 0xE9 >> 6 is 3, giving C3, and the low six bits, 0x29, give
        // A9.
        out += static_cast<char> (0xC0 | (c >> 6));
        out += static_cast<char> (0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char> (0xE0 | (c >> 12));
        out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char> (0xF0 | (c >> 18));
        out += static_cast<char> (0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (c & 0x3F));
    }
}
} // namespace

std::string toUtf8 (const Steinberg::Vst::TChar* text, std::size_t maxLength)
{
    std::string out;
    // The length is tested before the read, so unterminated text is not read past maxLength units.
    for (std::size_t i = 0; i < maxLength && text[i] != 0; ++i)
    {
        char32_t c = static_cast<char16_t> (text[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < maxLength)
        {
            const char32_t low = static_cast<char16_t> (text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000)
            {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        appendUtf8 (out, c);
    }
    return out;
}

void copyToString128 (std::u16string_view text, Steinberg::Vst::String128 destination)
{
    // The 128th unit is kept for the terminator.
    const auto n = std::min<std::size_t> (text.size(), 127);
    std::copy_n (text.begin(), n, destination);
    destination[n] = 0;
}
} // namespace vst3host
