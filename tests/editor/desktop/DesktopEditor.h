#pragma once

#include "support/ProcessorHarness.h"
#include "support/XvfbServer.h"

#include "source/editor/CorvidAudioProcessorEditor.h"
#include "source/editor/PanelGeometry.h"
#include "source/editor/PanelKnob.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport
{
// Records what a host hears of the parameters: gestures and changes, by parameter index.
struct HostRecord : juce::AudioProcessorListener
{
    std::vector<std::string> events;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        events.push_back ("change " + std::to_string (index));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + std::to_string (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + std::to_string (index));
    }

    // One gesture holding exactly one change of parameter `index`.
    static std::vector<std::string> oneGesture (int index)
    {
        const auto i = std::to_string (index);
        return { "begin " + i, "change " + i, "end " + i };
    }
};

// The editor at its opening size (736 x 337, scale 0.8) in a window of its own, driven through its
// window's peer the way the windowing system drives it: pointer events and key presses.
class DesktopEditor : public ::testing::Test
{
protected:
    static constexpr float kScale = 0.8f;

    void SetUp() override
    {
        const auto& display = processDisplay();
        ASSERT_NE (display.server, nullptr) << display.failure;
        harness.prepare (44100.0);
        editor.reset (harness.processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        ASSERT_NE (editor->getPeer(), nullptr);
        settle();
        harness.processor->addListener (&host);
    }

    void TearDown() override
    {
        harness.processor->removeListener (&host);
        if (editor != nullptr)
        {
            editor->removeFromDesktop();
            harness.processor->editorBeingDeleted (editor.get());
        }
        editor.reset();
    }

    static void settle (int milliseconds = 30)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // Runs the message loop until `condition` holds, for at most two seconds.
    template <typename Condition>
    static bool waitFor (Condition condition)
    {
        for (int i = 0; i < 100 && ! condition(); ++i)
            settle (20);
        return condition();
    }

    juce::Point<float> onScreen (juce::Point<float> canvasPoint) const { return canvasPoint * kScale; }

    // The centre of a panel element, in the editor's coordinates.
    juce::Point<float> centreOf (crvd::panel::Bounds b) const
    {
        return onScreen ({ static_cast<float> (b.x) + static_cast<float> (b.width) * 0.5f,
                           static_cast<float> (b.y) + static_cast<float> (b.height) * 0.5f });
    }

    // Pointer events at a position in the editor (window) coordinates. The peer takes them in the
    // desktop's unscaled units.
    void pointer (juce::Point<float> at, juce::ModifierKeys mods = {})
    {
        time += 20;
        // The keys held, as the X11 peer records them from each event before handing it on: a
        // mouse event's modifiers take the keys from there, the buttons from the event.
        juce::ModifierKeys::currentModifiers = mods;
        editor->getPeer()->handleMouseEvent (
            juce::MouseInputSource::InputSourceType::mouse, at * editor->getDesktopScaleFactor(), mods,
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        settle (5);
    }

    void moveTo (juce::Point<float> at) { pointer (at); }
    void press (juce::Point<float> at) { pointer (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)); }
    void release (juce::Point<float> at) { pointer (at); }
    void click (juce::Point<float> at)
    {
        press (at);
        release (at);
    }
    void doubleClick (juce::Point<float> at)
    {
        click (at);
        click (at);
    }

    // A drag in eight moves, with the keys held (`keys`: Ctrl, Shift...) as the user holds them.
    void drag (juce::Point<float> from, juce::Point<float> to, int keys = 0)
    {
        moveTo (from);
        pointer (from, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | keys));
        for (int step = 1; step <= 8; ++step)
            pointer (from + (to - from) * (static_cast<float> (step) / 8.0f),
                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | keys));
        release (to);
    }

    bool key (const juce::KeyPress& k)
    {
        const bool used = editor->getPeer()->handleKeyPress (k);
        settle (5);
        return used;
    }

    // Gives `c` keyboard focus (bounded), as a click or Tab would.
    testing::AssertionResult focus (juce::Component& c)
    {
        if (waitFor (
                [&]
                {
                    c.grabKeyboardFocus();
                    return c.hasKeyboardFocus (true);
                }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no keyboard focus within 2 s";
    }

    template <typename Type>
    std::vector<Type*> childrenOfType()
    {
        std::vector<Type*> found;
        for (auto* child : editor->getChildren())
            if (auto* typed = dynamic_cast<Type*> (child))
                found.push_back (typed);
        return found;
    }

    int indexOf (const char* id) const { return harness.parameter (id).getParameterIndex(); }

    // Controls in panel order, the order Tab takes: OUTPUT, the four knobs from the left, the three
    // switches from the left.
    std::vector<juce::Component*> controlsInPanelOrder()
    {
        auto knobs = childrenOfType<crvd::PanelKnob>();      // cutoff, resonance, envelope, threshold, output
        auto switches = childrenOfType<crvd::PanelSwitch>(); // bypass, 12 bit, mono
        return { knobs[4], knobs[0], knobs[1], knobs[2], knobs[3], switches[0], switches[2], switches[1] };
    }

    ProcessorHarness harness;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    HostRecord host;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace testsupport
