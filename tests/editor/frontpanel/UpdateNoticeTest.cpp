/*
 * Drives the editor's update bar through the process-wide update status: a test publishes a
 * result, runs the message loop where an effect needs it, and then reads the bar, the editor's
 * size and its constrainer. The status, the dismissed flag and the link opener are globals, so the
 * fixture resets or swaps them before each test and puts them back afterwards. Sizes come from a
 * design 920 wide and 421 high, or 445 with the bar, shown at 0.8 by default: 736 x 337 and 736 x
 * 356.
 */
#include "support/ProcessorHarness.h"

#include "source/editor/CorvidAudioProcessorEditor.h"
#include "source/update/UpdateStatus.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::ProcessorHarness;

// The status is process-wide and published once; each test starts from "no result yet" and
// publishes what it needs, as the worker would.
struct UpdateNoticeFixture : ::testing::Test
{
    // crvd::updateInfo holds only a pointer to this, so it stays alive until TearDown has cleared
    // that pointer.
    std::unique_ptr<crvd::UpdateInfo> info;
    std::vector<juce::URL> openedLinks;
    std::function<void (const juce::URL&)> savedOpener;

    void SetUp() override
    {
        crvd::updateState.store (crvd::kUpdateStateNoResult);
        crvd::updateInfo.store (nullptr);
        crvd::updateNoticeDismissed = false;
        savedOpener = crvd::CorvidAudioProcessorEditor::downloadLinkOpener();
        // The replacement captures this fixture, so it must be taken out again in TearDown before
        // the fixture is destroyed.
        crvd::CorvidAudioProcessorEditor::downloadLinkOpener() = [this] (const juce::URL& url)
        {
            openedLinks.push_back (url);
        };
    }

    void TearDown() override
    {
        crvd::updateState.store (crvd::kUpdateStateNoResult);
        crvd::updateInfo.store (nullptr);
        crvd::updateNoticeDismissed = false;
        crvd::CorvidAudioProcessorEditor::downloadLinkOpener() = savedOpener;
    }

    void publish (int state, std::string version, std::string url)
    {
        // Replacing info frees the previous UpdateInfo, so a test that publishes twice sets the
        // state back to no result first.
        info = std::make_unique<crvd::UpdateInfo> (crvd::UpdateInfo { std::move (version), std::move (url) });
        crvd::updateInfo.store (info.get(), std::memory_order_release);
        // The state is stored last, with release, so that a reader which loads it with acquire and
        // sees the new value also sees the pointer stored before it.
        crvd::updateState.store (state, std::memory_order_release);
    }

    // triggerClick only posts a message, so its effect shows after this has run the loop for 100
    // ms.
    static void tick() { juce::MessageManager::getInstance()->runDispatchLoopUntil (100); }

    static qlk::ui::UpdateNoticeBar* barOf (juce::Component& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* bar = dynamic_cast<qlk::ui::UpdateNoticeBar*> (child))
                return bar;
        return nullptr;
    }

    static juce::TextButton* buttonOf (qlk::ui::UpdateNoticeBar& bar, const juce::String& text)
    {
        for (auto* child : bar.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child);
                button != nullptr && button->getButtonText() == text)
                return button;
        return nullptr;
    }

    static juce::String messageOf (qlk::ui::UpdateNoticeBar& bar)
    {
        for (auto* child : bar.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->getText();
        return {};
    }
};

TEST_F (UpdateNoticeFixture, ResultArrivingGrowsTheEditorAndShowsTheBar)
{
    ProcessorHarness h;
    std::unique_ptr<juce::AudioProcessorEditor> editor (h.processor->createEditor());
    auto* bar = barOf (*editor);
    ASSERT_NE (bar, nullptr);
    tick();
    EXPECT_FALSE (bar->isVisible());
    EXPECT_EQ (editor->getHeight(), 337);

    publish (crvd::kUpdateStateAvailable, "1.2.0", "https://example.invalid/corvid-1.2.0.deb");
    tick();
    EXPECT_TRUE (bar->isVisible());
    EXPECT_EQ (editor->getWidth(), 736);
    EXPECT_EQ (editor->getHeight(), 356);
    EXPECT_EQ (messageOf (*bar), "Update available: 1.2.0");
    EXPECT_TRUE (buttonOf (*bar, "Download")->isEnabled());

    // Below the panel, full width, scaled like everything else.
    const auto placed = bar->getBounds().toFloat().transformedBy (bar->getTransform());
    // The bar's top is at 336.8 and its height is 19.2, so it ends at 356, the new height of the
    // editor.
    EXPECT_NEAR (placed.getY(), 421 * 0.8f, 0.01f);
    EXPECT_NEAR (placed.getWidth(), 920 * 0.8f, 0.01f);
    EXPECT_NEAR (placed.getHeight(), 24 * 0.8f, 0.01f);

    // The limits now include the bar's 24 rows: 421 + 24 = 445 at full size, and half of that,
    // 222.5, becomes 222.
    auto* constrainer = editor->getConstrainer();
    EXPECT_EQ (constrainer->getMinimumHeight(), 222);
    EXPECT_EQ (constrainer->getMaximumHeight(), 445);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 920.0 / 445.0);
}

TEST_F (UpdateNoticeFixture, EditorOpenedAfterTheResultStartsWithTheBar)
{
    publish (crvd::kUpdateStateAvailable, "2.0.0", "https://example.invalid/d");
    ProcessorHarness h;
    std::unique_ptr<juce::AudioProcessorEditor> editor (h.processor->createEditor());
    // No tick comes before this, so the bar must already be showing when createEditor returns.
    EXPECT_TRUE (barOf (*editor)->isVisible());
    EXPECT_EQ (editor->getWidth(), 736);
    EXPECT_EQ (editor->getHeight(), 356);
}

TEST_F (UpdateNoticeFixture, DismissingHidesTheBarInEveryEditor)
{
    publish (crvd::kUpdateStateAvailable, "1.2.0", "https://example.invalid/d");
    ProcessorHarness a, b;
    std::unique_ptr<juce::AudioProcessorEditor> first (a.processor->createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> second (b.processor->createEditor());
    ASSERT_TRUE (barOf (*first)->isVisible());
    ASSERT_TRUE (barOf (*second)->isVisible());

    // Only the first editor is clicked; the second has to learn of the dismissal through shared
    // state while the loop runs.
    buttonOf (*barOf (*first), "x")->triggerClick();
    tick();
    for (auto* editor : { first.get(), second.get() })
    {
        EXPECT_FALSE (barOf (*editor)->isVisible());
        EXPECT_EQ (editor->getHeight(), 337);
        EXPECT_EQ (editor->getConstrainer()->getMaximumHeight(), 421);
    }

    // A later editor of the same process never shows it again.
    ProcessorHarness c;
    // The state still says available here, so it is the dismissal that keeps the bar hidden.
    std::unique_ptr<juce::AudioProcessorEditor> third (c.processor->createEditor());
    EXPECT_FALSE (barOf (*third)->isVisible());
}

TEST_F (UpdateNoticeFixture, NothingToOfferNeverShowsTheBar)
{
    // A version is published here too, so the state and not the presence of an UpdateInfo must
    // decide.
    publish (crvd::kUpdateStateNothingToOffer, "1.0.1", "");
    ProcessorHarness h;
    std::unique_ptr<juce::AudioProcessorEditor> editor (h.processor->createEditor());
    tick();
    EXPECT_FALSE (barOf (*editor)->isVisible());
    EXPECT_EQ (editor->getHeight(), 337);
}

TEST_F (UpdateNoticeFixture, DownloadOpensTheLinkAndAnEmptyLinkDisablesIt)
{
    publish (crvd::kUpdateStateAvailable, "1.2.0", "https://example.invalid/corvid_1.2.0_amd64.deb");
    ProcessorHarness h;
    std::unique_ptr<juce::AudioProcessorEditor> editor (h.processor->createEditor());
    auto* download = buttonOf (*barOf (*editor), "Download");
    download->triggerClick();
    tick();
    ASSERT_EQ (openedLinks.size(), 1u);
    EXPECT_EQ (openedLinks[0].toString (true), "https://example.invalid/corvid_1.2.0_amd64.deb");
    EXPECT_TRUE (barOf (*editor)->isVisible()); // the bar stays

    crvd::updateState.store (crvd::kUpdateStateNoResult);
    publish (crvd::kUpdateStateAvailable, "1.3.0", "");
    ProcessorHarness other;
    std::unique_ptr<juce::AudioProcessorEditor> withoutLink (other.processor->createEditor());
    EXPECT_TRUE (barOf (*withoutLink)->isVisible());
    EXPECT_FALSE (buttonOf (*barOf (*withoutLink), "Download")->isEnabled());
}
} // namespace
