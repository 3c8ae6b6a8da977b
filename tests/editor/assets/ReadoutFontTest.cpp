#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <set>

#include "source/editor/PanelGeometry.h"

// The readout windows show parameter values in the embedded dot-matrix face. A character the face
// lacks would fall back to an empty box, and a face that is too wide would clip the longest values.
namespace
{
juce::Typeface::Ptr readoutTypeface()
{
    return juce::Typeface::createSystemTypefaceFor (BinaryData::readout_font_ttf, BinaryData::readout_font_ttfSize);
}

TEST (ReadoutFont, hasADrawnGlyphForEveryCharacterAReadoutShows)
{
    const auto typeface = readoutTypeface();
    ASSERT_NE (typeface, nullptr);

    const juce::String shown ("0123456789.-KHzdBOF");
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions (shown, glyphs, offsets);
    ASSERT_EQ (glyphs.size(), shown.length());

    std::set<int> distinct;
    for (int i = 0; i < glyphs.size(); ++i)
    {
        SCOPED_TRACE (juce::String::charToString (shown[i]).toStdString());
        EXPECT_GT (glyphs[i], 0) << "mapped to the missing-glyph box";
        juce::Path outline;
        typeface->getOutlineForGlyph (glyphs[i], outline);
        EXPECT_FALSE (outline.isEmpty());
        distinct.insert (glyphs[i]);
    }
    EXPECT_EQ ((int) distinct.size(), shown.length());

    juce::Array<int> space;
    typeface->getGlyphPositions (" ", space, offsets);
    ASSERT_EQ (space.size(), 1);
    EXPECT_GT (space[0], 0);
    EXPECT_GT (offsets[1], offsets[0]);
}

// Every character is as wide as every other, so a changing value does not shift in its window.
TEST (ReadoutFont, isMonospaced)
{
    const auto typeface = readoutTypeface();
    ASSERT_NE (typeface, nullptr);
    const juce::Font font (typeface);
    const auto digitWidth = font.getStringWidthFloat ("0");
    EXPECT_GT (digitWidth, 0.0f);
    for (const auto* text : { "1", "8", ".", "-", " ", "K", "z", "B" })
        EXPECT_FLOAT_EQ (font.getStringWidthFloat (text), digitWidth) << text;
}

// At the editor's 14 pixel readout height the longest values fit the window less its 2 pixel border.
TEST (ReadoutFont, longestReadoutsFitTheirWindow)
{
    const auto typeface = readoutTypeface();
    ASSERT_NE (typeface, nullptr);
    const auto font = juce::Font (typeface).withHeight (14.0f);
    const auto& window = crvd::panel::kCutoffWindow;
    for (const auto* text : { "20.0 KHz", "999.9 Hz", "-80.0 dB", "100", "OFF" })
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        const auto ink = glyphs.getBoundingBox (0, -1, false);
        EXPECT_LE (ink.getWidth(), (float) (window.width - 4)) << text;
        EXPECT_LE (font.getHeight(), (float) (window.height - 4)) << text;
        EXPECT_GT (ink.getHeight(), 8.0f) << text << ": too small to read";
    }
}
} // namespace
