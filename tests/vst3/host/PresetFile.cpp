/*
 * Parses a preset held in memory and looks up attributes in its metadata. The reader goes from the
 * fixed header to the chunk list and from each list entry to its chunk, checking every offset and
 * count against the file size before using it. A failed check returns an error and no file.
 */
#include "PresetFile.h"

#include <cstring>

namespace vst3host
{
namespace
{
constexpr std::size_t kClassIdLength = 32;
// The header is 48 bytes: ID at 0, version at 4, class ID at 8, list offset at 40. An entry is 20
// bytes: ID at 0, offset at 4, size at 12.
constexpr std::size_t kHeaderSize = 4 + 4 + kClassIdLength + 8;
constexpr std::size_t kEntrySize = 4 + 8 + 8;

template <typename Int>
Int littleEndian (const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint64_t value = 0;
    // Assembled byte by byte, so the result depends on neither the machine's byte order nor
    // alignment: 01 02 00 00 reads as 0x0201. The caller checks the range first.
    for (std::size_t i = 0; i < sizeof (Int); ++i)
        value |= std::uint64_t { bytes[at + i] } << (8 * i);
    return static_cast<Int> (value);
}

bool isId (const std::vector<std::uint8_t>& bytes, std::size_t at, const char* id)
{
    return std::memcmp (bytes.data() + at, id, 4) == 0;
}

std::string unescaped (std::string text)
{
    // The ampersand comes last so that text is unescaped once only: "&amp;lt;" becomes "&lt;" and
    // not a bare less-than sign.
    static const std::pair<const char*, char> entities[] = {
        { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' }, { "&amp;", '&' }
    };
    for (const auto& [entity, character] : entities)
        for (auto at = text.find (entity); at != std::string::npos; at = text.find (entity, at + 1))
            text.replace (at, std::strlen (entity), 1, character);
    return text;
}
} // namespace

PresetFileRead readPresetFile (const std::vector<std::uint8_t>& bytes)
{
    PresetFileRead read;
    if (bytes.size() < kHeaderSize || ! isId (bytes, 0, "VST3"))
        return { {}, "no \"VST3\" header" };
    PresetFile file;
    file.version = littleEndian<std::int32_t> (bytes, 4);
    file.classId.assign (reinterpret_cast<const char*> (bytes.data() + 8), kClassIdLength);
    const auto listOffset = littleEndian<std::uint64_t> (bytes, 40);
    // The size is at least 48 here, so subtracting 8 cannot wrap; those 8 bytes are the list's ID
    // and count.
    if (listOffset < kHeaderSize || listOffset > bytes.size() - 8
        || ! isId (bytes, static_cast<std::size_t> (listOffset), "List"))
        return { {}, "the header's chunk list offset names no \"List\"" };
    const auto list = static_cast<std::size_t> (listOffset);
    const auto count = littleEndian<std::int32_t> (bytes, list + 4);
    // Dividing avoids multiplying an unchecked count: 68 bytes from the list's start leave room
    // for (68 - 8) / 20 = 3 entries.
    if (count < 0 || (bytes.size() - list - 8) / kEntrySize < static_cast<std::size_t> (count))
        return { {}, "the chunk list holds fewer entries than it counts" };
    bool hasComponentState = false;
    for (std::size_t i = 0; i < static_cast<std::size_t> (count); ++i)
    {
        const auto entry = list + 8 + i * kEntrySize;
        const auto offset = littleEndian<std::uint64_t> (bytes, entry + 4);
        const auto size = littleEndian<std::uint64_t> (bytes, entry + 12);
        // Comparing with the remainder avoids adding two 64-bit values from the file, whose sum
        // could wrap.
        if (offset > bytes.size() || size > bytes.size() - offset)
            return { {}, "a chunk lies beyond the file" };
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t> (offset);
        const auto end = begin + static_cast<std::ptrdiff_t> (size);
        // A repeated chunk replaces the earlier one. Other IDs are skipped, though their range has
        // been checked.
        if (isId (bytes, entry, "Comp"))
        {
            file.componentState.assign (begin, end);
            hasComponentState = true;
        }
        else if (isId (bytes, entry, "Info"))
            file.metaInfo.assign (begin, end);
    }
    if (! hasComponentState)
        return { {}, "no \"Comp\" chunk" };
    read.file = std::move (file);
    return read;
}

std::string metaInfoAttribute (const std::string& metaInfo, const std::string& id)
{
    const auto at = metaInfo.find ("id=\"" + id + "\"");
    if (at == std::string::npos)
        return {};
    const auto elementEnd = metaInfo.find ('>', at);
    const auto value = metaInfo.find ("value=\"", at);
    // The value must follow the id and start before the element closes, so a neighbouring
    // element's value is not taken.
    if (value == std::string::npos || value > elementEnd)
        return {};
    const auto start = value + 7;
    const auto close = metaInfo.find ('"', start);
    return close == std::string::npos ? std::string() : unescaped (metaInfo.substr (start, close - start));
}
} // namespace vst3host
