#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

namespace crvd
{
// The XML of a processor state block (magic, length, UTF-8 XML text), or nullptr when the block is
// not a whole block of ours. The text goes to the framework's XML reader only when that reader
// stays inside it: JUCE 7.0.5's reader runs past the end of its text on a malformed UTF-8 sequence
// and on a text that ends inside a hexadecimal character reference ("&#x1F"). Also refused: a
// length field naming more text than the block holds (a block cut short), a NUL byte inside the
// text, and a PARAM value that is not one finite number (see readStateNumber). A value the
// framework's own reader would not read safely comes back as the shortest text of its number.
std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int sizeInBytes);

// The checks on the text alone, before it is parsed.
bool isWellFormedUtf8WithoutNul (std::string_view text) noexcept;
bool endsInsideHexCharacterReference (std::string_view text) noexcept;
} // namespace crvd
