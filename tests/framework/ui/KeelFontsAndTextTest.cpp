/*
 * Checks which fonts the look and feel hands out for alerts, combo boxes and labels, and how it
 * outlines text editors. Embedded faces are compared by typeface pointer, which works because each
 * is one shared object. The editor tests paint the outline alone on an empty image, so untouched
 * pixels keep zero alpha and can be told from painted ones.
 */
#include "support/PixelProbe.h"

#include "framework/ui/Fonts.h"
#include "framework/ui/KeelLookAndFeel.h"
#include "framework/ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace qlk::ui;

TEST (KeelFonts, AlertAndComboFontsUseTheFrameworkFaces)
{
    KeelLookAndFeel lookAndFeel;
    juce::ComboBox box;
    const auto regular = getRegularFont (12.0f).getTypefacePtr();
    const auto bold = getBoldFont (12.0f).getTypefacePtr();

    const struct
    {
        const char* name;
        juce::Font font;
        juce::Typeface::Ptr typeface;
        float height;
    } cases[] = {
        { "alert title", lookAndFeel.getAlertWindowTitleFont(), bold, 18.0f },
        { "alert message", lookAndFeel.getAlertWindowMessageFont(), regular, 15.0f },
        { "alert", lookAndFeel.getAlertWindowFont(), regular, 14.0f },
        { "combo box", lookAndFeel.getComboBoxFont (box), regular, 14.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.font.getTypefacePtr(), c.typeface) << c.name;
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.name;
    }
}

TEST (KeelLabelFont, DefaultFontBecomesTheRegularFaceAtTheSameHeight)
{
    KeelLookAndFeel lookAndFeel;
    juce::Label untouched; // JUCE's label default: sans-serif at 15
    juce::Label resized;
    // A font built from a height alone still names the default sans-serif, so this label differs
    // from the untouched one only in height.
    resized.setFont (juce::Font (21.0f));

    // Labels cannot be copied, so the list holds pointers to them.
    for (auto [label, height] : { std::pair (&untouched, 15.0f), std::pair (&resized, 21.0f) })
    {
        const auto font = lookAndFeel.getLabelFont (*label);
        EXPECT_EQ (font.getTypefacePtr(), getRegularFont (10.0f).getTypefacePtr());
        EXPECT_FLOAT_EQ (font.getHeight(), height);
    }
}

TEST (KeelLabelFont, ExplicitlyChosenTypefaceIsKept)
{
    KeelLookAndFeel lookAndFeel;

    // The font is chosen in three ways: by typeface object, by name and as the default serif. None
    // of them is the default sans-serif, so none may be replaced.
    juce::Label fromTypeface;
    fromTypeface.setFont (getBoldFont (17.0f));
    const auto keptTypeface = lookAndFeel.getLabelFont (fromTypeface);
    EXPECT_EQ (keptTypeface.getTypefacePtr(), getBoldFont (17.0f).getTypefacePtr());
    EXPECT_FLOAT_EQ (keptTypeface.getHeight(), 17.0f);

    juce::Label byName;
    byName.setFont (juce::Font ("Graph 35+ pix", 14.0f, juce::Font::plain));
    const auto keptName = lookAndFeel.getLabelFont (byName);
    // Comparing the stored name, not a typeface pointer, keeps this check from depending on
    // whether such a font is installed.
    EXPECT_EQ (keptName.getTypefaceName(), "Graph 35+ pix");
    EXPECT_FLOAT_EQ (keptName.getHeight(), 14.0f);

    juce::Label serif;
    serif.setFont (juce::Font (juce::Font::getDefaultSerifFontName(), 16.0f, juce::Font::plain));
    EXPECT_EQ (lookAndFeel.getLabelFont (serif).getTypefaceName(), juce::Font::getDefaultSerifFontName());
}

// The outline the look and feel draws around an 80 x 24 editor.
juce::Image outlineOf (juce::TextEditor& editor, KeelLookAndFeel& lookAndFeel)
{
    // The size is fixed here, so callers give their editor the same 80 x 24.
    return testsupport::paintImage (80, 24,
                                    [&] (juce::Graphics& g) { lookAndFeel.drawTextEditorOutline (g, 80, 24, editor); });
}

// A disabled parent counts as disabling the editor too.
TEST (KeelTextEditorOutline, DisabledEditorOrParentDrawsNothing)
{
    for (const bool disableParent : { false, true })
    {
        SCOPED_TRACE (disableParent ? "parent disabled" : "editor disabled");
        // Everything is created anew in each pass, so the disabled state of one pass cannot carry
        // over into the next.
        KeelLookAndFeel lookAndFeel;
        juce::Component parent;
        juce::TextEditor editor;
        parent.addChildComponent (editor);
        editor.setSize (80, 24);
        (disableParent ? static_cast<juce::Component&> (parent) : editor).setEnabled (false);

        EXPECT_TRUE (testsupport::isBlank (outlineOf (editor, lookAndFeel)));
    }
}

TEST (KeelTextEditorOutline, UnfocusedEditorDrawsItsOutlineColourOnePixelWide)
{
    KeelLookAndFeel lookAndFeel;
    juce::TextEditor editor;
    editor.setLookAndFeel (&lookAndFeel);
    editor.setSize (80, 24);

    // This image uses the colour the editor finds through its look and feel; the second one below
    // uses a colour set on the editor itself.
    const auto defaultImage = outlineOf (editor, lookAndFeel);
    // Reading back a translucent pixel un-premultiplies it, which may lose a unit.
    EXPECT_TRUE (testsupport::coloursMatch (defaultImage.getPixelAt (0, 12), juce::Colour (0x80888888), 1));
    EXPECT_TRUE (testsupport::coloursMatch (defaultImage.getPixelAt (79, 23), juce::Colour (0x80888888), 1));

    // An opaque colour is unchanged by premultiplication, so the ring can be compared for exact
    // equality.
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xffff0000));
    const auto image = outlineOf (editor, lookAndFeel);

    for (auto p : { juce::Point<int> (0, 12), { 40, 0 }, { 79, 12 }, { 40, 23 }, { 0, 0 } })
        EXPECT_EQ (image.getPixelAt (p.x, p.y), juce::Colour (0xffff0000)) << p.toString();
    // The pixels next to the left and top edges are already empty, which limits the outline to one
    // pixel, and the empty centre shows that no background is filled in.
    EXPECT_EQ (image.getPixelAt (1, 12).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (40, 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (40, 12).getAlpha(), 0);

    // Lets go of the look and feel while it still exists; being declared first, it is destroyed
    // after the editor.
    editor.setLookAndFeel (nullptr);
}
} // namespace
