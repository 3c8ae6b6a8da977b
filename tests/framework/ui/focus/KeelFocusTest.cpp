#include "support/PixelProbe.h"
#include "support/XvfbServer.h"

#include "framework/ui/KeelLookAndFeel.h"
#include "framework/ui/Palette.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

namespace
{
using namespace qlk::ui;
using testsupport::coloursMatch;

// Keyboard focus needs a component on a real desktop window, so this suite runs its own X server.
class KeelFocus : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto& display = testsupport::processDisplay();
        ASSERT_NE (display.server, nullptr) << display.failure;
    }

    // Puts `content` in a window on the desktop and waits (bounded) until `target`, the content
    // itself or one of its children, holds keyboard focus (it or a child of its own).
    testing::AssertionResult focus (juce::Component& content, juce::Component& target)
    {
        window.setBounds (20, 20, 300, 100);
        window.addAndMakeVisible (content);
        window.addToDesktop (0);
        window.setVisible (true);

        for (int attempt = 0; attempt < 100 && ! target.hasKeyboardFocus (true); ++attempt)
        {
            target.grabKeyboardFocus();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        if (target.hasKeyboardFocus (true))
            return testing::AssertionSuccess();
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return testing::AssertionFailure() << "the component did not get keyboard focus within 2 s; focus is on "
                                           << (focused == nullptr ? std::string ("nothing") : typeid (*focused).name());
    }

    testing::AssertionResult focus (juce::Component& content) { return focus (content, content); }

    // Styles `component` with the look and feel, gives it keyboard focus on the desktop and paints
    // it with `draw` into an image of its size; nothing, with a test failure, when it gets no focus.
    std::optional<juce::Image> paintFocused (juce::Component& component, int width, int height,
                                             const std::function<void (juce::Graphics&)>& draw)
    {
        component.setLookAndFeel (&lookAndFeel);
        component.setBounds (10, 10, width, height);
        const auto focused = focus (component);
        EXPECT_TRUE (focused);
        if (! focused)
            return std::nullopt;
        return testsupport::paintImage (width, height, draw);
    }

    void TearDown() override
    {
        window.removeAllChildren();
        if (window.isOnDesktop())
            window.removeFromDesktop();
    }

    KeelLookAndFeel lookAndFeel;
    juce::Component window;
};

TEST_F (KeelFocus, FocusedComboBoxDrawsTwoPixelAccentOutline)
{
    juce::ComboBox box;
    const auto image = paintFocused (
        box, 120, 24, [&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 120, 24, false, 0, 0, 0, 0, box); });
    ASSERT_TRUE (image);

    for (auto p : { juce::Point<int> (0, 12),
                    { 1, 12 },
                    { 40, 0 },
                    { 40, 1 },
                    { 119, 12 },
                    { 118, 12 },
                    { 40, 23 },
                    { 40, 22 } })
        EXPECT_TRUE (coloursMatch (image->getPixelAt (p.x, p.y), palette::accent)) << p.toString();
    EXPECT_TRUE (coloursMatch (image->getPixelAt (2, 12), palette::surface));
    EXPECT_TRUE (coloursMatch (image->getPixelAt (40, 2), palette::surface));

    box.setLookAndFeel (nullptr);
}

TEST_F (KeelFocus, FocusedTextEditorDrawsItsFocusedOutlineColour)
{
    juce::TextEditor editor;
    const auto image = paintFocused (
        editor, 80, 24, [&] (juce::Graphics& g) { lookAndFeel.drawTextEditorOutline (g, 80, 24, editor); });
    ASSERT_TRUE (image);

    for (auto p : { juce::Point<int> (0, 12), { 40, 0 }, { 79, 12 }, { 40, 23 } })
        EXPECT_EQ (image->getPixelAt (p.x, p.y), palette::accent) << p.toString();
    EXPECT_EQ (image->getPixelAt (1, 12).getAlpha(), 0);

    editor.setLookAndFeel (nullptr);
}

TEST_F (KeelFocus, FocusedChildCountsAsFocused)
{
    // A combo box whose text is being edited has focus in a child (its label's editor), not in itself.
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setEditableText (true);
    box.setBounds (10, 10, 120, 24);
    window.addAndMakeVisible (box);
    // Each of these steps may rebuild the box's label, so look it up afterwards (focus() repeats
    // them, without another rebuild once the window is showing).
    window.setBounds (20, 20, 300, 100);
    window.addToDesktop (0);
    window.setVisible (true);

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    label->setWantsKeyboardFocus (true);
    ASSERT_TRUE (focus (box, *label));
    ASSERT_EQ (label->getParentComponent(), &box);
    ASSERT_FALSE (box.hasKeyboardFocus (false));

    const auto image = testsupport::paintImage (
        120, 24, [&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 120, 24, false, 0, 0, 0, 0, box); });

    EXPECT_TRUE (coloursMatch (image.getPixelAt (1, 12), palette::accent));

    box.setLookAndFeel (nullptr);
}
} // namespace
