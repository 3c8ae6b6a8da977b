#include "support/PixelProbe.h"

#include "framework/ui/Fonts.h"
#include "framework/ui/KeelLookAndFeel.h"
#include "framework/ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace qlk::ui;
using testsupport::coloursMatch;

TEST (KeelPopupMenuBackground, RoundedSurfaceWithMutedOutline)
{
    KeelLookAndFeel lookAndFeel;
    // The fill is the palette colour itself, whatever the menu's colour ID says.
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xffff0000));

    constexpr int width = 100, height = 60;
    const auto image = testsupport::paintImage (
        width, height,
        [&] (juce::Graphics& g)
        { lookAndFeel.drawPopupMenuBackgroundWithOptions (g, width, height, juce::PopupMenu::Options()); });

    EXPECT_TRUE (coloursMatch (image.getPixelAt (50, 30), palette::surface));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (1, 30), palette::surface));

    // The outline's centre runs half a pixel in, so it covers the outermost ring of pixels.
    const auto outline = palette::surface.overlaidWith (juce::Colour (0x66888888));
    for (auto p : { juce::Point<int> (0, 30), { 50, 0 }, { 99, 30 }, { 50, 59 } })
        EXPECT_TRUE (coloursMatch (image.getPixelAt (p.x, p.y), outline, 3)) << p.toString();

    // Corners of radius 5 leave the very corner pixels empty.
    for (auto p : { juce::Point<int> (0, 0), { 99, 0 }, { 0, 59 }, { 99, 59 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();
}

TEST (KeelPopupMenuFont, RegularFaceAt15)
{
    KeelLookAndFeel lookAndFeel;
    const auto font = lookAndFeel.getPopupMenuFont();

    EXPECT_EQ (font.getTypefacePtr(), getRegularFont (15.0f).getTypefacePtr());
    EXPECT_FLOAT_EQ (font.getHeight(), 15.0f);
}

TEST (KeelPopupMenuItemSize, ItemsAreAtLeast34HighSeparatorsAreNot)
{
    KeelLookAndFeel lookAndFeel;
    const auto textWidth = [] (float height, const juce::String& text)
    {
        return (int) std::ceil (getRegularFont (height).getStringWidthFloat (text));
    };

    const struct
    {
        const char* text;
        bool isSeparator;
        int standardHeight;
        int expectedWidth, expectedHeight;
    } cases[] = {
        // Height 0: the regular face at 15 gives roundToInt (19.5) = 20, widened by 2 x 20, raised to 34.
        { "Audio", false, 0, textWidth (15.0f, "Audio") + 40, 34 },
        { "", false, 0, 40, 34 },
        { "Audio settings...", false, 40, textWidth (15.0f, "Audio settings...") + 80, 40 },
        // A standard height below 1.3 x 15 shrinks the font to fit before measuring.
        { "Audio", false, 13, textWidth (10.0f, "Audio") + 26, 34 },
        { "Audio", false, 1, textWidth (1.0f / 1.3f, "Audio") + 2, 34 },
        { "", true, 0, 50, 10 },
        { "", true, 25, 50, 2 },
        { "", true, 9, 50, 0 },
        { "", true, -5, 50, 10 },
    };

    for (const auto& c : cases)
    {
        int width = -1, height = -1;
        lookAndFeel.getIdealPopupMenuItemSize (c.text, c.isSeparator, c.standardHeight, width, height);

        EXPECT_EQ (width, c.expectedWidth)
            << '"' << c.text << "\" separator " << c.isSeparator << " std " << c.standardHeight;
        EXPECT_EQ (height, c.expectedHeight)
            << '"' << c.text << "\" separator " << c.isSeparator << " std " << c.standardHeight;
    }
}
} // namespace
