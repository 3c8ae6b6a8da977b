/*
 * Makes a label editable by double-click and sends accepted text to a parameter. The setup styles
 * the label once, while its two callbacks act on each edit: one styles the text editor as it
 * opens, the other parses and applies the text. The parameter is asked for only when an edit is
 * committed, so the label may serve different parameters over time.
 */
#include "ValueEntry.h"

#include "TypedValue.h"

namespace crvd
{
void makeValueEntry (juce::Label& label, std::function<juce::RangedAudioParameter*()> parameterToUse,
                     std::function<void()> showCurrentValue)
{
    // In order: no edit on a single click, edit on a double-click, and losing focus discards the
    // text.
    label.setEditable (false, true, true);
    // Tab moves between the controls only; a readout takes focus while it is being typed into.
    label.setWantsKeyboardFocus (false);
    label.setInterceptsMouseClicks (true, false);
    label.setMouseCursor (juce::MouseCursor::IBeamCursor);
    label.setColour (juce::Label::textWhenEditingColourId, entryColours::ink);
    label.setColour (juce::Label::backgroundWhenEditingColourId, entryColours::cream);
    label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);

    // The label creates a new editor for each edit, so these settings have to be made every time.
    label.onEditorShow = [&label]
    {
        if (auto* editor = label.getCurrentTextEditor())
        {
            editor->setJustification (label.getJustificationType());
            editor->setColour (juce::TextEditor::highlightColourId, entryColours::selection);
            editor->setColour (juce::TextEditor::highlightedTextColourId, entryColours::ink);
            editor->setColour (juce::CaretComponent::caretColourId, entryColours::ink);
            editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
            editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
            editor->setBorder (juce::BorderSize<int> (0));
            // Centres the line vertically: a label 18 high with a font 14 high gets an indent of
            // 2, and a taller font gets 0.
            editor->setIndents (
                0, juce::jmax (0, (label.getHeight() - juce::roundToInt (label.getFont().getHeight())) / 2));
            editor->selectAll();
        }
    };

    // Runs only when Return (not Escape, not focus loss) ends the edit with a changed text.
    label.onTextChange = [&label, parameterToUse, showCurrentValue]
    {
        if (auto* parameter = parameterToUse())
            if (const auto value = parseTypedValue (*parameter, label.getText()))
                applyAsOneGesture (*parameter, *value);
        // Runs in every case, so rejected text or a null parameter also ends with the current
        // value shown.
        showCurrentValue();
    };
}
} // namespace crvd
