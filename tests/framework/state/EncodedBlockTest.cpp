// The check on a text in JUCE's base64 form, before anything decodes it: JUCE 7.0.5's decoder
// takes the byte count as it stands ("-5.AAAA" asks for a block of nearly 2^64 bytes).

#include "framework/state/EncodedBlock.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
using qlk::state::checkEncodedBlock;
using qlk::state::EncodedBlockFault;

std::string encoded (const juce::MemoryBlock& block) { return block.toBase64Encoding().toStdString(); }

juce::MemoryBlock randomBlock (std::size_t size, juce::int64 seed)
{
    juce::Random random (seed);
    juce::MemoryBlock block (size);
    random.fillBitsRandomly (block.getData(), block.getSize());
    return block;
}

TEST (EncodedBlock, WhatJucesEncoderWritesIsWellFormedAndDecodesToItsCount)
{
    // Every remainder of the bits over six, the empty block and one of a real state's size.
    for (const std::size_t size : { 0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 64u, 427u })
    {
        SCOPED_TRACE ("bytes: " + std::to_string (size));
        const auto block = randomBlock (size, static_cast<juce::int64> (size) + 7);
        const auto text = encoded (block);
        const auto check = checkEncodedBlock (text);
        ASSERT_TRUE (check.wellFormed()) << text << ": " << describe (check.fault);
        EXPECT_EQ (check.byteCount, size);

        juce::MemoryBlock decoded;
        ASSERT_TRUE (decoded.fromBase64Encoding (text));
        // As bytes: JUCE's own comparison hands memcmp the null data of an empty block.
        const auto bytesOf = [] (const juce::MemoryBlock& b)
        {
            return b.isEmpty() ? std::string() : std::string (static_cast<const char*> (b.getData()), b.getSize());
        };
        EXPECT_EQ (bytesOf (decoded), bytesOf (block));
    }
    // All ones and all zeros: the alphabet's ends and the spare bits around them.
    EXPECT_TRUE (checkEncodedBlock (encoded (juce::MemoryBlock (5, true))).wellFormed());
    juce::MemoryBlock ones (5);
    ones.fillWith (0xff);
    EXPECT_TRUE (checkEncodedBlock (encoded (ones)).wellFormed()) << encoded (ones);
}

struct FaultCase
{
    const char* what;
    std::string text;
    EncodedBlockFault fault;
};

TEST (EncodedBlock, RefusesEveryTextJucesEncoderNeverWrites)
{
    const auto three = encoded (randomBlock (3, 3)); // "3." and four characters
    const auto four = encoded (randomBlock (4, 4));  // "4." and six, the last with two spare bits
    const FaultCase cases[] = {
        { "empty", "", EncodedBlockFault::noByteCount },
        { "no dot", "AAAA", EncodedBlockFault::noByteCount },
        { "nothing before the dot", ".AAAA", EncodedBlockFault::noByteCount },
        { "a negative count", "-5.AAAA", EncodedBlockFault::byteCountNotDecimal },
        { "a negative count of what follows", "-3." + three.substr (2), EncodedBlockFault::byteCountNotDecimal },
        { "a plus sign", "+3." + three.substr (2), EncodedBlockFault::byteCountNotDecimal },
        { "a space before the count", " 3." + three.substr (2), EncodedBlockFault::byteCountNotDecimal },
        { "a leading zero", "03." + three.substr (2), EncodedBlockFault::byteCountNotDecimal },
        { "a hexadecimal count", "0x3." + three.substr (2), EncodedBlockFault::byteCountNotDecimal },
        { "a count past an int", "2147483648.AAAA", EncodedBlockFault::byteCountTooLarge },
        { "a count past 64 bits", "99999999999999999999999.AAAA", EncodedBlockFault::byteCountTooLarge },
        { "the largest count, with four characters", "2147483647.AAAA", EncodedBlockFault::lengthDisagrees },
        { "one character short", three.substr (0, three.size() - 1), EncodedBlockFault::lengthDisagrees },
        { "one character over", three + "A", EncodedBlockFault::lengthDisagrees },
        { "a count with nothing after it", "3.", EncodedBlockFault::lengthDisagrees },
        { "characters after an empty block", "0.A", EncodedBlockFault::lengthDisagrees },
        { "a space inside", three.substr (0, 4) + " " + three.substr (4), EncodedBlockFault::characterOutsideAlphabet },
        { "a line break at the end", three + "\n", EncodedBlockFault::characterOutsideAlphabet },
        { "standard base64's slash", three.substr (0, 5) + "/", EncodedBlockFault::characterOutsideAlphabet },
        { "standard base64's padding", three.substr (0, 5) + "=", EncodedBlockFault::characterOutsideAlphabet },
        // JUCE's decoder reads ':' to '@' as 0 and skips what lies outside.
        { "a character the decoder reads as zero", three.substr (0, 5) + ":",
          EncodedBlockFault::characterOutsideAlphabet },
        { "a byte above ASCII", three.substr (0, 5) + "\xC3\xA9", EncodedBlockFault::characterOutsideAlphabet },
        { "a NUL inside", three.substr (0, 4) + std::string (1, '\0') + three.substr (5),
          EncodedBlockFault::characterOutsideAlphabet },
        { "spare bits set", four.substr (0, four.size() - 1) + "+", EncodedBlockFault::spareBitsSet },
        { "the lowest spare bit set", "1.AD", EncodedBlockFault::spareBitsSet },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.what) + ": \"" + c.text + "\"");
        const auto check = checkEncodedBlock (c.text);
        EXPECT_EQ (check.fault, c.fault) << describe (check.fault);
        EXPECT_FALSE (check.wellFormed());
    }
}
} // namespace
