#pragma once

#include "StateText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qlk::state
{
// What the eight-byte header of a state block (magic, then the text's length) says of the bytes
// after it, or nullopt when the bytes hold no such header and at least one byte more.
struct StateBlockHeader
{
    const char* textStart = nullptr;
    std::uint32_t declaredLength = 0;
    std::size_t bytesAfterHeader = 0;

    // A length of zero, or one beyond the bytes held (a block cut short), names no text to read.
    bool namesTextItHolds() const noexcept { return declaredLength != 0 && declaredLength <= bytesAfterHeader; }
    std::string_view text() const noexcept { return { textStart, namesTextItHolds() ? declaredLength : 0u }; }
};
std::optional<StateBlockHeader> readStateBlockHeader (const void* data, std::size_t sizeInBytes) noexcept;

// A processor state block (magic, length, UTF-8 XML text, as juce::AudioProcessor::copyXmlToBinary
// writes it) read with readStateText, never with JUCE's XML reader: a document, or why the block
// was refused. Refused as well: bytes without the header, and a length field of zero or naming
// more text than the block holds (a block cut short).
StateReading readStateBlock (const void* data, std::size_t sizeInBytes);
} // namespace qlk::state
