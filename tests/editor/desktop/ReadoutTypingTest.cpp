/*
 * Double-clicks a readout's window to put its label into editing, replaces the text, then ends the
 * edit by Return, Escape or a click elsewhere. Each round compares the parameter and the label's
 * text with what that ending should leave, and the recorded host events show whether a gesture was
 * sent. The last test double-clicks a knob instead, which must reset the parameter without opening
 * its readout.
 */
#include "DesktopEditor.h"

namespace
{
using testsupport::HostRecord;
namespace panel = crvd::panel;

// Typing a value into a cream readout: a double-click opens it, Return applies the text,
// Escape or a click elsewhere discards it.
class ReadoutTyping : public testsupport::DesktopEditor
{
protected:
    // Readouts in panel order: cutoff, resonance, envelope, threshold.
    juce::Label& readout (size_t i) { return *childrenOfType<juce::Label>().at (i); }

    // Double-clicks the readout and waits until its text editor has keyboard focus.
    juce::TextEditor* open (panel::Bounds window, juce::Label& label)
    {
        doubleClick (centreOf (window));
        // Keys sent to the peer go to the focused component, so a Return or Escape sent before the
        // text editor has focus would miss it. Gives null if that takes over two seconds.
        if (! waitFor (
                [&] {
                    return label.getCurrentTextEditor() != nullptr
                           && label.getCurrentTextEditor()->hasKeyboardFocus (false);
                }))
            return nullptr;
        return label.getCurrentTextEditor();
    }

    // Replaces the whole text in one call, not key by key, so the old text needs no deleting.
    void type (juce::TextEditor& textEditor, const juce::String& text)
    {
        textEditor.setText (text, true);
        settle();
    }
};

TEST_F (ReadoutTyping, ReturnAppliesTheTypedValueAsOneGesture)
{
    struct Case
    {
        panel::Bounds window;
        size_t readout;
        const char* id;
        const char* typed;
        float value;
        const char* shown;
    };
    // Resonance is typed and shown at a hundred times its stored value: "12" is stored as 0.12 and
    // reads "12.0". Later rows start from what earlier ones left, so threshold goes from -24 to
    // -80.
    const Case cases[] = {
        { panel::kCutoffWindow, 0, "cutoff", "1.2 kHz", 1200.0f, "1.2 KHz" },
        { panel::kResonanceWindow, 1, "resonance", "12", 0.12f, "12.0" },
        { panel::kEnvelopeWindow, 2, "envelopeAmount", "off", 0.0f, "OFF" },
        { panel::kThresholdWindow, 3, "threshold", "-24", -24.0f, "-24.0 dB" },
        // Beyond the range: the nearest end.
        { panel::kCutoffWindow, 0, "cutoff", "99k", 20000.0f, "20.0 KHz" },
        { panel::kThresholdWindow, 3, "threshold", "-90 dB", -80.0f, "-80.0 dB" },
    };
    for (const auto& c : cases)
    {
        host.events.clear();
        auto& label = readout (c.readout);
        auto* textEditor = open (c.window, label);
        ASSERT_NE (textEditor, nullptr) << c.id;
        EXPECT_EQ (textEditor->getHighlightedText(), label.getText())
            << "the old text is selected, ready to be typed over";
        type (*textEditor, c.typed);
        key (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (waitFor ([&] { return ! label.isBeingEdited(); })) << c.id;
        // Floats near 1200 and 20000 lie further apart than this tolerance, so the cutoff rows
        // must match exactly.
        EXPECT_NEAR (harness.get (c.id), c.value, 1.0e-4f) << c.id;
        EXPECT_EQ (label.getText(), c.shown);
        EXPECT_EQ (host.events, HostRecord::oneGesture (indexOf (c.id))) << c.id;
    }
}

TEST_F (ReadoutTyping, EscapeClickingElsewhereAndTextThatIsNoValueChangeNothing)
{
    auto& label = readout (3);
    const auto discard = [&] (const char* how)
    {
        if (std::string (how) == "escape")
            key (juce::KeyPress (juce::KeyPress::escapeKey));
        else if (std::string (how) == "click elsewhere")
            click (onScreen ({ 460.0f, 250.0f }));
        else
            key (juce::KeyPress (juce::KeyPress::returnKey));
    };
    for (const auto* how : { "escape", "click elsewhere", "return on text that is no value" })
    {
        auto* textEditor = open (panel::kThresholdWindow, label);
        ASSERT_NE (textEditor, nullptr) << how;
        // "-20 dB" is a valid value other than -35, so an edit applied by mistake would show.
        type (*textEditor, std::string (how) == "return on text that is no value" ? "loud" : "-20 dB");
        discard (how);
        ASSERT_TRUE (waitFor ([&] { return ! label.isBeingEdited(); })) << how;
        EXPECT_FLOAT_EQ (harness.get ("threshold"), -35.0f) << how;
        EXPECT_EQ (label.getText(), "-35.0 dB") << how;
    }
    // Checked after the loop, so it covers all three endings.
    EXPECT_TRUE (host.events.empty());
}

TEST_F (ReadoutTyping, ADoubleClickOnAKnobStillResetsItToItsDefault)
{
    // Moves cutoff off its 500 Hz default so that the reset is visible.
    harness.set ("cutoff", 2000.0f);
    host.events.clear();
    const auto knob = centreOf (panel::kCutoffKnob);
    moveTo (knob);
    doubleClick (knob);
    EXPECT_NEAR (harness.get ("cutoff"), 500.0f, 0.01f);
    EXPECT_EQ (readout (0).getText(), "500.0 Hz");
    EXPECT_FALSE (readout (0).isBeingEdited());
}
} // namespace
