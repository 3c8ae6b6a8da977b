#include "FocusMark.h"

#include <algorithm>

namespace crvd
{
namespace
{
const juce::Colour kLampRed { 0xffff3a5c }; // a lit switch lamp (tools/assets/lamps.py)
constexpr float kStroke = 2.5f;             // design pixels, about the knobs' pointer lines
constexpr float kInset = 3.0f;              // room for the stroke and its shadow inside the bounds
constexpr float kArmLength = 0.2f;          // of the marked square's side
} // namespace

FocusMark::FocusMark()
{
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    setVisible (false);
}

FocusMark::~FocusMark()
{
    for (auto& f : followed)
        f.detach();
}

void FocusMark::focusArrived (juce::Component& control, FocusChangeType cause)
{
    if (cause == focusChangedByTabKey)
        movedByKeyboard = true;
    else if (cause == focusChangedByMouseClick)
        movedByKeyboard = false;
    show (movedByKeyboard ? &control : nullptr);
}

void FocusMark::mouseDown (const juce::MouseEvent&)
{
    // A click on the control that already has focus moves nothing, but the mouse leads now.
    movedByKeyboard = false;
    show (nullptr);
}

void FocusMark::show (juce::Component* control)
{
    marked = control;
    const auto found = std::find_if (followed.begin(), followed.end(),
                                     [control] (const Followed& f) { return f.control == control; });
    if (control == nullptr || found == followed.end())
    {
        setVisible (false);
        return;
    }
    setBounds (control->getBounds().expanded (found->margin + static_cast<int> (kInset)));
    setVisible (true);
}

void FocusMark::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced (kInset);
    const auto arm = std::min (box.getWidth(), box.getHeight()) * kArmLength;

    juce::Path corners;
    for (const auto& [corner, along] : { std::pair { box.getTopLeft(), juce::Point { 1.0f, 1.0f } },
                                         std::pair { box.getTopRight(), juce::Point { -1.0f, 1.0f } },
                                         std::pair { box.getBottomRight(), juce::Point { -1.0f, -1.0f } },
                                         std::pair { box.getBottomLeft(), juce::Point { 1.0f, -1.0f } } })
    {
        corners.startNewSubPath (corner.x + along.x * arm, corner.y);
        corners.lineTo (corner);
        corners.lineTo (corner.x, corner.y + along.y * arm);
    }

    const juce::PathStrokeType stroke (kStroke, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);
    // A shadow below, as the panel's light falls from above, so the red holds on the silver strips.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.strokePath (corners, stroke, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (kLampRed);
    g.strokePath (corners, stroke);
}
} // namespace crvd
