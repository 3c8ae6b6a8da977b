/*
 * Turns arrow keys into steps of a knob's parameter, or of the plain slider when no parameter is
 * set, and Space into a click of a switch.
 */
#include "PanelKnob.h"

#include "TypedValue.h"

namespace crvd
{
PanelKnob::PanelKnob() { setWantsKeyboardFocus (true); }

bool PanelKnob::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Returning false passes the key on to the parent component, so a shortcut with one of these
    // modifiers can still be handled there.
    if (mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    int direction = 0;
    if (key.getKeyCode() == juce::KeyPress::upKey || key.getKeyCode() == juce::KeyPress::rightKey)
        direction = 1;
    else if (key.getKeyCode() == juce::KeyPress::downKey || key.getKeyCode() == juce::KeyPress::leftKey)
        direction = -1;
    if (direction == 0)
        return false;

    // Steps along the knob's travel, so the skewed cutoff moves evenly by ear.
    const double step = direction * (mods.isShiftDown() ? kLargeKeyStep : kKeyStep);
    // From position 0.95 a Shift step up gives 1.05, which is held at 1; the key still counts as
    // used.
    const double position = juce::jlimit (0.0, 1.0, valueToProportionOfLength (getValue()) + step);
    const double target = proportionOfLengthToValue (position);

    if (parameter != nullptr)
        applyAsOneGesture (*parameter, parameter->convertTo0to1 (static_cast<float> (target)));
    else
        setValue (target, juce::sendNotificationSync);
    if (onKeyMove)
        onKeyMove();
    return true;
}

bool PanelSwitch::keyPressed (const juce::KeyPress& key)
{
    // Matches Space without modifiers; triggerClick posts the click, so the toggle state changes
    // after this method has returned.
    if (isEnabled() && key == juce::KeyPress (juce::KeyPress::spaceKey))
    {
        triggerClick();
        return true;
    }
    return juce::ToggleButton::keyPressed (key);
}
} // namespace crvd
