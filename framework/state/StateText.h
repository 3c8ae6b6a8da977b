#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlk::state
{
// One child of the root that names a parameter: its "id", and its "value" when it has one.
struct StateEntry
{
    std::string id;
    std::optional<double> value;
};

// What a saved state's XML says, and no more: the root's tag and, in document order, its children
// that carry an "id". Any other element, attribute or text is well-formed XML but not kept.
struct StateDocument
{
    std::string rootTag;
    std::vector<StateEntry> entries;

    // As JUCE's XmlElement::hasTagName compares, ignoring the case of ASCII letters.
    bool hasRootTag (std::string_view tag) const noexcept;
};

// A document, or why the text was refused (a phrase that follows the state's name, such as
// "declares a document type").
struct StateReading
{
    std::optional<StateDocument> document;
    std::string refusal;
};

// Elements are nested no deeper than this: a state is two levels deep.
constexpr std::size_t kMaxStateDepth = 32;

// Reads the XML a state holds, in one pass over the text and in memory that grows only with what
// is kept. The text must be UTF-8 without a NUL byte, one element with attributes, text, comments,
// CDATA and processing instructions. Refused: a document type declaration (so no entity is ever
// defined, let alone expanded), a reference other than the five predefined entities and character
// references, nesting deeper than kMaxStateDepth, and a "value" on a child of the root that is not
// one finite number (see readStateNumber).
StateReading readStateText (std::string_view text);

// Why JUCE's XML reader must not be given this document, empty when it may: the checks of
// readStateText on any document (a settings file, say), without its rule on "value" attributes.
// JUCE 7.0.5's reader expands entities and recurses without a bound, and runs past the end of a
// text cut inside a reference or a UTF-8 sequence.
std::string whyUnsafeForJucesXmlReader (std::string_view text);

// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF) without a NUL byte.
bool isWellFormedUtf8WithoutNul (std::string_view text) noexcept;
} // namespace qlk::state
