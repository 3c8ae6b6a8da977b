/*
 * Shows one shared value tag beside whichever followed knob was last hovered, dragged or moved by
 * a key. Each of these events leads to showFor, which places the tag and starts a timer. The timer
 * then polls isHeld and hides the tag once nothing holds it. shownKnob ties the parts together: it
 * picks the text to show and the parameter that a typed value goes to.
 */
#include "ValueBubble.h"

#include "ValueEntry.h"

#include <algorithm>

namespace crvd
{
namespace
{
constexpr int kGap = 3;
constexpr int kHidePollMs = 150;
} // namespace

ValueBubble::ValueBubble()
{
    setInterceptsMouseClicks (true, true);
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setBorderSize (juce::BorderSize<int> (0, 2, 0, 2));
    valueLabel.setColour (juce::Label::textColourId, entryColours::ink);
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    valueLabel.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    // Both callbacks look up shownKnob when they run, so this one label serves every knob.
    makeValueEntry (
        valueLabel, [this] { return shownKnob != nullptr ? shownKnob->getParameter() : nullptr; },
        [this] { showValue(); });
    addAndMakeVisible (valueLabel);
    setVisible (false);
}

ValueBubble::~ValueBubble()
{
    for (auto* knob : knobs)
    {
        knob->removeMouseListener (this);
        knob->removeListener (this);
    }
}

void ValueBubble::setFont (const juce::Font& font) { valueLabel.setFont (font); }

void ValueBubble::follow (PanelKnob& knob)
{
    knobs.push_back (&knob);
    knob.addMouseListener (this, false);
    knob.addListener (this);
    knob.onKeyMove = [this, &knob]
    {
        showFor (knob);
        // Must follow showFor, which clears the flag.
        shownForKeys = true;
    };
}

void ValueBubble::showFor (PanelKnob& knob)
{
    // Discards an unfinished edit before shownKnob changes, so text typed for one knob cannot be
    // applied to the next.
    if (shownKnob != &knob && valueLabel.isBeingEdited())
        valueLabel.hideEditor (true);

    shownKnob = &knob;
    shownForKeys = false;
    const auto k = knob.getBounds();
    // The tag needs 23 pixels above the knob. A knob at y 150 gets it at 127; one at y 19 and 36
    // high gets it below, at 58.
    const bool roomAbove = k.getY() >= kHeight + kGap;
    setBounds (k.getCentreX() - kWidth / 2, roomAbove ? k.getY() - kGap - kHeight : k.getBottom() + kGap, kWidth,
               kHeight);
    showValue();
    setVisible (true);
    toFront (false);
    startTimer (kHidePollMs);
}

void ValueBubble::hide()
{
    stopTimer();
    if (valueLabel.isBeingEdited())
        valueLabel.hideEditor (true);
    setVisible (false);
    shownKnob = nullptr;
}

void ValueBubble::showValue()
{
    if (shownKnob != nullptr)
        valueLabel.setText (shownKnob->getTextFromValue (shownKnob->getValue()), juce::dontSendNotification);
}

bool ValueBubble::isHeld() const
{
    // The flag matters here: after a hover or drag, keyboard focus alone does not keep the tag up.
    return shownKnob != nullptr
           && (shownKnob->isMouseOverOrDragging() || isMouseOverOrDragging (true) || valueLabel.isBeingEdited()
               || (shownForKeys && shownKnob->hasKeyboardFocus (false)));
}

void ValueBubble::timerCallback()
{
    // Polling leaves the pointer a moment to cross the gap between knob and tag.
    if (! isHeld())
        hide();
}

void ValueBubble::mouseEnter (const juce::MouseEvent& e)
{
    // Events from the followed knobs arrive here too.
    const auto found = std::find (knobs.begin(), knobs.end(), e.eventComponent);
    // The tag's own enter events match no knob and change nothing.
    if (found != knobs.end())
        showFor (**found);
}

void ValueBubble::sliderDragStarted (juce::Slider* slider)
{
    const auto found = std::find (knobs.begin(), knobs.end(), slider);
    if (found != knobs.end())
        showFor (**found);
}

void ValueBubble::sliderValueChanged (juce::Slider* slider)
{
    // Skipped during an edit, because setText closes the label's editor and would drop what is
    // being typed.
    if (slider == shownKnob && ! valueLabel.isBeingEdited())
        showValue();
}

void ValueBubble::paint (juce::Graphics& g)
{
    // The half-pixel inset keeps the one-pixel outline inside the bounds.
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRoundedRectangle (area.translated (0.0f, 1.0f), 4.0f);
    g.setColour (entryColours::cream);
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (entryColours::ink.withAlpha (0.6f));
    g.drawRoundedRectangle (area, 4.0f, 1.0f);
}

void ValueBubble::resized() { valueLabel.setBounds (getLocalBounds().reduced (2, 1)); }
} // namespace crvd
