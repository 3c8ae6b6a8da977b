/*
 * Turns a processor's binary state block into XML, or into nullptr as soon as one check fails, so
 * a caller never gets part of a state. The header is checked first, then the raw text, and only
 * then does JUCE parse it; the values are checked on the parsed tree. The text checks must stay
 * ahead of the parser, because they guard its reading.
 */
#include "StateBlock.h"

#include "StateNumber.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace qlk::state
{
namespace
{
constexpr std::size_t kHeaderBytes = 8;
constexpr juce::uint32 kMagic = 0x21324356; // "VC2!", as JUCE writes it
constexpr std::size_t kMaxHexDigitsRead = 8;

bool isHexDigit (char c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
} // namespace

bool isWellFormedUtf8WithoutNul (std::string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char> (text[i]);
        if (lead == 0)
            return false;

        // Stray continuation bytes, C0, C1 and anything from F5 up cannot start a sequence; they
        // get the otherwise impossible count 4.
        const std::size_t continuationBytes = lead < 0x80 ? 0 : lead >= 0xC2 && lead <= 0xDF ? 1
                                            : lead >= 0xE0 && lead <= 0xEF                   ? 2
                                            : lead >= 0xF0 && lead <= 0xF4                   ? 3
                                                                                             : 4; // not a lead byte
        // Checked before the loop below indexes ahead: E2 82 at the very end leaves one byte where
        // two are needed, and is refused.
        if (continuationBytes == 4 || text.size() - i - 1 < continuationBytes)
            return false;
        for (std::size_t k = 1; k <= continuationBytes; ++k)
            if ((static_cast<unsigned char> (text[i + k]) & 0xC0) != 0x80)
                return false;
        i += 1 + continuationBytes;
    }
    return true;
}

bool endsInsideHexCharacterReference (std::string_view text) noexcept
{
    std::size_t digits = 0;
    // Counts backwards from the end, to nine at most; the ninth digit only shows that the run is
    // longer than eight.
    while (digits < text.size() && digits <= kMaxHexDigitsRead && isHexDigit (text[text.size() - 1 - digits]))
        ++digits;
    if (digits > kMaxHexDigitsRead)
        return false;

    const auto head = text.substr (0, text.size() - digits);
    // For "&#x1F" two digits are counted and the head "&#x" matches. In "&#x1F;" the semicolon
    // stops the count at zero, and the head ends in "1F;", which does not.
    return head.size() >= 3 && head.substr (head.size() - 3, 2) == "&#" && (head.back() == 'x' || head.back() == 'X');
}

std::optional<StateBlockHeader> readStateBlockHeader (const void* data, std::size_t sizeInBytes) noexcept
{
    if (data == nullptr || sizeInBytes <= kHeaderBytes)
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != kMagic)
        return std::nullopt;
    // The header points into the caller's bytes without copying them, so it must not outlive them.
    return StateBlockHeader { bytes + kHeaderBytes, juce::ByteOrder::littleEndianInt (bytes + 4), sizeInBytes - kHeaderBytes };
}

std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int sizeInBytes)
{
    // A negative size would turn into a huge one in the cast; as zero it fails the header check.
    const auto header = readStateBlockHeader (data, sizeInBytes > 0 ? static_cast<std::size_t> (sizeInBytes) : 0);
    if (! header.has_value() || ! header->namesTextItHolds())
        return nullptr;

    const auto text = header->text();
    if (! isWellFormedUtf8WithoutNul (text) || endsInsideHexCharacterReference (text))
        return nullptr;

    // Takes the whole block, not the checked text, since JUCE reads the header itself.
    auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr)
        return nullptr;

    // The parameter tree takes a value from any child whose id names a parameter, whatever its tag,
    // and reads it with JUCE's number reader, which is undefined on a long exponent: every
    // value must be a finite number, and the tree is given a text that reader handles.
    for (auto* child : xml->getChildIterator())
    {
        if (! child->hasAttribute ("value"))
            continue;
        const auto text = child->getStringAttribute ("value");
        // The view borrows the bytes of the local string, which has to live until the last use
        // below.
        const std::string_view view (text.toRawUTF8(), text.getNumBytesAsUTF8());
        // One unreadable value refuses the whole block.
        const auto number = readStateNumber (view);
        if (! number.has_value())
            return nullptr;
        // Only the spelling changes: "5e-0001" has four exponent digits and is stored as "0.5".
        if (! isSafeForTheFrameworksReader (view))
            child->setAttribute ("value", juce::String (shortestNumberText (*number)));
    }
    return xml;
}
} // namespace qlk::state
