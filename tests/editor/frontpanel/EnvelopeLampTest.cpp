#include "EditorFixture.h"

#include "source/editor/PanelGeometry.h"
#include "support/CaseTable.h"
#include "tools/corvid-plots/DrumPattern.h"

#include <algorithm>
#include <string>

// The envelope lamp, driven as a host drives the plug-in: blocks of audio through the processor,
// the editor's tick on the message thread between them. What the lamp shows at each tick is held
// against the envelope followers' own stages, read from a second processor after every sample.
namespace
{
using crvd::plots::DrumSound;
using testsupport::lampAt;
using testsupport::EditorFixture;
using testsupport::meanOverDisc;
using testsupport::ProcessorHarness;
namespace panel = crvd::panel;

constexpr double kRate = 44100.0;
constexpr double kBarSeconds = 1.9;
// The Envelope section of the field, in canvas pixels, as tools/assets/make_panel.py prints it.
constexpr panel::Bounds kEnvelopeSection { 508, 74, 290, 268 };

using Channels = std::vector<std::vector<float>>;

// Left, the guide's bar: a kick after silence, a snare while its envelope falls, a kick and a
// snare after quiet spells, a ghost note. Right, a snare of its own at 0.3 s and a kick at 1.45 s,
// where the left has only the ghost note.
Channels drumBar()
{
    using crvd::plots::synthesiseDrums;
    return { synthesiseDrums (crvd::plots::demonstrationHits(), kBarSeconds, kRate),
             synthesiseDrums ({ { 0.30, DrumSound::snare }, { 1.45, DrumSound::kick } }, kBarSeconds, kRate) };
}

// A kick after 60 ms of silence (the follower's 50 ms of quiet and some).
std::vector<float> kickAfterSilence (double seconds)
{
    return crvd::plots::synthesiseDrums ({ { 0.06, DrumSound::kick } }, seconds, kRate);
}

juce::AudioBuffer<float> toBuffer (const Channels& channels)
{
    juce::AudioBuffer<float> buffer (static_cast<int> (channels.size()), static_cast<int> (channels[0].size()));
    for (size_t c = 0; c < channels.size(); ++c)
        buffer.copyFrom (static_cast<int> (c), 0, channels[c].data(), static_cast<int> (channels[c].size()));
    return buffer;
}

bool envelopeRuns (const crvd::CorvidAudioProcessor& processor, int channel)
{
    return processor.getChannelState (channel).follower.stage != crvd::EnvelopeFollower::Idle;
}

// Sample by sample, whether an envelope runs on either channel, and whether one starts there.
struct FollowerStages
{
    std::vector<bool> running, onset;

    static bool any (const std::vector<bool>& marks, int from, int to)
    {
        return std::find (marks.begin() + from, marks.begin() + to, true) != marks.begin() + to;
    }
    static bool every (const std::vector<bool>& marks, int from, int to)
    {
        return std::find (marks.begin() + from, marks.begin() + to, false) == marks.begin() + to;
    }
};

FollowerStages followerStages (const Channels& input, float thresholdDb, bool bypassed)
{
    ProcessorHarness reference;
    reference.set ("threshold", thresholdDb);
    reference.set ("bypass", bypassed ? 1.0f : 0.0f);
    reference.prepare (kRate, 1);
    auto buffer = toBuffer (input);
    FollowerStages stages;
    bool wasRunning[2] = { false, false };
    crvd::offline::processInBlocks (*reference.processor, buffer, 1,
                                    [&] (int)
                                    {
                                        bool started = false;
                                        for (int channel : { 0, 1 })
                                        {
                                            const bool now = envelopeRuns (*reference.processor, channel);
                                            started = started || (now && ! wasRunning[channel]);
                                            wasRunning[channel] = now;
                                        }
                                        stages.running.push_back (wasRunning[0] || wasRunning[1]);
                                        stages.onset.push_back (started);
                                    });
    return stages;
}

// The editor's 33 ms tick, run where a host's message loop runs it: between two audio blocks. JUCE
// calls it through the editor's private Timer base, which the explicit cast reaches as JUCE does.
void editorTick (juce::AudioProcessorEditor& editor)
{
    ((juce::Timer&) dynamic_cast<crvd::CorvidAudioProcessorEditor&> (editor)).timerCallback();
}

bool isLit (const juce::ImageComponent& lamp) { return lamp.getImage().isValid(); }

struct LampCase
{
    const char* name;
    float thresholdDb;
    bool bypassed;
    int blockSize;
    int blocksPerTick;
    int onsets; // envelopes the followers start over the bar, on either channel
};

void PrintTo (const LampCase& c, std::ostream* os) { *os << c.name; }

const LampCase kLampCases[] = {
    // 512 samples at 44.1 kHz are 11.6 ms: about three blocks to a tick.
    { "HostBlocksOf512", -35.0f, false, 512, 3, 5 },
    { "BlocksOf64EachTicked", -35.0f, false, 64, 1, 5 },
    { "OddBlocksOf100", -35.0f, false, 100, 14, 5 },
    { "BlocksOf16384", -35.0f, false, 16384, 1, 5 },
    // Whole envelopes start and end inside one block, or between two ticks of a message thread
    // held up for 0.7 s.
    { "OneSecondBlocks", -35.0f, false, 44100, 1, 5 },
    { "TicksHeldUp", -35.0f, false, 512, 60, 5 },
    { "GhostNoteAboveAThresholdOfMinus50dB", -50.0f, false, 512, 3, 6 },
    { "Bypassed", -35.0f, true, 512, 3, 0 },
};

using EnvelopeLamp = testsupport::ForEachCase<EditorFixture, LampCase>;

TEST_P (EnvelopeLamp, LightsAtEachOnsetTheFollowerFiresOnAndAtNoOther)
{
    const auto& c = GetParam();
    const auto input = drumBar();
    const auto stages = followerStages (input, c.thresholdDb, c.bypassed);
    ASSERT_EQ (std::count (stages.onset.begin(), stages.onset.end(), true), c.onsets);

    harness.set ("threshold", c.thresholdDb);
    harness.set ("bypass", c.bypassed ? 1.0f : 0.0f);
    harness.prepare (kRate, c.blockSize);
    const auto* lamp = lampAt (*editor, panel::kEnvelopeLamp);
    ASSERT_NE (lamp, nullptr);

    auto buffer = toBuffer (input);
    int blocks = 0, tickedAt = 0, ticksLit = 0;
    bool wasLit = false;
    crvd::offline::processInBlocks (
        *harness.processor, buffer, c.blockSize,
        [&] (int done)
        {
            if (++blocks % c.blocksPerTick != 0 && done < buffer.getNumSamples())
                return;
            editorTick (*editor);
            const bool lit = isLit (*lamp);
            const bool ran = FollowerStages::any (stages.running, tickedAt, done);
            const bool ranThroughout = FollowerStages::every (stages.running, tickedAt, done);
            const bool onset = FollowerStages::any (stages.onset, tickedAt, done);
            const auto since = "the tick after samples " + std::to_string (tickedAt) + " to " + std::to_string (done);
            EXPECT_TRUE (! lit || ran) << "lit with no envelope running, " << since;
            EXPECT_TRUE (lit || ! onset) << "dark after an onset, " << since;
            EXPECT_TRUE (lit || ! ranThroughout) << "dark while an envelope runs, " << since;
            EXPECT_TRUE (wasLit || ! lit || onset) << "came on with no onset, " << since;
            ticksLit += lit ? 1 : 0;
            wasLit = lit;
            tickedAt = done;
        });
    EXPECT_EQ (ticksLit > 0, c.onsets > 0);
}

INSTANTIATE_TEST_SUITE_P (Drums, EnvelopeLamp, testing::ValuesIn (kLampCases), testsupport::CaseName());

// A host that goes from stereo to mono leaves the second channel's follower where it stopped; the
// lamp follows the channels that play.
TEST_F (EditorFixture, EnvelopeLampFollowsOnlyTheChannelsThatPlay)
{
    const auto* lamp = lampAt (*editor, panel::kEnvelopeLamp);
    ASSERT_NE (lamp, nullptr);
    const auto kick = kickAfterSilence (0.2);
    auto stereo = toBuffer ({ std::vector<float> (kick.size(), 0.0f), kick });
    crvd::offline::processInBlocks (*harness.processor, stereo, 512);
    ASSERT_TRUE (envelopeRuns (*harness.processor, 1));
    editorTick (*editor);
    EXPECT_TRUE (isLit (*lamp));

    harness.prepare (kRate, 512, 1);
    auto mono = toBuffer ({ std::vector<float> (static_cast<size_t> (0.5 * kRate), 0.0f) });
    int blocks = 0;
    crvd::offline::processInBlocks (*harness.processor, mono, 512,
                                    [&] (int done)
                                    {
                                        if (++blocks % 3 != 0)
                                            return;
                                        editorTick (*editor);
                                        EXPECT_FALSE (isLit (*lamp)) << "mono silence, the tick after sample " << done;
                                    });
    EXPECT_TRUE (envelopeRuns (*harness.processor, 1)) << "the second channel's envelope stays where it stopped";
}

// At the smallest and the largest size the lamp shows dark glass over silence and glows amber once
// a kick has started an envelope; nothing else of the Envelope section changes.
TEST_F (EditorFixture, EnvelopeLampIsLitAndDarkAtTheSmallestAndLargestSize)
{
    const auto* lamp = lampAt (*editor, panel::kEnvelopeLamp);
    ASSERT_NE (lamp, nullptr);
    for (const int width : { 460, 920 })
    {
        SCOPED_TRACE ("width " + std::to_string (width));
        editor->setSize (width, juce::roundToInt (width * panel::kPanelHeight / (double) panel::kCanvasWidth));
        ASSERT_EQ (editor->getWidth(), width);
        const auto toScreen = lamp->getTransform();
        const auto onScreen = lamp->getBounds().toFloat().transformedBy (toScreen);
        const auto lampArea = onScreen.expanded (1.0f).getSmallestIntegerContainer();
        const auto section = juce::Rectangle<int> (kEnvelopeSection.x, kEnvelopeSection.y, kEnvelopeSection.width,
                                                   kEnvelopeSection.height)
                                 .toFloat()
                                 .transformedBy (toScreen);

        harness.processor->releaseResources();
        auto quiet = toBuffer (Channels (2, std::vector<float> (4096, 0.0f)));
        crvd::offline::processInBlocks (*harness.processor, quiet, 512);
        editorTick (*editor);
        const auto dark = snapshot();

        auto hit = toBuffer (Channels (2, kickAfterSilence (0.1)));
        crvd::offline::processInBlocks (*harness.processor, hit, 512);
        editorTick (*editor);
        const auto lit = snapshot();

        EXPECT_TRUE (testsupport::showsDarkGlass (meanOverDisc (dark, onScreen, 0.7f)));
        EXPECT_TRUE (testsupport::glowsAmber (meanOverDisc (lit, onScreen, 0.7f)));

        int changedOutsideTheLamp = 0;
        const auto area = section.getSmallestIntegerContainer();
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! lampArea.contains (x, y) && dark.getPixelAt (x, y) != lit.getPixelAt (x, y))
                    ++changedOutsideTheLamp;
        EXPECT_EQ (changedOutsideTheLamp, 0);
    }
}
} // namespace
