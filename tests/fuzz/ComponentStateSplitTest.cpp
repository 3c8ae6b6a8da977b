// The component state split a restore makes, including the damaged trailers that JUCE 7.0.5's
// wrapper reads before the block for.

#include "ComponentStateSplit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
using fuzztargets::splitComponentState;

const std::string kMarker = "JUCEPrivateData";

std::string littleEndian64 (std::uint64_t value)
{
    // Low byte first, whatever the machine's own byte order: 600 becomes 0x58, 0x02 and six zero
    // bytes.
    std::string bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back (static_cast<char> (value >> (8 * i)));
    return bytes;
}

// Processor bytes, the separator, private data, its size as stored (normally its length), marker.
std::string stateBlock (const std::string& processor, const std::string& privateData, std::uint64_t storedSize)
{
    // The zeros come from the count constructor, since a literal of NULs would convert to an empty
    // string. The stored size is separate from the private data's length, so a case can build a
    // trailer that lies.
    return processor + std::string (8, '\0') + privateData + littleEndian64 (storedSize) + kMarker;
}

// One block and the split expected of it. When restoresAnything is false the two expected parts
// are not compared.
struct SplitCase
{
    const char* name;
    std::string block;
    bool restoresAnything;
    std::string processor, privateData;
};

TEST (ComponentStateSplit, TakesTheTrailerOffAndChecksItsSizeField)
{
    const std::string processor = "VC2!processor block";
    const std::string privateData = "private tree";
    const std::string withTrailer = stateBlock (processor, privateData, privateData.size());

    const SplitCase cases[] = {
        { "processor block with trailer", withTrailer, true, processor, privateData },
        { "no private data", stateBlock (processor, "", 0), true, processor, "" },
        { "block without trailer", processor, true, processor, "" },
        { "marker alone is too short to split", kMarker, true, kMarker, "" },
        { "22 bytes ending with the marker go whole", std::string (7, 'x') + kMarker, true,
          std::string (7, 'x') + kMarker, "" },
        { "trailer without processor bytes", stateBlock ("", privateData, privateData.size()), true, "", privateData },
        { "size field names the separator too",
          stateBlock (processor, privateData, privateData.size() + processor.size() + 8), false, "", "" },
        { "size field names more than the block", stateBlock (processor, privateData, 600), false, "", "" },
        { "size field near 2^64", stateBlock (processor, privateData, ~std::uint64_t { 0 } - 3), false, "", "" },
        { "size field with the top half set", stateBlock (processor, privateData, (std::uint64_t { 1 } << 32) + 5),
          false, "", "" },
        { "23 bytes: a size field and the marker, no separator", littleEndian64 (0) + kMarker, false, "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto parts = splitComponentState (c.block);
        ASSERT_EQ (parts.has_value(), c.restoresAnything);
        if (parts)
        {
            EXPECT_EQ (parts->processorState, c.processor);
            EXPECT_EQ (parts->privateData, c.privateData);
        }
    }
}

TEST (ComponentStateSplit, ProcessorPartIsWhatPrecedesTheSeparatorForEveryPrivateSize)
{
    const std::string processor (40, 'p');
    // The two parts use different letters, so a cut that is off by one byte shows in the contents.
    // Size 0 covers a trailer with no private data.
    for (std::size_t privateSize = 0; privateSize < 64; ++privateSize)
    {
        SCOPED_TRACE (privateSize);
        const std::string privateData (privateSize, 'd');
        const auto block = stateBlock (processor, privateData, privateSize);
        const auto parts = splitComponentState (block);
        ASSERT_TRUE (parts.has_value());
        // The 31 is the separator, size field and marker, 8 + 8 + 15. With 5 private bytes the
        // block has 76, and 76 - 5 - 31 gives the 40 processor bytes.
        EXPECT_EQ (parts->processorState.size(), block.size() - privateSize - 31);
        EXPECT_EQ (parts->processorState, processor);
        EXPECT_EQ (parts->privateData, privateData);
    }
}
} // namespace
