#include "tools/corvid-plots/DrumPattern.h"
#include "tools/corvid-plots/EnvelopeTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using namespace crvd::plots;

constexpr double kSampleRate = 44100.0;

class DrumBarTrace : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        input = new std::vector<float> (synthesiseDrums (demonstrationHits(), 1.7, kSampleRate));
        trace = new EnvelopeTrace (traceEnvelope (*input, EngineSettings {}, kSampleRate));
    }
    static void TearDownTestSuite()
    {
        delete trace;
        delete input;
    }

    static std::vector<float>* input;
    static EnvelopeTrace* trace;
};

std::vector<float>* DrumBarTrace::input = nullptr;
EnvelopeTrace* DrumBarTrace::trace = nullptr;

TEST_F (DrumBarTrace, OnlyHitsAfterAQuietSpellAndAboveTheThresholdTrigger)
{
    // Kick, then a snare while the envelope still falls, a kick and a snare after quiet spells,
    // and a ghost note below -35 dB: three envelopes, on the first, third and fourth hits.
    const auto hits = demonstrationHits();
    ASSERT_EQ (trace->triggers.size(), 3u);
    for (auto [trigger, hit] : { std::pair { 0, 0 }, std::pair { 1, 2 }, std::pair { 2, 3 } })
    {
        const double at = trace->triggers[size_t (trigger)] / kSampleRate;
        EXPECT_GE (at, hits[size_t (hit)].timeSeconds);
        EXPECT_LT (at, hits[size_t (hit)].timeSeconds + 0.005) << "hit " << hit;
    }
}

TEST_F (DrumBarTrace, CutoffRisesToTheCeilingAndEndsWithAStepBackToTheKnob)
{
    EXPECT_EQ (trace->riseSamples, 220);
    EXPECT_EQ (trace->fallSamples, 13230);
    EXPECT_EQ (trace->holdSamples, 2205);

    const auto first = size_t (trace->triggers.front());
    EXPECT_FLOAT_EQ (trace->cutoffHz[first - 1], 500.0f);
    // Six octaves over 500 Hz is 32 kHz, held at 0.45 x 44.1 kHz.
    EXPECT_FLOAT_EQ (*std::max_element (trace->cutoffHz.begin(), trace->cutoffHz.end()), 19845.0f);
    EXPECT_FLOAT_EQ (trace->cutoffHz[first + size_t (trace->riseSamples)], 19845.0f);

    // The fall's last sample is e^(-3 x 13229 / 13230) of the way: about 1.23 x 500 Hz.
    const auto last = first + size_t (trace->riseSamples + trace->fallSamples) - 1;
    EXPECT_NEAR (trace->cutoffHz[last], 500.0 * std::exp2 (6.0 * std::exp (-3.0 * 13229.0 / 13230.0)), 0.5);
    EXPECT_FLOAT_EQ (trace->cutoffHz[last + 1], 500.0f);
    EXPECT_FLOAT_EQ (trace->envelope[last + 1], 0.0f);
}

TEST_F (DrumBarTrace, TracingOneSampleAtATimeDrawsTheOutputAHostWouldGet)
{
    // Without the hiss: every processor of a process draws its noise from a table of its own.
    EngineSettings quiet;
    quiet.noise = false;
    const auto traced = traceEnvelope (*input, quiet, kSampleRate);
    EngineProbe probe (quiet, kSampleRate);
    auto output = *input;
    probe.process (output, 512);
    ASSERT_EQ (output.size(), traced.output.size());
    for (size_t k = 0; k < output.size(); ++k)
        ASSERT_NEAR (traced.output[k], output[k], 1.0e-6f) << "sample " << k;
}
} // namespace
