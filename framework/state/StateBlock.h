#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <memory>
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

// The XML of a processor state block (magic, length, UTF-8 XML text, as
// juce::AudioProcessor::copyXmlToBinary writes it), or nullptr when the block is not a whole one.
// The text goes to JUCE's XML reader only when that reader stays inside it: JUCE 7.0.5's reader
// runs past the end of its text on a malformed UTF-8 sequence and on a text that ends inside a
// hexadecimal character reference ("&#x1F"). Also refused: a length field naming more text than
// the block holds (a block cut short), a NUL byte inside the text, and a parameter value (any
// child's "value" attribute) that is not one finite number (see readStateNumber). A value JUCE's
// own reader would not read safely comes back as the shortest text of its number.
std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int sizeInBytes);

// The checks on the text alone, before it is parsed.
bool isWellFormedUtf8WithoutNul (std::string_view text) noexcept;
bool endsInsideHexCharacterReference (std::string_view text) noexcept;
} // namespace qlk::state
