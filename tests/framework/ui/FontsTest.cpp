/*
 * Checks the two embedded faces and the functions that turn them into fonts. The faces are
 * examined by name, style and sharing, and also by painting text and measuring the pixels, which
 * catches a face that loads but does not draw. The remaining tests cover createTypeface, which
 * gives null for unusable data, and makeFont, which turns that null into the default sans-serif
 * font, so the two can be chained without a check between them.
 */
#include "support/PixelProbe.h"

#include "framework/ui/Fonts.h"

#include <KeelFontData.h>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace
{
using namespace qlk::ui;

TEST (EmbeddedFonts, RegularAndBoldComeFromTheCondensedFaces)
{
    const auto regular = getRegularFont (14.0f);
    const auto bold = getBoldFont (14.0f);

    // The lines below dereference both pointers, so a null has to end the test here.
    ASSERT_NE (regular.getTypefacePtr(), nullptr);
    ASSERT_NE (bold.getTypefacePtr(), nullptr);
    EXPECT_EQ (regular.getTypefacePtr()->getName(), "Roboto Condensed");
    EXPECT_EQ (regular.getTypefacePtr()->getStyle(), "Regular");
    EXPECT_EQ (bold.getTypefacePtr()->getName(), "Roboto Condensed");
    EXPECT_EQ (bold.getTypefacePtr()->getStyle(), "Bold");
    EXPECT_FLOAT_EQ (regular.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (bold.getHeight(), 14.0f);
}

TEST (EmbeddedFonts, TheFrameworkDataHoldsExactlyItsTwoFaces)
{
    // The filenames are a plain array whose end comes from namedResourceListSize. Collecting them
    // in a set makes the order of embedding irrelevant.
    const std::set<std::string> originals (KeelFonts::originalFilenames,
                                           KeelFonts::originalFilenames + KeelFonts::namedResourceListSize);

    EXPECT_EQ (originals, (std::set<std::string> { "RobotoCondensed-Regular.ttf", "RobotoCondensed-Bold.ttf" }));
}

TEST (EmbeddedFonts, EachFaceIsParsedOnceAndShared)
{
    // Both temporaries live until the comparison is done, so equal addresses mean one shared
    // typeface and not memory reused after the first was freed. Other tests rely on this sharing
    // when they compare typefaces taken at different heights.
    EXPECT_EQ (getRegularFont (10.0f).getTypefacePtr().get(), getRegularFont (31.0f).getTypefacePtr().get());
    EXPECT_EQ (getBoldFont (10.0f).getTypefacePtr().get(), getBoldFont (31.0f).getTypefacePtr().get());
    EXPECT_NE (getRegularFont (10.0f).getTypefacePtr().get(), getBoldFont (10.0f).getTypefacePtr().get());
}

TEST (EmbeddedFonts, FacesAreTheLatin1SubsetsNotTheSystemFonts)
{
    // The installed Roboto Condensed covers Cyrillic; the embedded subset does not, so there a
    // Cyrillic letter falls back to the same missing-glyph shape as a CJK character.
    for (auto font : { getRegularFont (20.0f), getBoldFont (20.0f) })
    {
        EXPECT_FLOAT_EQ (font.getStringWidthFloat (juce::String::charToString (0x0416)),
                         font.getStringWidthFloat (juce::String::charToString (0x4e00)));
        // Without this check, a face that gave every character the same width would pass the
        // comparison above.
        EXPECT_NE (font.getStringWidthFloat ("A"), font.getStringWidthFloat (juce::String::charToString (0x4e00)));
    }

    // The size limit is a second sign of a subset that does not depend on how missing glyphs are
    // measured.
    EXPECT_LT (KeelFonts::RobotoCondensedRegular_ttfSize, 40000);
    EXPECT_LT (KeelFonts::RobotoCondensedBold_ttfSize, 40000);
}

TEST (EmbeddedFonts, FacesDrawLatin1Text)
{
    for (auto font : { getRegularFont (20.0f), getBoldFont (20.0f) })
    {
        const auto image = testsupport::paintImage (200, 30,
                                                    [&] (juce::Graphics& g)
                                                    {
                                                        g.setColour (juce::Colours::white);
                                                        g.setFont (font);
                                                        // The literal is split because a hex escape takes in
                                                        // every hex digit that follows it: without the
                                                        // break, the letter e would become part of the
                                                        // escape for byte 0x9f. The escaped bytes are the
                                                        // UTF-8 forms of ü (c3 bc) and ß (c3 9f).
                                                        g.drawText (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f"
                                                                                            "e 12 dB"),
                                                                    0, 0, 200, 30, juce::Justification::centred);
                                                    });

        const auto painted = testsupport::paintedBounds (image);
        // Loose limits, well inside the 200 x 30 canvas: they show that a line of text was painted
        // without depending on exact glyph shapes.
        EXPECT_GT (painted.getWidth(), 40);
        EXPECT_GT (painted.getHeight(), 10);
    }
}

TEST (EmbeddedFonts, BoldFaceIsHeavierThanRegular)
{
    const auto inkOf = [] (const juce::Font& font)
    {
        const auto image = testsupport::paintImage (200, 30,
                                                    [&] (juce::Graphics& g)
                                                    {
                                                        g.setColour (juce::Colours::white);
                                                        g.setFont (font);
                                                        g.drawText ("Output 12 dB", 0, 0, 200, 30,
                                                                    juce::Justification::centredLeft);
                                                    });

        // Summing alpha counts partly covered edge pixels by their coverage. Text, height and
        // canvas are the same for both faces, so the sums compare directly, and the factor 1.2
        // asks for more than a rounding difference.
        double ink = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ink += image.getPixelAt (x, y).getAlpha();
        return ink;
    };

    EXPECT_GT (inkOf (getBoldFont (18.0f)), 1.2 * inkOf (getRegularFont (18.0f)));
}

TEST (MakeFont, UsesTheTypefaceAtTheRequestedHeight)
{
    const auto typeface = getBoldFont (12.0f).getTypefacePtr();
    const auto font = makeFont (typeface, 23.5f);

    EXPECT_EQ (font.getTypefacePtr().get(), typeface.get());
    EXPECT_FLOAT_EQ (font.getHeight(), 23.5f);
}

TEST (MakeFont, WithoutTypefaceFallsBackToPlainSansSerif)
{
    const auto font = makeFont (nullptr, 17.0f);

    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (font.getStyleFlags(), juce::Font::plain);
    EXPECT_FLOAT_EQ (font.getHeight(), 17.0f);
}

TEST (MakeFont, RaisesHeightToOne)
{
    const auto typeface = getRegularFont (12.0f).getTypefacePtr();

    // Zero, a positive fraction and a negative height cover the ways to fall below the minimum,
    // each with a typeface and with the fallback.
    for (auto height : { 0.0f, 0.25f, -3.0f })
    {
        EXPECT_FLOAT_EQ (makeFont (typeface, height).getHeight(), 1.0f) << height;
        EXPECT_FLOAT_EQ (makeFont (nullptr, height).getHeight(), 1.0f) << height;
    }
}

TEST (CreateTypeface, ReadsTrueTypeDataFromMemory)
{
    const auto typeface = createTypeface (KeelFonts::RobotoCondensedBold_ttf,
                                          (std::size_t) KeelFonts::RobotoCondensedBold_ttfSize);

    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Roboto Condensed");
    EXPECT_EQ (typeface->getStyle(), "Bold");
}

TEST (CreateTypeface, DataThatIsNoFontGivesNullAndSoTheFallbackFont)
{
    // The text does not fill the array, and the remaining chars are zero. At 64 bytes it is longer
    // than a 12-byte font header, so it has to be refused for its content and not for its size.
    const std::array<char, 64> garbage { "this is not a TrueType file, only some bytes of text" };
    const std::array<char, 4> truncated { 0, 1, 0, 0 }; // a TrueType signature and nothing more

    // The third call passes real font data with size 0, the fourth a null pointer with a non-zero
    // size, so pointer and size each have to be checked.
    for (auto typeface :
         { createTypeface (garbage.data(), garbage.size()), createTypeface (truncated.data(), truncated.size()),
           createTypeface (KeelFonts::RobotoCondensedRegular_ttf, 0), createTypeface (nullptr, 100) })
    {
        EXPECT_EQ (typeface, nullptr);
        EXPECT_EQ (makeFont (typeface, 13.0f).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_FLOAT_EQ (makeFont (typeface, 13.0f).getHeight(), 13.0f);
    }
}
} // namespace
