/*
 * Checks a font's table directory without looking inside the tables: the header gives the number
 * of 16-byte records, each record's range is held against the data size, and flags gathered along
 * the way decide whether the face is complete enough.
 */
#include "FontData.h"

#include <cstdint>

namespace qlk::ui
{
namespace
{
// The array size of 5 admits four characters plus the terminator, so the space in "CFF " counts:
// it becomes 0x43464620.
constexpr std::uint32_t tag (const char (&name)[5])
{
    return (std::uint32_t (std::uint8_t (name[0])) << 24) | (std::uint32_t (std::uint8_t (name[1])) << 16)
           | (std::uint32_t (std::uint8_t (name[2])) << 8) | std::uint32_t (std::uint8_t (name[3]));
}

std::uint32_t readBigEndian32 (const std::uint8_t* p)
{
    return (std::uint32_t (p[0]) << 24) | (std::uint32_t (p[1]) << 16) | (std::uint32_t (p[2]) << 8)
           | std::uint32_t (p[3]);
}

std::uint16_t readBigEndian16 (const std::uint8_t* p) { return std::uint16_t ((p[0] << 8) | p[1]); }

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kTableRecordSize = 16;
} // namespace

bool isWellFormedFontData (const void* data, std::size_t size)
{
    if (data == nullptr || size < kHeaderSize)
        return false;

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    const auto version = readBigEndian32 (bytes);

    // Other signatures, a font collection's "ttcf" among them, end here.
    if (version != 0x00010000u && version != tag ("true") && version != tag ("OTTO"))
        return false;

    const auto numTables = readBigEndian16 (bytes + 4);

    if (numTables == 0 || kHeaderSize + std::size_t (numTables) * kTableRecordSize > size)
        return false;

    bool head = false, hhea = false, hmtx = false, maxp = false, cmap = false, glyf = false, loca = false, cff = false;

    for (std::size_t i = 0; i < numTables; ++i)
    {
        const auto* record = bytes + kHeaderSize + i * kTableRecordSize;
        const auto tableTag = readBigEndian32 (record);
        const auto offset = std::uint64_t (readBigEndian32 (record + 8));
        const auto length = std::uint64_t (readBigEndian32 (record + 12));

        // Summed in 64 bits because two 32-bit fields can wrap: 0xffffffff + 2 would come out as 1
        // and pass.
        if (offset + length > size)
            return false;

        switch (tableTag)
        {
            // A table shorter than its minimum leaves its flag false; when a tag is repeated, the
            // last record decides.
            case tag ("head"): head = length >= 54; break;
            case tag ("hhea"): hhea = length >= 36; break;
            case tag ("hmtx"): hmtx = true; break;
            case tag ("maxp"): maxp = length >= 6; break;
            case tag ("cmap"): cmap = length >= 4; break;
            case tag ("glyf"): glyf = true; break;
            case tag ("loca"): loca = true; break;
            case tag ("CFF "): cff = true; break;
            case tag ("CFF2"): cff = true; break;
            default: break;
        }
    }

    // Outlines come either as glyf with its index loca, or as a CFF table.
    return head && hhea && hmtx && maxp && cmap && ((glyf && loca) || cff);
}
} // namespace qlk::ui
