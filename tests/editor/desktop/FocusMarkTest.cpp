#include "DesktopEditor.h"
#include "WindowPixels.h"

#include "support/CaseTable.h"
#include "support/PixelProbe.h"

#include "source/editor/ValueBubble.h"

#include <algorithm>
#include <cstdlib>

// The keyboard focus as the user sees it: the editor's window read back from the X server after
// Tab, at the editor's smallest and largest sizes and on a display of twice the pixel density.
namespace
{
struct Size
{
    const char* name;
    int width;
    float desktopScale; // physical pixels per logical pixel
};

void PrintTo (const Size& s, std::ostream* os) { *os << s.name; }

class FocusMark : public testsupport::DesktopEditor, public testing::WithParamInterface<Size>
{
protected:
    void SetUp() override
    {
        testsupport::processDisplay(); // before JUCE's desktop connects to a display
        juce::Desktop::getInstance().setGlobalScaleFactor (GetParam().desktopScale);
        DesktopEditor::SetUp();
        if (HasFatalFailure())
            return;
        editor->setSize (GetParam().width, juce::roundToInt (crvd::panel::kPanelHeight * GetParam().width
                                                             / static_cast<double> (crvd::panel::kCanvasWidth)));
        moveTo ({ 1.0f, static_cast<float> (editor->getHeight())
                            * 0.6f }); // the pointer on no control, so no value tag shows
        pixels = testsupport::WindowPixels::open (
            testsupport::processDisplay().server->displayName(),
            reinterpret_cast<unsigned long> (editor->getPeer()->getNativeHandle()));
        ASSERT_NE (pixels, nullptr);

        // The window manager gives the new window the focus; JUCE hands it to the first control.
        pixels->giveInputFocus();
        ASSERT_TRUE (waitFor ([&] { return controlsInPanelOrder().front()->hasKeyboardFocus (false); }));
    }

    void TearDown() override
    {
        DesktopEditor::TearDown();
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
    }

    // What the server shows once the editor has drawn the panel and stopped drawing.
    juce::Image shown()
    {
        auto last = pixels->capture();
        for (int i = 0; i < 50; ++i)
        {
            settle (40);
            auto now = pixels->capture();
            if (now.isValid() && now.getPixelAt (now.getWidth() / 2, now.getHeight() / 2) != juce::Colours::black
                && testsupport::imagesEqual (now, last))
                return now;
            last = now;
        }
        return last;
    }

    // The controls whose surroundings on `screen` differ from those on `unmarked`, by title.
    std::vector<juce::String> marked (const juce::Image& unmarked, const juce::Image& screen)
    {
        std::vector<juce::String> titles;
        for (const auto* control : controlsInPanelOrder())
            if (changedPixels (unmarked, screen, around (*control, screen)) > 0)
                titles.push_back (control->getTitle());
        return titles;
    }

    // What the server shows once it shows the marks expected (at most two seconds on): the editor
    // draws a change of focus at its next repaint.
    juce::Image shownWithMarks (const juce::Image& unmarked, const std::vector<juce::String>& expected)
    {
        auto now = pixels->capture();
        for (int i = 0; i < 50 && ! (now.isValid() && marked (unmarked, now) == expected); ++i)
        {
            settle (40);
            now = pixels->capture();
        }
        return now;
    }

    // The screen pixels around a control, where a focus mark goes: its bounds and 14 panel pixels
    // on each side, clear of every other control's.
    juce::Rectangle<int> around (const juce::Component& control, const juce::Image& screen) const
    {
        const auto area = editor->getLocalArea (&control, control.getLocalBounds().toFloat());
        const auto panelScale = area.getWidth() / static_cast<float> (control.getWidth());
        const auto physical = static_cast<float> (screen.getWidth()) / static_cast<float> (editor->getWidth());
        return (area.expanded (14.0f * panelScale) * physical)
            .getSmallestIntegerContainer()
            .getIntersection (screen.getBounds());
    }

    // Pixels that differ by more than a few levels: JUCE draws an antialiased edge a level or two
    // differently when a repaint's clip cuts through what it covers.
    static int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int changed = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                changed += std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                       std::abs (p.getBlue() - q.getBlue()) })
                           > 12;
            }
        return changed;
    }

    // Pixels near the switch lamps' lit red (255, 58, 92), which nothing on the panel around the
    // knobs shows.
    static int lampRedPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int red = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                red += std::abs (c.getRed() - 255) < 40 && std::abs (c.getGreen() - 58) < 40
                       && std::abs (c.getBlue() - 92) < 40;
            }
        return red;
    }

    std::unique_ptr<testsupport::WindowPixels> pixels;
};

TEST_P (FocusMark, TabMarksEachControlInTurnAndOnlyThatOne)
{
    const auto order = controlsInPanelOrder();
    const auto unmarked = shown();
    ASSERT_TRUE (unmarked.isValid());
    ASSERT_EQ (unmarked.getWidth(), juce::roundToInt (static_cast<float> (GetParam().width) * GetParam().desktopScale));
    const auto unmarkedSnapshot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    // From OUTPUT, which the window's focus gave the first control without a mark, Tab goes round
    // the panel and back to OUTPUT.
    for (size_t step = 1; step <= order.size(); ++step)
    {
        const auto& focused = *order[step % order.size()];
        key (juce::KeyPress (juce::KeyPress::tabKey));
        ASSERT_TRUE (focused.hasKeyboardFocus (false)) << "tab " << step;
        const auto screen = shownWithMarks (unmarked, { focused.getTitle() });
        EXPECT_EQ (marked (unmarked, screen), std::vector<juce::String> { focused.getTitle() });

        const auto area = around (focused, screen);
        EXPECT_GT (changedPixels (unmarked, screen, area), area.getWidth() / 2) << focused.getTitle();
        if (dynamic_cast<const crvd::PanelKnob*> (&focused) != nullptr)
        {
            EXPECT_EQ (lampRedPixels (unmarked, area), 0) << focused.getTitle();
            EXPECT_GT (lampRedPixels (screen, area), area.getWidth() / 4)
                << focused.getTitle() << ": drawn in the lamps' red";
        }

        // The editor's own snapshot, the picture the docs are made from, shows it the same way.
        const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        EXPECT_GT (changedPixels (unmarkedSnapshot, snapshot, around (focused, snapshot)), 0) << focused.getTitle();
    }
}

TEST_P (FocusMark, AClickFocusesAControlWithoutAMarkAndTabAfterItMarksTheNext)
{
    const auto order = controlsInPanelOrder();
    auto& bubble = *childrenOfType<crvd::ValueBubble>().at (0);
    const auto unmarked = shown();
    const auto clickOn = [&] (const juce::Component& c)
    {
        click (editor->getLocalArea (&c, c.getLocalBounds().toFloat()).getCentre());
        moveTo ({ 1.0f, static_cast<float> (editor->getHeight()) * 0.6f });
        if (dynamic_cast<const crvd::PanelSwitch*> (&c) != nullptr)
            key (juce::KeyPress (juce::KeyPress::spaceKey)); // the click flipped the switch; Space puts it back
        return waitFor ([&] { return ! bubble.isVisible(); }) && c.hasKeyboardFocus (false);
    };

    for (const size_t clicked : { size_t (2), size_t (5) }) // the resonance knob, then the bypass switch
    {
        const auto& control = *order[clicked];
        ASSERT_TRUE (clickOn (control)) << control.getTitle();
        EXPECT_EQ (marked (unmarked, shown()), std::vector<juce::String>())
            << "after a click on " << control.getTitle();

        key (juce::KeyPress (juce::KeyPress::tabKey));
        const auto& next = *order[clicked + 1];
        ASSERT_TRUE (next.hasKeyboardFocus (false));
        EXPECT_EQ (marked (unmarked, shownWithMarks (unmarked, { next.getTitle() })),
                   std::vector<juce::String> { next.getTitle() });

        // A click on the marked control itself takes its mark away.
        ASSERT_TRUE (clickOn (next)) << next.getTitle();
        EXPECT_EQ (marked (unmarked, shownWithMarks (unmarked, {})), std::vector<juce::String>())
            << "after a click on " << next.getTitle();
    }
}

TEST_P (FocusMark, GoesWithTheWindowsFocusAndComesBackWithIt)
{
    const auto order = controlsInPanelOrder();
    const std::vector<juce::String> onCutoff { order[1]->getTitle() };
    const auto unmarked = shown();
    key (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (order[1]->hasKeyboardFocus (false));
    EXPECT_EQ (marked (unmarked, shownWithMarks (unmarked, onCutoff)), onCutoff);

    pixels->takeInputFocusAway();
    ASSERT_TRUE (waitFor ([&] { return ! editor->getPeer()->isFocused(); }));
    EXPECT_EQ (marked (unmarked, shownWithMarks (unmarked, {})), std::vector<juce::String>())
        << "marked in a window without focus";

    pixels->giveInputFocus();
    ASSERT_TRUE (waitFor ([&] { return order[1]->hasKeyboardFocus (false); }));
    EXPECT_EQ (marked (unmarked, shownWithMarks (unmarked, onCutoff)), onCutoff) << "the keyboard led there before";
}

const Size kSizes[] = {
    { "Smallest", 460, 1.0f },
    { "Largest", 920, 1.0f },
    { "SmallestOnDoubleDensity", 460, 2.0f },
};

INSTANTIATE_TEST_SUITE_P (Sizes, FocusMark, testing::ValuesIn (kSizes), testsupport::CaseName());
} // namespace
