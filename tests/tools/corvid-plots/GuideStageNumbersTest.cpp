#include "support/ProcessorHarness.h"
#include "tools/corvid-plots/DrumPattern.h"
#include "tools/corvid-plots/EngineProbe.h"
#include "tools/corvid-plots/EnvelopeTrace.h"

#include "source/editor/LevelMeter.h"
#include "source/processor/stages/lofi/RailSaturator.h"
#include "source/processor/stages/lofi/TwelveBitQuantiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The figures the guide prints about the envelope's depth, the colouring stages and the meter,
// measured on the stage functions the pictures draw and on the shipped processor.
namespace
{
using namespace crvd::plots;

constexpr double kSampleRate = 44100.0;

double dbfs (double linear) { return 20.0 * std::log10 (std::abs (linear)); }

// "At 100 a hit lifts the cut-off by six octaves (x 64), at 50 by three octaves (x 8)".
TEST (GuideStageNumbers, AttackSetsTheSweepInOctaves)
{
    struct Case
    {
        float attack;
        double factor;
    };
    for (const auto& c : { Case { 1.0f, 64.0 }, Case { 0.5f, 8.0 } })
    {
        EngineSettings settings;
        settings.cutoffHz = 100.0f;
        settings.envelopeAmount = c.attack;
        const auto trace = traceEnvelope (synthesiseDrums (demonstrationHits(), 0.5, kSampleRate), settings,
                                          kSampleRate);
        ASSERT_FALSE (trace.triggers.empty());
        EXPECT_NEAR (*std::max_element (trace.cutoffHz.begin(), trace.cutoffHz.end()), 100.0 * c.factor, 0.5)
            << "Attack " << c.attack * 100;
    }
}

// "The envelope cannot fire again until its 305 ms have run out and the input has then been quiet
// for 50 ms. Onsets can therefore fire at most about every 355 ms."
TEST (GuideStageNumbers, OnsetsFireAtMostEvery355Ms)
{
    const auto trace = traceEnvelope (std::vector<float> (size_t (0.1 * kSampleRate), 0.0f), EngineSettings {},
                                      kSampleRate);
    EXPECT_NEAR ((trace.riseSamples + trace.fallSamples) / kSampleRate, 0.305, 0.0005);
    EXPECT_NEAR ((trace.riseSamples + trace.fallSamples + trace.holdSamples) / kSampleRate, 0.355, 0.0005);

    // A click every 200 ms, after a quiet start: only every other one fires, 400 ms apart.
    std::vector<float> clicks (size_t (1.3 * kSampleRate), 0.0f);
    for (double t = 0.1; t < 1.2; t += 0.2)
        clicks[size_t (t * kSampleRate)] = 0.5f;
    const auto fired = traceEnvelope (clicks, EngineSettings {}, kSampleRate).triggers;
    ASSERT_GE (fired.size(), 2u);
    for (size_t i = 1; i < fired.size(); ++i)
        EXPECT_GE ((fired[i] - fired[i - 1]) / kSampleRate, 0.355);
}

// "Saturation leaves the signal alone up to about -1 dBFS ... the output never goes beyond about
// -0.5 dBFS on the positive side and -0.3 dBFS on the negative ... the positive side bends at
// 0.884 of full scale and tops out at 0.947, the negative at 0.906 and 0.969."
TEST (GuideStageNumbers, SaturationKneesAndCeilings)
{
    EXPECT_FLOAT_EQ (crvd::saturate (0.88f), 0.88f);
    EXPECT_FLOAT_EQ (crvd::saturate (-0.9f), -0.9f);
    EXPECT_LT (crvd::saturate (0.89f), 0.89f);
    EXPECT_GT (crvd::saturate (-0.91f), -0.91f);
    EXPECT_NEAR (dbfs (0.884), -1.0, 0.1);

    EXPECT_NEAR (crvd::saturate (4.0f), 0.947f, 0.001f);
    EXPECT_NEAR (crvd::saturate (-4.0f), -0.969f, 0.001f);
    EXPECT_NEAR (dbfs (crvd::saturate (4.0f)), -0.5, 0.05);
    EXPECT_NEAR (dbfs (crvd::saturate (-4.0f)), -0.3, 0.05);
}

// "One step is about -66 dBFS ... silence comes out half a step low: a tiny offset of -1/4095
// (about -72 dBFS) ... Anything beyond full scale is clipped to full scale."
TEST (GuideStageNumbers, TwelveBitStepAndOffset)
{
    EXPECT_NEAR (dbfs (2.0 / 4095.0), -66.0, 0.5);
    EXPECT_FLOAT_EQ (crvd::quantise12 (0.0f), -1.0f / 4095.0f);
    EXPECT_NEAR (dbfs (crvd::quantise12 (0.0f)), -72.0, 0.5);
    EXPECT_FLOAT_EQ (crvd::quantise12 (1.5f), 1.0f);
    EXPECT_FLOAT_EQ (crvd::quantise12 (-1.5f), -1.0f);
}

// "Noise adds a constant hiss at about -75 dBFS RMS, even while the input is silent."
TEST (GuideStageNumbers, HissOfSilenceIsAbout75DbfsRms)
{
    EngineSettings settings;
    settings.bit12 = false;
    EngineProbe probe (settings, kSampleRate);
    std::vector<float> silence (size_t (kSampleRate), 0.0f);
    probe.process (silence, 512);
    double sum = 0.0;
    for (float s : silence)
        sum += double (s) * s;
    EXPECT_NEAR (dbfs (std::sqrt (sum / double (silence.size()))), -75.0, 0.5);
}

// "The first three green lamps come on in 12 dB steps from -48 dB. The two yellow lamps light at
// -12 and -7.5 dB. The red lamps light at -3 dB and at 0 dB."
TEST (GuideStageNumbers, MeterLampsLightAtThePrintedLevels)
{
    const float printed[] = { -48.0f, -36.0f, -24.0f, -12.0f, -7.5f, -3.0f, 0.0f };
    for (int lamp = 0; lamp < 7; ++lamp)
    {
        EXPECT_EQ (crvd::levelToLampCount (false, printed[lamp]), lamp + 1) << printed[lamp] << " dB";
        EXPECT_EQ (crvd::levelToLampCount (false, printed[lamp] - 0.01f), lamp)
            << "just below " << printed[lamp] << " dB";
    }
    EXPECT_EQ (crvd::levelToLampCount (true, 6.0f), 0) << "bypassed";
}

// "The lit lamps then fall back by 5 % per audio block: about 38 dB per second with 512-sample
// blocks at 44.1 kHz."
TEST (GuideStageNumbers, MeterFallsAbout38DbPerSecondWith512SampleBlocks)
{
    testsupport::ProcessorHarness harness;
    harness.makeLinear();
    harness.prepare (kSampleRate, 512, 1);
    juce::AudioBuffer<float> block (1, 512);
    for (int i = 0; i < 8; ++i) // a steady level, through the filter's settling
    {
        std::fill_n (block.getWritePointer (0), 512, 0.25f);
        harness.process (block);
    }
    const auto silentBlocks = [&] (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            block.clear();
            harness.process (block);
        }
    };
    silentBlocks (10); // the filter's tail rings out first
    const double start = harness.processor->outputPeak.load();
    ASSERT_GT (start, 0.1);

    constexpr int blocksPerSecond = 86; // 86 x 512 samples: about one second
    silentBlocks (blocksPerSecond);
    const double seconds = blocksPerSecond * 512 / kSampleRate;
    EXPECT_NEAR (dbfs (harness.processor->outputPeak.load() / start) / seconds, -38.0, 0.5);
}
} // namespace
