/*
 * Draws and measures JUCE's standard controls in the framework's flat style. The constructor fills
 * the colour table; the combo box and text editor drawing reads it back through the component,
 * while buttons and popup backgrounds also use the palette directly. Fonts come from the two
 * embedded faces, with sizes fixed or derived from the control's height. The methods keep no state
 * between calls, so what is drawn follows from the arguments, the component and the colours.
 */
#include "KeelLookAndFeel.h"

#include "Fonts.h"
#include "Palette.h"

#include <cmath>

namespace qlk::ui
{
namespace
{
constexpr int kMinimumPopupMenuItemHeight = 34;
}

// The base constructor has already applied LookAndFeel_V4's own colours, so these calls replace
// them. A colour set on a component itself still wins wherever drawing asks that component with
// findColour.
KeelLookAndFeel::KeelLookAndFeel()
{
    using namespace juce;

    setColour (PopupMenu::backgroundColourId, palette::surface);
    setColour (PopupMenu::textColourId, palette::text);
    setColour (PopupMenu::headerTextColourId, palette::accent);
    setColour (PopupMenu::highlightedBackgroundColourId, palette::accent);
    setColour (PopupMenu::highlightedTextColourId, Colours::white);

    setColour (ComboBox::backgroundColourId, palette::surface);
    setColour (ComboBox::textColourId, palette::text);
    setColour (ComboBox::outlineColourId, palette::muted.withAlpha (0.5f));
    setColour (ComboBox::arrowColourId, palette::accent);
    setColour (ComboBox::buttonColourId, palette::surface);
    setColour (ComboBox::focusedOutlineColourId, palette::accent);

    setColour (TextButton::buttonColourId, palette::surface);
    setColour (TextButton::buttonOnColourId, palette::accent);
    setColour (TextButton::textColourOffId, palette::text);
    setColour (TextButton::textColourOnId, Colours::white);

    setColour (TextEditor::backgroundColourId, palette::surface);
    setColour (TextEditor::textColourId, palette::text);
    setColour (TextEditor::outlineColourId, palette::muted.withAlpha (0.5f));
    setColour (TextEditor::focusedOutlineColourId, palette::accent);
    setColour (TextEditor::highlightColourId, palette::accent.withAlpha (0.35f));
    setColour (TextEditor::highlightedTextColourId, Colours::white);
    setColour (CaretComponent::caretColourId, palette::accent);

    setColour (Label::textColourId, palette::text);

    setColour (AlertWindow::backgroundColourId, palette::windowFill);
    setColour (AlertWindow::textColourId, palette::text);
    setColour (AlertWindow::outlineColourId, palette::muted.withAlpha (0.6f));

    setColour (ScrollBar::thumbColourId, palette::surface.brighter (0.3f));
    setColour (ResizableWindow::backgroundColourId, palette::windowFill);
    setColour (DocumentWindow::textColourId, palette::text);

    setColour (ListBox::backgroundColourId, palette::surface);
    setColour (ListBox::textColourId, palette::text);

    setColour (ToggleButton::textColourId, palette::text);
    setColour (ToggleButton::tickColourId, palette::accent);
    setColour (ToggleButton::tickDisabledColourId, palette::muted);

    setColour (GroupComponent::textColourId, palette::text);
    setColour (GroupComponent::outlineColourId, palette::muted.withAlpha (0.4f));
}

KeelLookAndFeel::~KeelLookAndFeel() = default;

void KeelLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                            const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                                            bool shouldDrawButtonAsDown)
{
    // A transparent button colour would leave the hit area invisible; treat it as the default.
    const auto base = backgroundColour.getAlpha() != 0 ? backgroundColour : palette::surface;
    // The default grey switches to the accent when pressed, whereas a button with its own colour
    // only brightens and so keeps its hue. The test compares colour values, so a button explicitly
    // set to the surface colour counts as default.
    const auto pressedColour = base == palette::surface ? palette::accent : base.brighter (0.2f);

    auto fill = base;

    // Pressed and toggled-on share one fill and are tested before hover, so a button that is on
    // does not change under the mouse.
    if (shouldDrawButtonAsDown || button.getToggleState())
        fill = pressedColour;
    else if (shouldDrawButtonAsHighlighted)
        fill = base.brighter (0.15f);

    const auto enabled = button.isEnabled();

    // Applied after the state is chosen, so a disabled button that is on still differs from one
    // that is off. A default button that is off is already the surface grey and practically keeps
    // its fill; the fainter outline below is what marks it as disabled.
    if (! enabled)
        fill = fill.interpolatedWith (palette::surface, 0.6f).withMultipliedSaturation (0.4f);

    g.setColour (fill);
    g.fillRect (button.getLocalBounds());

    g.setColour (palette::muted.withAlpha (enabled ? 0.5f : 0.25f));
    g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
}

juce::Font KeelLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Half the button height, held between 12 and 18: a height of 30 gives 15, 20 gives 12 and 50
    // gives 18.
    return getRegularFont (juce::jlimit (12.0f, 18.0f, (float) buttonHeight * 0.5f));
}

void KeelLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor)
{
    if (! textEditor.isEnabled())
        return;

    // Passing true also counts focus held by a child of the editor.
    g.setColour (textEditor.findColour (textEditor.hasKeyboardFocus (true) ? juce::TextEditor::focusedOutlineColourId
                                                                           : juce::TextEditor::outlineColourId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);
}

juce::Font KeelLookAndFeel::getAlertWindowTitleFont() { return getBoldFont (18.0f); }

juce::Font KeelLookAndFeel::getAlertWindowMessageFont() { return getRegularFont (15.0f); }

juce::Font KeelLookAndFeel::getAlertWindowFont() { return getRegularFont (14.0f); }

void KeelLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                          const juce::PopupMenu::Options&)
{
    constexpr float cornerSize = 5.0f;

    g.setColour (palette::surface);
    g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), cornerSize);

    g.setColour (palette::muted.withAlpha (0.4f));
    // A stroke is centred on its path, so the rectangle is inset by half a pixel to keep the line
    // inside the menu: at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    // The jmax keeps the size from going negative when a dimension is 0.
    g.drawRoundedRectangle (
        juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0)),
        cornerSize, 1.0f);
}

juce::Font KeelLookAndFeel::getPopupMenuFont() { return getRegularFont (15.0f); }

void KeelLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                 int& idealWidth, int& idealHeight)
{
    // Separators return before the minimum height is applied, so they stay thin: a standard height
    // of 30 gives 3.
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 10 : 10;
        return;
    }

    auto font = getPopupMenuFont();

    // Without a standard height the font sets the row: 15 * 1.3 is about 20, which the minimum at
    // the end raises to 34.
    if (standardMenuItemHeight < 1)
    {
        idealHeight = juce::roundToInt (font.getHeight() * 1.3f);
    }
    else
    {
        // The text shrinks until it fits the standard height with the same 1.3 ratio: for a height
        // of 13 the font drops from 15 to 10.
        if (font.getHeight() > (float) standardMenuItemHeight / 1.3f)
            font.setHeight ((float) standardMenuItemHeight / 1.3f);

        idealHeight = standardMenuItemHeight;
    }

    // The side padding uses the height before the minimum is applied: a standard height of 20 adds
    // 40 to the text width, although the row ends up 34 high. Moving this line below the jmax
    // would widen short items.
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * idealHeight;

    // Unlike LookAndFeel_V4, items never get shorter than a comfortable click target.
    idealHeight = juce::jmax (idealHeight, kMinimumPopupMenuItemHeight);
}

void KeelLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                    juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (0, 0, width, height);

    const auto focused = box.hasKeyboardFocus (true);
    g.setColour (box.findColour (focused ? juce::ComboBox::focusedOutlineColourId : juce::ComboBox::outlineColourId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), focused ? 2.0f : 1.0f);

    // The arrow scales with the box up to 10 pixels and ends 6 pixels from the right edge. In a
    // box of 100 x 24 it is 8.4 wide and runs from x = 85.6 to 94, with its tip at about y = 14.9.
    const auto arrowSize = juce::jmin ((float) height * 0.35f, 10.0f);
    const auto arrowLeft = (float) width - arrowSize - 6.0f;
    const auto centreY = (float) height * 0.5f;

    juce::Path arrow;
    arrow.startNewSubPath (arrowLeft, centreY - 0.25f * arrowSize);
    arrow.lineTo (arrowLeft + 0.5f * arrowSize, centreY + 0.35f * arrowSize);
    arrow.lineTo (arrowLeft + arrowSize, centreY - 0.25f * arrowSize);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

juce::Font KeelLookAndFeel::getComboBoxFont (juce::ComboBox&) { return getRegularFont (14.0f); }

void KeelLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The 24 pixels are 8 on the left and 16 on the right, which is the arrow's largest size plus
    // its margin. At width 100 the label ends at 84, just where a 10-pixel arrow begins.
    label.setBounds (8, 0, juce::jmax (0, box.getWidth() - 24), box.getHeight());
    label.setFont (getComboBoxFont (box));
}

juce::Font KeelLookAndFeel::getLabelFont (juce::Label& label)
{
    // Only the height is carried over to the replacement; a style such as bold set on the default
    // font is not.
    const auto font = label.getFont();

    // Only the untouched default font is replaced, so a component that picked its own face keeps it.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        return getRegularFont (font.getHeight());

    return font;
}
} // namespace qlk::ui
