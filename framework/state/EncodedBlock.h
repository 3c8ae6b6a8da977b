#pragma once

#include <cstddef>
#include <string_view>

namespace qlk::state
{
// Why a text is not a block in JUCE's own base64 form, "<byte count>.<characters>" as
// juce::MemoryBlock::toBase64Encoding writes it.
enum class EncodedBlockFault
{
    none,
    noByteCount,              // no '.', or nothing before it
    byteCountNotDecimal,      // a sign, a space, a leading zero or any other character
    byteCountTooLarge,        // more than an int holds: the holder passes the size on as one
    characterOutsideAlphabet, // after the '.', a character JUCE's encoder never writes
    lengthDisagrees,          // not exactly the characters the byte count takes
    spareBitsSet,             // bits past the last byte in the last character
};

struct EncodedBlockCheck
{
    std::size_t byteCount = 0; // when fault is none
    EncodedBlockFault fault = EncodedBlockFault::none;

    bool wellFormed() const noexcept { return fault == EncodedBlockFault::none; }
};

// Checks the text alone, before anything is allocated for it: JUCE 7.0.5's decoder sizes its
// block from the count, whatever follows (a negative one becomes an enormous size). Only a text
// exactly as JUCE's encoder writes it passes, so decoding it allocates no more than it holds.
EncodedBlockCheck checkEncodedBlock (std::string_view text) noexcept;

// A few words for a message: "its byte count is not a decimal number".
const char* describe (EncodedBlockFault fault) noexcept;
} // namespace qlk::state
