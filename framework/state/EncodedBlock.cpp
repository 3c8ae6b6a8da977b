/*
 * Checks a block of encoded text without decoding it or allocating memory. The count before the
 * first '.' is read and bounded, then the characters are checked against the alphabet, the length
 * against the count, and the unused bits of the last character against zero. The first fault found
 * ends the check, and describe turns it into words.
 */
#include "EncodedBlock.h"

#include <climits>

namespace qlk::state
{
namespace
{
// JUCE's alphabet, in the order of the six-bit values: '.' is 0, '+' is 63.
int sixBitValue (char c) noexcept
{
    // The ranges follow on without gaps: 'A' to 'Z' give 1 to 26, 'a' to 'z' 27 to 52, '0' to '9'
    // 53 to 62.
    if (c == '.')
        return 0;
    if (c >= 'A' && c <= 'Z')
        return 1 + (c - 'A');
    if (c >= 'a' && c <= 'z')
        return 27 + (c - 'a');
    if (c >= '0' && c <= '9')
        return 53 + (c - '0');
    if (c == '+')
        return 63;
    return -1;
}

constexpr std::size_t kMaxByteCount = INT_MAX;
} // namespace

EncodedBlockCheck checkEncodedBlock (std::string_view text) noexcept
{
    // The first '.' is the separator; later ones are data with the value 0.
    const auto dot = text.find ('.');
    if (dot == std::string_view::npos || dot == 0)
        return { 0, EncodedBlockFault::noByteCount };

    const auto count = text.substr (0, dot);
    if (count.size() > 1 && count.front() == '0')
        return { 0, EncodedBlockFault::byteCountNotDecimal };

    std::size_t bytes = 0;
    for (const char c : count)
    {
        if (c < '0' || c > '9')
            return { 0, EncodedBlockFault::byteCountNotDecimal };
        bytes = bytes * 10 + static_cast<std::size_t> (c - '0');
        // Testing after each digit stops an overlong count before a 64-bit total could wrap.
        if (bytes > kMaxByteCount)
            return { 0, EncodedBlockFault::byteCountTooLarge };
    }

    const auto characters = text.substr (dot + 1);
    for (const char c : characters)
        if (sixBitValue (c) < 0)
            return { 0, EncodedBlockFault::characterOutsideAlphabet };

    const auto bits = bytes * 8;
    // Rounds up to whole characters: 4 bytes are 32 bits and take (32 + 5) / 6 = 6 characters. A
    // count of 0 takes none, so "0." passes.
    if (characters.size() != (bits + 5) / 6)
        return { 0, EncodedBlockFault::lengthDisagrees };

    // The bits run from the lowest of each character on; the last one's top bits lie past the end.
    const auto spareBits = characters.size() * 6 - bits;
    // For 4 bytes, 36 - 32 leaves 4 spare bits, so the last value shifted right by 2 must be 0:
    // '.', 'A', 'B' or 'C'. No spare bits also covers the empty case, where back() must not be
    // called.
    if (spareBits > 0 && (sixBitValue (characters.back()) >> (6 - spareBits)) != 0)
        return { 0, EncodedBlockFault::spareBitsSet };

    return { bytes, EncodedBlockFault::none };
}

const char* describe (EncodedBlockFault fault) noexcept
{
    switch (fault)
    {
        case EncodedBlockFault::none: return "it is well-formed";
        case EncodedBlockFault::noByteCount: return "it has no byte count";
        case EncodedBlockFault::byteCountNotDecimal: return "its byte count is not a decimal number";
        case EncodedBlockFault::byteCountTooLarge: return "its byte count is too large";
        case EncodedBlockFault::characterOutsideAlphabet: return "it holds a character outside the encoding's alphabet";
        case EncodedBlockFault::lengthDisagrees: return "its length disagrees with its byte count";
        case EncodedBlockFault::spareBitsSet: return "its last character holds bits past the last byte";
    }
    return "it is not an encoded block";
}
} // namespace qlk::state
