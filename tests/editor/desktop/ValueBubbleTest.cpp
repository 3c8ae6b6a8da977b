/*
 * Moves a simulated pointer over the editor's knobs and checks the value bubble that appears: its
 * text, its place, how long it stays, and typing a value into it. The fixture looks the bubble up
 * again at each call, so the checks read what the editor holds at that moment. Checks that
 * something stays wait a fixed time first, and checks that something happens poll until it does.
 */
#include "DesktopEditor.h"

#include "source/editor/ValueBubble.h"

namespace
{
using testsupport::HostRecord;
namespace panel = crvd::panel;

class ValueBubbleOnThePanel : public testsupport::DesktopEditor
{
protected:
    crvd::ValueBubble& bubble() { return *childrenOfType<crvd::ValueBubble>().at (0); }
    juce::String shownText() { return bubble().getValueLabel().getText(); }
    bool shown() { return bubble().isVisible(); }
    // A canvas point scaled to editor coordinates. The tests need it to lie off the knobs, since
    // they expect the bubble to go once the pointer rests here.
    static juce::Point<float> emptyPanel() { return { 460.0f * kScale, 250.0f * kScale }; }

    // The bubble's bounds in the editor's coordinates.
    juce::Rectangle<float> bubbleOnScreen()
    {
        // getBounds() leaves out the component's own transform, so it is applied here; without it
        // the result could not be compared with knob rectangles scaled by kScale.
        return bubble().getBounds().toFloat().transformedBy (bubble().getTransform());
    }
};

TEST_F (ValueBubbleOnThePanel, RestingOnAKnobShowsItsValueInTheParametersText)
{
    EXPECT_FALSE (shown());
    // These two pick the texts for the KHz form and for OFF; the other three rows expect the
    // values the parameters start with.
    harness.set ("cutoff", 1200.0f);
    harness.set ("envelopeAmount", 0.0f);

    struct Case
    {
        panel::Bounds knob;
        const char* text;
    };
    for (const auto& c : { Case { panel::kOutputKnob, "0.0 dB" }, Case { panel::kCutoffKnob, "1.2 KHz" },
                           Case { panel::kResonanceKnob, "3.2" }, Case { panel::kEnvelopeKnob, "OFF" },
                           Case { panel::kThresholdKnob, "-35.0 dB" } })
    {
        moveTo (centreOf (c.knob));
        settle (200); // longer than the bubble's check for the pointer having left
        ASSERT_TRUE (shown()) << c.text;
        EXPECT_EQ (shownText(), c.text);
        // Beside its knob, clear of it, and inside the panel.
        const auto knob = juce::Rectangle<float> ((float) c.knob.x, (float) c.knob.y, (float) c.knob.width,
                                                  (float) c.knob.height)
                          * kScale;
        EXPECT_FALSE (bubbleOnScreen().intersects (knob)) << c.text;
        // With the centres in line to within a pixel and no overlap, the bubble can only sit above
        // or below its knob.
        EXPECT_LT (std::abs (bubbleOnScreen().getCentreX() - knob.getCentreX()), 1.0f) << c.text;
        EXPECT_TRUE (editor->getLocalBounds().toFloat().contains (bubbleOnScreen())) << c.text;
    }

    moveTo (emptyPanel());
    EXPECT_TRUE (waitFor ([&] { return ! shown(); })) << "the bubble goes once the pointer leaves the knob";
}

TEST_F (ValueBubbleOnThePanel, DraggingAKnobShowsTheValueAsItChanges)
{
    const auto knob = centreOf (panel::kOutputKnob);
    drag (knob, knob + juce::Point<float> (0.0f, -60.0f));
    // Shows that the drag really moved the value, so the text comparison below is not made on the
    // starting 0.0 dB.
    EXPECT_GT (harness.get ("outputLevel"), 0.5f);
    ASSERT_TRUE (shown());
    EXPECT_EQ (shownText(), harness.parameter ("outputLevel").getCurrentValueAsText());

    // Held while the drag goes on outside the knob.
    moveTo (knob);
    press (knob);
    // The left button modifier makes this move part of the drag; without it the pointer would
    // simply have left the knob.
    pointer (emptyPanel(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    settle (300);
    EXPECT_TRUE (shown());
    release (emptyPanel());
    EXPECT_TRUE (waitFor ([&] { return ! shown(); }));
}

TEST_F (ValueBubbleOnThePanel, DoubleClickOnTheOutputBubbleTypesAValue)
{
    moveTo (centreOf (panel::kOutputKnob));
    ASSERT_TRUE (shown());
    const auto onBubble = bubbleOnScreen().getCentre();
    moveTo (onBubble);
    settle (300);
    ASSERT_TRUE (shown()) << "the bubble stays while the pointer is on it";

    // Drops what the host recorded so far, so the comparison below covers the typed edit alone.
    host.events.clear();
    doubleClick (onBubble);
    auto& label = bubble().getValueLabel();
    // The return key goes to whatever has keyboard focus, so the test waits for the text editor to
    // exist and to hold it. The null check must come first, as there is no editor until the label
    // opens one.
    ASSERT_TRUE (waitFor (
        [&]
        { return label.getCurrentTextEditor() != nullptr && label.getCurrentTextEditor()->hasKeyboardFocus (false); }));
    label.getCurrentTextEditor()->setText ("-6", true);
    settle();
    key (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (waitFor ([&] { return ! label.isBeingEdited(); }));

    EXPECT_NEAR (harness.get ("outputLevel"), -6.0f, 1.0e-4f);
    // One typed value must reach the host as exactly one gesture.
    EXPECT_EQ (host.events, HostRecord::oneGesture (indexOf ("outputLevel")));
    EXPECT_EQ (shownText(), "-6.0 dB");
}
} // namespace
