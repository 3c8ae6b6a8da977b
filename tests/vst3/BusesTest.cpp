// Buses, speaker arrangements and processing capabilities of the loaded module's component.

#include "vst3/host/InstanceFixture.h"
#include "vst3/host/TestModule.h"
#include "vst3/host/Vst3Strings.h"
#include "support/CaseTable.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

// Queries the loaded instance as a host does: bus counts and descriptions go to the component
// half, while speaker arrangements, sample sizes, latency and tail go to the processor half. Both
// accessors forward to `instance` from the base fixture. The arrangement cases reuse this fixture
// with one table row per test, propose a layout and read it back only when it should have been
// accepted.
class Vst3BusesTest : public vst3host::InstanceTest
{
protected:
    IComponent& component() const { return instance->component(); }
    IAudioProcessor& processor() const { return instance->processor(); }
};

TEST_F (Vst3BusesTest, HasOneMainStereoAudioBusEachWayAndNoEventBuses)
{
    EXPECT_EQ (component().getBusCount (kAudio, kInput), 1);
    EXPECT_EQ (component().getBusCount (kAudio, kOutput), 1);
    EXPECT_EQ (component().getBusCount (kEvent, kInput), 0);
    EXPECT_EQ (component().getBusCount (kEvent, kOutput), 0);

    struct Expected
    {
        BusDirection direction;
        const char* name;
    };
    for (const auto& expected : { Expected { kInput, "Input" }, Expected { kOutput, "Output" } })
    {
        SCOPED_TRACE (expected.name);
        // Zeroed, so a name, channel count or active flag that the call left unwritten fails its
        // comparison.
        BusInfo info {};
        ASSERT_EQ (component().getBusInfo (kAudio, expected.direction, 0, info), kResultTrue);
        EXPECT_EQ (info.mediaType, kAudio);
        EXPECT_EQ (info.direction, expected.direction);
        EXPECT_EQ (vst3host::toUtf8 (info.name), expected.name);
        EXPECT_EQ (info.channelCount, 2);
        EXPECT_EQ (info.busType, kMain);
        EXPECT_EQ (info.flags, static_cast<uint32> (BusInfo::kDefaultActive));

        // Starts as kEmpty, so a call that reports success without writing an arrangement fails
        // the stereo check.
        SpeakerArrangement arrangement = SpeakerArr::kEmpty;
        ASSERT_EQ (processor().getBusArrangement (expected.direction, 0, arrangement), kResultTrue);
        EXPECT_EQ (arrangement, SpeakerArr::kStereo);
    }

    // Neither bus exists: there is no event input, and index 1 is one past the only audio input.
    // Whichever error code comes back is accepted, as long as it is not kResultTrue.
    BusInfo none {};
    EXPECT_NE (component().getBusInfo (kEvent, kInput, 0, none), kResultTrue);
    EXPECT_NE (component().getBusInfo (kAudio, kInput, 1, none), kResultTrue);
}

struct ArrangementCase
{
    const char* name;
    SpeakerArrangement input;
    SpeakerArrangement output;
    // Selects the branch of the test: true expects the layout to be taken over and reported back,
    // false expects kResultFalse.
    bool accepted;
};

using Vst3ArrangementTest = testsupport::ForEachCase<Vst3BusesTest, ArrangementCase>;

TEST_P (Vst3ArrangementTest, AcceptsOnlyMatchingMonoOrStereo)
{
    // Local copies, because setBusArrangements takes pointers to non-const arrangements and
    // GetParam() is const.
    auto input = GetParam().input;
    auto output = GetParam().output;
    const auto result = processor().setBusArrangements (&input, 1, &output, 1);

    if (GetParam().accepted)
    {
        // Success alone is not enough. For MonoToMono, both directions must now report mono
        // instead of the stereo found on an untouched instance.
        ASSERT_EQ (result, kResultTrue);
        SpeakerArrangement in = SpeakerArr::kEmpty, out = SpeakerArr::kEmpty;
        ASSERT_EQ (processor().getBusArrangement (kInput, 0, in), kResultTrue);
        ASSERT_EQ (processor().getBusArrangement (kOutput, 0, out), kResultTrue);
        EXPECT_EQ (in, GetParam().input);
        EXPECT_EQ (out, GetParam().output);
    }
    else
    {
        EXPECT_EQ (result, kResultFalse);
    }
}

// The bus count passed stays 1 each way, so NoInputToStereo offers an input bus without speakers,
// not a missing bus. SurroundToSurround shows that matching sides are not sufficient, and the
// mixed mono and stereo rows show that two supported layouts must also match.
INSTANTIATE_TEST_SUITE_P (
    Layouts, Vst3ArrangementTest,
    testing::Values (ArrangementCase { "StereoToStereo", SpeakerArr::kStereo, SpeakerArr::kStereo, true },
                     ArrangementCase { "MonoToMono", SpeakerArr::kMono, SpeakerArr::kMono, true },
                     ArrangementCase { "MonoToStereo", SpeakerArr::kMono, SpeakerArr::kStereo, false },
                     ArrangementCase { "StereoToMono", SpeakerArr::kStereo, SpeakerArr::kMono, false },
                     ArrangementCase { "SurroundToSurround", SpeakerArr::k51, SpeakerArr::k51, false },
                     ArrangementCase { "StereoToSurround", SpeakerArr::kStereo, SpeakerArr::k51, false },
                     ArrangementCase { "NoInputToStereo", SpeakerArr::kEmpty, SpeakerArr::kStereo, false }),
    testsupport::CaseName());

TEST_F (Vst3BusesTest, ProcessesSinglePrecisionOnlyWithoutLatencyOrTail)
{
    EXPECT_EQ (processor().canProcessSampleSize (kSample32), kResultTrue);
    EXPECT_EQ (processor().canProcessSampleSize (kSample64), kResultFalse);
    EXPECT_EQ (processor().getLatencySamples(), 0u);

    // The tail is read after prepare, when processing has been set up; the answers above are
    // expected before it.
    ASSERT_TRUE (instance->prepare (48000.0, 512, 2));
    EXPECT_EQ (processor().getTailSamples(), kNoTail);
}
} // namespace
