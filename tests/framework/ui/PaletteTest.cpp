/*
 * Pins the palette and the look and feel's colour table to literal ARGB values. The numbers are
 * written out here and not taken from the palette, so changing a colour there fails these tests
 * until the rows are changed too.
 */
#include "framework/ui/KeelLookAndFeel.h"
#include "framework/ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace qlk::ui;

TEST (Palette, NamedColoursHaveTheirArgbValues)
{
    const struct
    {
        const char* name;
        juce::Colour colour;
        juce::uint32 argb;
    } cases[] = {
        { "surface", palette::surface, 0xff333333 },       { "barFill", palette::barFill, 0xff262626 },
        { "windowFill", palette::windowFill, 0xff1e1e1e }, { "muted", palette::muted, 0xff888888 },
        { "accent", palette::accent, 0xff2796dd },         { "text", palette::text, 0xffcccccc },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.colour.getARGB(), c.argb) << c.name;
}

TEST (KeelLookAndFeelColours, ConstructorSetsTheWholeTable)
{
    // Numeric IDs rather than the enum names, so a renamed or renumbered JUCE ID shows up here.
    const struct
    {
        int colourId;
        // Some rows are palette colours with an alpha: 0x592796dd is the accent at 0x59 / 0xff =
        // 35 %, and 0x66888888, 0x80888888 and 0x99888888 are muted at about 40, 50 and 60 %.
        juce::uint32 argb;
    } cases[] = {
        { 0x1000700, 0xff333333 }, { 0x1000600, 0xffcccccc }, { 0x1000601, 0xff2796dd }, { 0x1000900, 0xff2796dd },
        { 0x1000800, 0xffffffff }, { 0x1000b00, 0xff333333 }, { 0x1000a00, 0xffcccccc }, { 0x1000c00, 0x80888888 },
        { 0x1000e00, 0xff2796dd }, { 0x1000d00, 0xff333333 }, { 0x1000f00, 0xff2796dd }, { 0x1000100, 0xff333333 },
        { 0x1000101, 0xff2796dd }, { 0x1000102, 0xffcccccc }, { 0x1000103, 0xffffffff }, { 0x1000200, 0xff333333 },
        { 0x1000201, 0xffcccccc }, { 0x1000205, 0x80888888 }, { 0x1000206, 0xff2796dd }, { 0x1000202, 0x592796dd },
        { 0x1000203, 0xffffffff }, { 0x1000204, 0xff2796dd }, { 0x1000281, 0xffcccccc }, { 0x1001800, 0xff1e1e1e },
        { 0x1001810, 0xffcccccc }, { 0x1001820, 0x99888888 }, { 0x1000400, 0xff626262 }, { 0x1005700, 0xff1e1e1e },
        { 0x1005701, 0xffcccccc }, { 0x1002800, 0xff333333 }, { 0x1002820, 0xffcccccc }, { 0x1006501, 0xffcccccc },
        { 0x1006502, 0xff2796dd }, { 0x1006503, 0xff888888 }, { 0x1005410, 0xffcccccc }, { 0x1005400, 0x66888888 },
    };

    KeelLookAndFeel lookAndFeel;

    // Only the listed IDs are read back, so a colour added to the constructor is covered once it
    // has a row above.
    for (const auto& c : cases)
    {
        // std::hex prints a failing ID in the same notation as the table, so the row can be
        // searched for.
        EXPECT_EQ (lookAndFeel.findColour (c.colourId).getARGB(), c.argb) << std::hex << "id 0x" << c.colourId;
    }
}
} // namespace
