/*
 * Unwraps a binary state block and passes its text to the state reader. The header is read first
 * and its length is compared with the bytes really present, so the text view never reaches past
 * the caller's buffer. The header points into that buffer, which must outlive it.
 */
#include "StateBlock.h"

#include <cstring>
#include <string>

namespace qlk::state
{
namespace
{
constexpr std::size_t kHeaderBytes = 8;
constexpr char kMagic[] = { 'V', 'C', '2', '!' }; // as JUCE writes it

std::uint32_t littleEndian32 (const char* bytes) noexcept
{
    std::uint32_t value = 0;
    // Starts from the highest byte: 05 01 00 00 gives 0x105, or 261. The unsigned cast keeps bytes
    // from 0x80 up from being sign-extended.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char> (bytes[i]);
    return value;
}
} // namespace

std::optional<StateBlockHeader> readStateBlockHeader (const void* data, std::size_t sizeInBytes) noexcept
{
    if (data == nullptr || sizeInBytes <= kHeaderBytes)
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (data);
    if (std::memcmp (bytes, kMagic, sizeof (kMagic)) != 0)
        return std::nullopt;
    return StateBlockHeader { bytes + kHeaderBytes, littleEndian32 (bytes + 4), sizeInBytes - kHeaderBytes };
}

StateReading readStateBlock (const void* data, std::size_t sizeInBytes)
{
    const auto header = readStateBlockHeader (data, sizeInBytes);
    if (! header.has_value())
        return { std::nullopt, "is not a saved state" };
    // Tested apart from the cut-short case, because namesTextItHolds is false for both and the
    // messages differ.
    if (header->declaredLength == 0)
        return { std::nullopt, "holds no text: its header names 0 bytes" };
    if (! header->namesTextItHolds())
        return { std::nullopt, "is cut short: its header names " + std::to_string (header->declaredLength)
                                   + " bytes of text and " + std::to_string (header->bytesAfterHeader) + " follow it" };
    return readStateText (header->text());
}
} // namespace qlk::state
