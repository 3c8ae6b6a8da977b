/*
 * Drives the notice bar through its public methods and its child components, with no window on a
 * desktop. The tests take the children from partsOf, then resize the bar, click its buttons or
 * paint into an in-memory image and compare the outcome with exact numbers. A click is only posted
 * by triggerClick, so the message loop has to run before its effect can be checked.
 */
#include "framework/ui/UpdateNoticeBar.h"

#include <gtest/gtest.h>

namespace
{
using qlk::ui::UpdateNoticeBar;

// The pointers are borrowed from the bar and stay valid only as long as it lives. One that finds
// no match stays null, which the first test asserts against before the others rely on it.
struct BarParts
{
    juce::Label* message = nullptr;
    juce::TextButton* download = nullptr;
    juce::TextButton* dismiss = nullptr;
};

// Tells the children apart by type, and the two buttons by their text. A button with any text but
// "Download" counts as dismiss, so renaming the download button would leave `download` null.
BarParts partsOf (UpdateNoticeBar& bar)
{
    BarParts parts;
    for (auto* child : bar.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
            parts.message = label;
        else if (auto* button = dynamic_cast<juce::TextButton*> (child))
            (button->getButtonText() == "Download" ? parts.download : parts.dismiss) = button;
    }
    return parts;
}

TEST (UpdateNoticeBar, LayoutInTheEditorStrip)
{
    UpdateNoticeBar bar ({}, {});
    bar.setBounds (0, 0, 920, 24);
    const auto parts = partsOf (bar);
    ASSERT_NE (parts.message, nullptr);
    ASSERT_NE (parts.download, nullptr);
    ASSERT_NE (parts.dismiss, nullptr);
    // The positions follow from margins of 8 at the sides and 2 above and below, filled from the
    // right: dismiss ends at 920 - 8 = 912 and starts at 892, a gap of 4 puts download at 804 to
    // 888, and a gap of 8 leaves the message 8 to 796, 788 wide.
    EXPECT_EQ (parts.dismiss->getBounds(), juce::Rectangle<int> (892, 2, 20, 20));
    EXPECT_EQ (parts.download->getBounds(), juce::Rectangle<int> (804, 2, 84, 20));
    EXPECT_EQ (parts.message->getBounds(), juce::Rectangle<int> (8, 2, 788, 20));
    EXPECT_EQ (parts.dismiss->getButtonText(), "x");
    EXPECT_EQ (parts.message->getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (parts.message->findColour (juce::Label::textColourId), juce::Colour (0xffcccccc));
}

TEST (UpdateNoticeBar, NarrowAndTinyBars)
{
    UpdateNoticeBar bar ({}, {});
    bar.setBounds (0, 0, 100, 24);
    const auto parts = partsOf (bar);
    EXPECT_EQ (parts.dismiss->getBounds(), juce::Rectangle<int> (72, 2, 20, 20));
    // Download gives way once space runs out: inside the margins 84 pixels remain, dismiss and its
    // gap take 24, so download gets 60 instead of 84 and the message nothing.
    EXPECT_EQ (parts.download->getBounds(), juce::Rectangle<int> (8, 2, 60, 20));
    EXPECT_EQ (parts.message->getWidth(), 0);

    // Below 17 x 5 the children stay where they were.
    for (auto size : { juce::Point<int> (16, 24), juce::Point<int> (100, 4) })
    {
        // Restores a full layout first, so each small size is compared with real positions and not
        // with what the previous pass left.
        bar.setBounds (0, 0, 100, 24);
        const auto before = parts.download->getBounds();
        bar.setSize (size.x, size.y);
        EXPECT_EQ (parts.download->getBounds(), before) << size.x << " x " << size.y;
    }
    // The smallest size that is laid out: 17 - 2 * 8 = 1 and 5 - 2 * 2 = 1 leave a single pixel,
    // which goes to dismiss.
    bar.setSize (17, 5);
    EXPECT_EQ (parts.dismiss->getBounds(), juce::Rectangle<int> (8, 2, 1, 1));
}

TEST (UpdateNoticeBar, ButtonsCallTheirActionsAndEmptyActionsAreHarmless)
{
    int downloads = 0, dismissals = 0;
    UpdateNoticeBar bar ([&] { ++downloads; }, [&] { ++dismissals; });
    const auto parts = partsOf (bar);
    EXPECT_FALSE (parts.download->isEnabled());

    parts.dismiss->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (dismissals, 1);
    // The bar never hides itself: clicking "x" only reports the click.
    bar.setVisible (true);
    parts.dismiss->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (bar.isVisible());

    bar.setDownloadEnabled (true);
    EXPECT_TRUE (parts.download->isEnabled());
    parts.download->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (downloads, 1);

    // No expectation follows these clicks; the test passes if the loop delivers them with nothing
    // to call. Download is enabled first because a disabled button drops its click.
    UpdateNoticeBar silent ({}, {});
    const auto silentParts = partsOf (silent);
    silent.setDownloadEnabled (true);
    silentParts.download->triggerClick();
    silentParts.dismiss->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

TEST (UpdateNoticeBar, SetMessageOnlyTouchesTheLabelWhenTheTextChanges)
{
    UpdateNoticeBar bar ({}, {});
    const auto parts = partsOf (bar);

    struct ChangeCounter : juce::Label::Listener
    {
        int changes = 0;
        void labelTextChanged (juce::Label*) override { ++changes; }
    } counter;
    parts.message->addListener (&counter);

    bar.setMessage ("Update available: 1.2.0");
    EXPECT_EQ (parts.message->getText(), "Update available: 1.2.0");
    bar.setMessage ("Update available: 1.2.0");
    // Zero covers both the changed text and the repeated one: the label is updated without telling
    // its listeners.
    EXPECT_EQ (counter.changes, 0); // no notification in either case
    // The counter is declared after the bar and so destroyed before it; the label must not keep a
    // pointer to it.
    parts.message->removeListener (&counter);
}

TEST (UpdateNoticeBar, PaintsItsFillAndTopHairline)
{
    UpdateNoticeBar bar ({}, {});
    bar.setBounds (0, 0, 200, 24);
    juce::Image image (juce::Image::ARGB, 200, 24, true);
    {
        juce::Graphics g (image);
        // Calling paint directly leaves the children out, so the pixel in the middle shows the
        // bar's own fill.
        bar.paint (g);
    }
    EXPECT_EQ (image.getPixelAt (100, 12), juce::Colour (0xff262626));
    // Half of the 1-pixel hairline falls inside: a faint lighter top row.
    const auto top = image.getPixelAt (100, 0);
    // The bounds bracket a blend: 0x88 grey at half strength over 0x26 would give (38 + 136) / 2 =
    // 87, between 38 and 136.
    EXPECT_GT (top.getBrightness(), juce::Colour (0xff262626).getBrightness());
    EXPECT_LT (top.getBrightness(), juce::Colour (0xff888888).getBrightness());
}

TEST (UpdateNoticeBar, ButtonColoursByState)
{
    UpdateNoticeBar bar ({}, {});
    bar.setBounds (0, 0, 920, 24);
    const auto parts = partsOf (bar);
    auto& lnf = parts.download->getLookAndFeel();
    EXPECT_NE (dynamic_cast<qlk::ui::KeelLookAndFeel*> (&lnf), nullptr);

    struct Case
    {
        juce::TextButton* button;
        bool enabled, over, down;
        juce::uint32 fill;
        juce::uint8 outlineAlpha;
    };
    // The third row has both flags set and shows that down wins over hover. The last shows that a
    // disabled button keeps the resting fill and only its outline fades.
    const Case cases[] = {
        { parts.dismiss, true, false, false, 0xff333333, 0x80 },
        { parts.dismiss, true, true, false, 0xff4d4d4d, 0x80 },
        { parts.dismiss, true, true, true, 0xff2796dd, 0x80 },
        { parts.download, false, false, false, 0xff333333, 0x40 },
    };
    for (const auto& c : cases)
    {
        c.button->setEnabled (c.enabled);
        juce::Image image (juce::Image::ARGB, c.button->getWidth(), c.button->getHeight(), true);
        {
            juce::Graphics g (image);
            // Hover and press are passed in as arguments, so no mouse has to be simulated.
            lnf.drawButtonBackground (g, *c.button, c.button->findColour (juce::TextButton::buttonColourId), c.over,
                                      c.down);
        }
        EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2), juce::Colour (c.fill))
            << std::hex << c.fill;
        // The one-pixel outline lies over the fill along the edge.
        const auto edge = image.getPixelAt (0, image.getHeight() / 2);
        // For the 0x33 fill, 136 over 51 gives about 94 at alpha 0x80 and about 72 at 0x40. The
        // tolerance of 6 therefore still tells the two outlines apart.
        const auto expectedEdge = juce::Colour (c.fill).overlaidWith (
            juce::Colour (0xff888888).withAlpha (c.outlineAlpha));
        EXPECT_NEAR (edge.getRed(), expectedEdge.getRed(), 6) << std::hex << c.fill;
        EXPECT_NEAR (edge.getGreen(), expectedEdge.getGreen(), 6) << std::hex << c.fill;
    }
}
} // namespace
