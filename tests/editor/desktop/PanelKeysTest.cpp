#include "DesktopEditor.h"

#include "source/editor/PanelKnob.h"
#include "source/editor/ValueBubble.h"

namespace
{
using testsupport::HostRecord;

using PanelKeys = testsupport::DesktopEditor;

TEST_F (PanelKeys, ArrowKeysMoveTheFocusedKnobBySmallAndShiftedLargeSteps)
{
    auto& cutoff = *childrenOfType<crvd::PanelKnob>()[0];
    auto& threshold = *childrenOfType<crvd::PanelKnob>()[3];
    ASSERT_TRUE (focus (threshold));

    // Threshold runs linearly over 70 dB: a step is 0.7 dB, a Shift step 7 dB.
    struct Case
    {
        int keyCode;
        bool shift;
        float expected;
    };
    for (const auto& c :
         { Case { juce::KeyPress::upKey, false, -34.3f }, Case { juce::KeyPress::rightKey, false, -33.6f },
           Case { juce::KeyPress::downKey, true, -40.6f }, Case { juce::KeyPress::leftKey, false, -41.3f } })
    {
        host.events.clear();
        const auto mods = c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        EXPECT_TRUE (key (juce::KeyPress (c.keyCode, mods, 0)));
        EXPECT_NEAR (harness.get ("threshold"), c.expected, 0.051f);
        EXPECT_EQ (host.events, HostRecord::oneGesture (indexOf ("threshold")));
    }

    // The skewed cutoff moves along its travel, so a step is the same size by ear anywhere.
    ASSERT_TRUE (focus (cutoff));
    const double before = cutoff.valueToProportionOfLength (cutoff.getValue());
    key (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_NEAR (cutoff.valueToProportionOfLength (cutoff.getValue()) - before, 0.01, 0.001);

    // At the end of the travel the key changes nothing.
    harness.set ("threshold", -10.0f);
    ASSERT_TRUE (focus (threshold));
    key (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_FLOAT_EQ (harness.get ("threshold"), -10.0f);
}

TEST_F (PanelKeys, AKeyMoveShowsTheKnobsValueUntilFocusMovesOn)
{
    auto& threshold = *childrenOfType<crvd::PanelKnob>()[3];
    auto& bubble = *childrenOfType<crvd::ValueBubble>().at (0);
    moveTo ({ 460.0f * kScale, 250.0f * kScale }); // the pointer on no knob
    ASSERT_TRUE (focus (threshold));
    EXPECT_FALSE (bubble.isVisible());

    key (juce::KeyPress (juce::KeyPress::upKey));
    settle (300); // longer than the bubble's check for what holds it
    ASSERT_TRUE (bubble.isVisible());
    EXPECT_EQ (bubble.getShownKnob(), &threshold);
    EXPECT_EQ (bubble.getValueLabel().getText(), "-34.3 dB");

    key (juce::KeyPress (juce::KeyPress::tabKey));
    EXPECT_TRUE (waitFor ([&] { return ! bubble.isVisible(); }));
}

TEST_F (PanelKeys, SpaceTogglesTheFocusedSwitch)
{
    auto switches = childrenOfType<crvd::PanelSwitch>();
    ASSERT_TRUE (focus (*switches[0]));
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (waitFor ([&] { return harness.get ("bypass") > 0.5f; }));
    ASSERT_TRUE (focus (*switches[1]));
    key (juce::KeyPress (juce::KeyPress::spaceKey));
    EXPECT_TRUE (waitFor ([&] { return harness.get ("bit12") < 0.5f; }));
}

TEST_F (PanelKeys, TabMovesBetweenTheControlsInPanelOrderAndShiftTabBack)
{
    const auto order = controlsInPanelOrder();
    ASSERT_TRUE (focus (*order.front()));
    for (size_t i = 1; i < order.size(); ++i)
    {
        key (juce::KeyPress (juce::KeyPress::tabKey));
        EXPECT_TRUE (order[i]->hasKeyboardFocus (false)) << "tab " << i;
    }
    for (size_t i = order.size() - 1; i-- > 0;)
    {
        key (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 0));
        EXPECT_TRUE (order[i]->hasKeyboardFocus (false)) << "shift-tab back to " << i;
    }
}

TEST_F (PanelKeys, EveryControlHasAnAccessibleTitleAndValueText)
{
    harness.set ("bit12", 1.0f);
    struct Case
    {
        const char* title;
        const char* value;
    };
    const Case cases[] = {
        { "Output Level", "0.0 dB" }, { "Cutoff", "500.0 Hz" }, { "Resonance", "3.2" }, { "Attack", "100" },
        { "Threshold", "-35.0 dB" },  { "Bypass", "Off" },      { "Mono Sum", "Off" },  { "12bit", "On" },
    };
    const auto order = controlsInPanelOrder();
    for (size_t i = 0; i < order.size(); ++i)
    {
        auto* handler = order[i]->getAccessibilityHandler();
        ASSERT_NE (handler, nullptr) << cases[i].title;
        EXPECT_EQ (handler->getTitle(), cases[i].title);
        ASSERT_NE (handler->getValueInterface(), nullptr) << cases[i].title;
        EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), cases[i].value) << cases[i].title;
    }

    // The announced value follows the parameter.
    harness.set ("cutoff", 1200.0f);
    harness.set ("bypass", 1.0f);
    EXPECT_EQ (order[1]->getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(), "1.2 KHz");
    EXPECT_EQ (order[5]->getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(), "On");

    // A screen reader's focus moves keyboard focus to the control it names.
    order[2]->getAccessibilityHandler()->grabFocus();
    EXPECT_TRUE (waitFor ([&] { return order[2]->hasKeyboardFocus (false); }));
}

// A knob dragged with Ctrl held moves by far less than the same drag without it, for fine
// adjustment (JUCE's drag by the pointer's speed, which Ctrl swaps in): the guide and README say so.
TEST_F (PanelKeys, ACtrlDragMovesAKnobByFarLessThanThePlainDrag)
{
    const auto knob = centreOf (crvd::panel::kThresholdKnob);
    const auto travelled = [&] (int keys)
    {
        harness.set ("threshold", -45.0f);
        settle();
        drag (knob, knob + juce::Point<float> (0.0f, -40.0f), keys);
        return harness.get ("threshold") + 45.0f;
    };
    const float plain = travelled (0);
    const float fine = travelled (juce::ModifierKeys::ctrlModifier);
    EXPECT_GT (plain, 5.0f) << "a plain 40-pixel drag up";
    EXPECT_GT (fine, 0.0f) << "the Ctrl drag moved the knob";
    EXPECT_LT (fine, plain / 10.0f) << "plain " << plain << " dB, with Ctrl " << fine << " dB";
}
} // namespace
