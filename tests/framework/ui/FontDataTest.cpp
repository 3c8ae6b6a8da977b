/*
 * Checks that isWellFormedFontData accepts the two embedded faces and small synthetic ones, and
 * rejects incomplete or damaged data. makeFace builds the synthetic faces from a list of tables,
 * writing the header and directory through put32 and tag and leaving the contents zero. The last
 * test starts from a real face instead and breaks one thing in each copy, using recordOf to find
 * the directory record to patch.
 */
#include "framework/ui/FontData.h"

#include <KeelFontData.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using qlk::ui::isWellFormedFontData;
using Bytes = std::vector<std::uint8_t>;

// Writes v big-endian, the byte order of TrueType files, whatever the host uses. The bytes from at
// to at + 3 must already exist, since nothing here grows b.
void put32 (Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t (v >> 24);
    b[at + 1] = std::uint8_t (v >> 16);
    b[at + 2] = std::uint8_t (v >> 8);
    b[at + 3] = std::uint8_t (v);
}

// Packs four characters big-endian, so "true" gives 0x74727565. Shorter names need padding with
// spaces, as in "CFF ". The cast to uint8_t comes before the widening because a negative char
// would otherwise spread its sign bits over the other bytes.
std::uint32_t tag (const std::string& name)
{
    return (std::uint32_t (std::uint8_t (name[0])) << 24) | (std::uint32_t (std::uint8_t (name[1])) << 16)
           | (std::uint32_t (std::uint8_t (name[2])) << 8) | std::uint32_t (std::uint8_t (name[3]));
}

struct Table
{
    std::string tag;
    std::uint32_t length;
};

// A face with the given directory; table contents are zeros laid out after the directory.
Bytes makeFace (std::uint32_t version, const std::vector<Table>& tables)
{
    // A 12-byte header, then 16 bytes for each record. The eight tables of kTrueTypeTables give 12
    // + 128 = 140, and their 146 content bytes make a face of 286.
    const auto directoryEnd = 12 + 16 * tables.size();
    std::size_t size = directoryEnd;
    for (const auto& t : tables)
        size += t.length;

    Bytes b (size, 0);
    put32 (b, 0, version);
    b[4] = std::uint8_t (tables.size() >> 8);
    b[5] = std::uint8_t (tables.size());

    auto offset = directoryEnd;
    for (std::size_t i = 0; i < tables.size(); ++i)
    {
        // In a record the tag is at 0, the offset at 8 and the length at 12. The checksum at 4
        // stays zero, so the cases that expect true also require that checksums are not verified.
        const auto record = 12 + 16 * i;
        put32 (b, record, tag (tables[i].tag));
        put32 (b, record + 8, std::uint32_t (offset));
        put32 (b, record + 12, tables[i].length);
        // Tables follow each other without padding, so accepted faces include unaligned offsets:
        // head starts at 140 + 20 + 10 = 170.
        offset += tables[i].length;
    }
    return b;
}

const std::vector<Table> kTrueTypeTables { { "cmap", 20 }, { "glyf", 10 }, { "head", 54 }, { "hhea", 36 },
                                           { "hmtx", 8 },  { "loca", 6 },  { "maxp", 6 },  { "name", 6 } };

Bytes embeddedRegular()
{
    const auto* data = reinterpret_cast<const std::uint8_t*> (KeelFonts::RobotoCondensedRegular_ttf);
    return Bytes (data, data + KeelFonts::RobotoCondensedRegular_ttfSize);
}

// Index of the directory record for `name` in real font data.
std::size_t recordOf (const Bytes& b, const std::string& name)
{
    // The result is a byte offset into b, not a record number, so callers add 8 or 12 to reach the
    // offset or length field. A missing tag records a failure and returns 0.
    const auto numTables = std::size_t ((b[4] << 8) | b[5]);
    for (std::size_t i = 0; i < numTables; ++i)
        if (tag (name)
            == ((std::uint32_t (b[12 + 16 * i]) << 24) | (std::uint32_t (b[13 + 16 * i]) << 16)
                | (std::uint32_t (b[14 + 16 * i]) << 8) | b[15 + 16 * i]))
            return 12 + 16 * i;
    ADD_FAILURE() << name << " not found";
    return 0;
}

TEST (FontData, EmbeddedFacesAreWellFormed)
{
    EXPECT_TRUE (isWellFormedFontData (KeelFonts::RobotoCondensedRegular_ttf,
                                       (std::size_t) KeelFonts::RobotoCondensedRegular_ttfSize));
    EXPECT_TRUE (isWellFormedFontData (KeelFonts::RobotoCondensedBold_ttf,
                                       (std::size_t) KeelFonts::RobotoCondensedBold_ttfSize));
}

TEST (FontData, DirectoryShapesAreCheckedStructurally)
{
    auto withoutTable = [] (const std::string& dropped)
    {
        std::vector<Table> tables;
        for (const auto& t : kTrueTypeTables)
            if (t.tag != dropped)
                tables.push_back (t);
        return tables;
    };

    // Two rows are written out by hand: "header only" announces eight tables but ends before the
    // first record, and "eleven bytes" is one short of a header.
    const struct
    {
        const char* name;
        Bytes data;
        bool expected;
    } cases[] = {
        { "TrueType 1.0", makeFace (0x00010000, kTrueTypeTables), true },
        { "Apple 'true'", makeFace (tag ("true"), kTrueTypeTables), true },
        { "CFF outlines",
          makeFace (tag ("OTTO"),
                    { { "CFF ", 40 }, { "cmap", 4 }, { "head", 54 }, { "hhea", 36 }, { "hmtx", 4 }, { "maxp", 6 } }),
          true },
        { "collection", makeFace (tag ("ttcf"), kTrueTypeTables), false },
        { "unknown version", makeFace (0x00020000, kTrueTypeTables), false },
        { "no tables", makeFace (0x00010000, {}), false },
        { "no cmap", makeFace (0x00010000, withoutTable ("cmap")), false },
        { "no head", makeFace (0x00010000, withoutTable ("head")), false },
        { "no hhea", makeFace (0x00010000, withoutTable ("hhea")), false },
        { "no hmtx", makeFace (0x00010000, withoutTable ("hmtx")), false },
        { "no maxp", makeFace (0x00010000, withoutTable ("maxp")), false },
        { "glyf without loca", makeFace (0x00010000, withoutTable ("loca")), false },
        { "short head",
          makeFace (0x00010000, { { "cmap", 20 },
                                  { "glyf", 10 },
                                  { "head", 20 },
                                  { "hhea", 36 },
                                  { "hmtx", 8 },
                                  { "loca", 6 },
                                  { "maxp", 6 } }),
          false },
        { "header only", Bytes { 0, 1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0 }, false },
        { "eleven bytes", Bytes { 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0 }, false },
        { "empty", Bytes {}, false },
        { "text", Bytes { 'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', ' ', 'f', 'i', 'l', 'e' }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isWellFormedFontData (c.data.data(), c.data.size()), c.expected) << c.name;
}

TEST (FontData, DamagedRealFaceIsRejected)
{
    const auto intact = embeddedRegular();
    // The rejections below prove something only if the unchanged copy is accepted, so a failure
    // here ends the test.
    ASSERT_TRUE (isWellFormedFontData (intact.data(), intact.size()));

    auto truncated = intact;
    truncated.resize (intact.size() / 2);

    auto directoryCut = intact;
    directoryCut.resize (12 + 16 * 3);

    auto offsetBeyondEnd = intact;
    // The table now starts exactly at the end of the data, so none of its bytes fit.
    put32 (offsetBeyondEnd, recordOf (intact, "glyf") + 8, std::uint32_t (intact.size()));

    auto lengthOverflow = intact;
    // In 32 bits, offset + 0xffffffff wraps to offset - 1 and would look in range, so the sum must
    // not be taken in that width.
    put32 (lengthOverflow, recordOf (intact, "name") + 12, 0xffffffffu);

    auto renamedCmap = intact;
    put32 (renamedCmap, recordOf (intact, "cmap"), tag ("xmap"));

    for (const auto* damaged : { &truncated, &directoryCut, &offsetBeyondEnd, &lengthOverflow, &renamedCmap })
        EXPECT_FALSE (isWellFormedFontData (damaged->data(), damaged->size()));

    EXPECT_FALSE (isWellFormedFontData (nullptr, intact.size()));
}
} // namespace
