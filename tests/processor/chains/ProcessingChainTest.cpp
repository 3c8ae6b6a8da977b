#include "processor/chains/ReferenceChain.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace
{
using testsupport::ProcessorHarness;
using Signal = std::vector<std::vector<float>>;

Signal constant (int channels, int length, float value)
{
    return Signal (size_t (channels), std::vector<float> (size_t (length), value));
}

// Silence long enough to arm the envelope, then a burst: a drum-like onset.
Signal quietThenBurst (int channels, int quiet, int burst, float level = 0.5f)
{
    Signal s = constant (channels, quiet + burst, 0.0f);
    for (auto& channel : s)
        for (int k = quiet; k < quiet + burst; ++k)
            channel[size_t (k)] = level * std::sin (0.05f * float (k));
    return s;
}

TEST (ProcessingChain, LinearChainGainAtZeroHertz)
{
    for (float outputLevel : { 0.0f, -6.0f, 12.0f })
    {
        ProcessorHarness h;
        h.makeLinear();
        h.set ("outputLevel", outputLevel);
        h.prepare (44100.0);
        const auto out = h.run (constant (2, 44100, 0.1f), 512);
        const float g = std::pow (10.0f, h.get ("outputLevel") / 20.0f);
        EXPECT_NEAR (out[0].back(), 0.1f * 2.548f * g, 0.1f * 2.548f * g * 1.0e-3f) << outputLevel;
        EXPECT_EQ (out[0].back(), out[1].back());
    }
}

TEST (ProcessingChain, BypassPassesInputAndFreezesState)
{
    ProcessorHarness h;
    h.set ("noise", 0.0f); // the twin below has a noise table of its own
    h.prepare (44100.0);
    auto input = quietThenBurst (2, 3000, 2000);
    h.run (input, 256);
    const float heldPeak = h.processor->outputPeak.load();
    ASSERT_GT (heldPeak, 0.0f);
    const auto stateBefore = h.processor->getChannelState (0);

    h.set ("bypass", 1.0f);
    h.set ("cutoff", 9000.0f);
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> dist (-2.0f, 2.0f);
    Signal noise = constant (2, 5000, 0.0f);
    for (auto& c : noise)
        for (auto& v : c)
            v = dist (rng);
    EXPECT_EQ (h.run (noise, 333), noise);
    EXPECT_EQ (h.processor->outputPeak.load(), heldPeak);
    const auto& stateAfter = h.processor->getChannelState (0);
    EXPECT_EQ (stateAfter.section1.y1, stateBefore.section1.y1);
    EXPECT_EQ (stateAfter.follower.counter, stateBefore.follower.counter);
    EXPECT_EQ (stateAfter.follower.quietCount, stateBefore.follower.quietCount);

    // Resuming continues exactly as an instance that never saw the bypassed blocks.
    ProcessorHarness twin;
    twin.set ("noise", 0.0f);
    twin.prepare (44100.0);
    twin.run (input, 256);
    h.set ("bypass", 0.0f);
    h.set ("cutoff", 500.0f);
    EXPECT_EQ (h.run (quietThenBurst (2, 100, 3000), 256), twin.run (quietThenBurst (2, 100, 3000), 256));
}

TEST (ProcessingChain, MonoSumOfOppositeChannelsIsSilence)
{
    ProcessorHarness h;
    h.makeLinear();
    h.set ("monoSum", 1.0f);
    h.prepare (48000.0);
    auto input = quietThenBurst (2, 10, 4000);
    for (auto& v : input[1])
        v = -v;
    input[0][0] = 0.7f;
    input[1][0] = -0.7f;
    const auto out = h.run (input, 512);
    for (size_t c = 0; c < 2; ++c)
        for (float v : out[c])
            ASSERT_EQ (v, 0.0f);
    EXPECT_EQ (h.processor->outputPeak.load(), 0.0f);
}

// Only mono and stereo layouts are offered; a caller that hands over more channels anyway gets the
// first two processed as a stereo pair and the others silenced.
TEST (ProcessingChain, ChannelsPastTheSecondAreSilenced)
{
    ProcessorHarness wide, stereo;
    for (auto* h : { &wide, &stereo })
    {
        h->set ("noise", 0.0f); // each instance has a noise table of its own
        h->prepare (48000.0, 4096, 2);
    }
    const auto input = quietThenBurst (4, 3000, 1000, 0.8f);
    juce::AudioBuffer<float> buffer (4, 4000);
    for (int ch = 0; ch < 4; ++ch)
        std::copy (input[size_t (ch)].begin(), input[size_t (ch)].end(), buffer.getWritePointer (ch));
    wide.process (buffer);

    const auto expected = stereo.run ({ input[0], input[1] }, 4000);
    for (int ch = 0; ch < 4; ++ch)
        for (int k = 0; k < 4000; ++k)
            ASSERT_EQ (buffer.getSample (ch, k), ch < 2 ? expected[size_t (ch)][size_t (k)] : 0.0f)
                << "channel " << ch << " sample " << k;
}

TEST (ProcessingChain, MonoSumOnAMonoBufferChangesNothing)
{
    ProcessorHarness summed, plain;
    for (auto* h : { &summed, &plain })
    {
        h->makeLinear();
        h->prepare (44100.0, 512, 1);
    }
    summed.set ("monoSum", 1.0f);
    const auto input = quietThenBurst (1, 2500, 2000);
    EXPECT_EQ (summed.run (input, 512), plain.run (input, 512));
}

// Runs one sample at a time after the cutoff was moved from 500 Hz to 5 kHz: it glides there in a
// straight line over `rampLength` samples, then stays.
void expectCutoffGlideFrom500To5000 (const ProcessorHarness& h, int rampLength)
{
    std::vector<float> cutoffs;
    for (int k = 0; k < rampLength + 10; ++k)
    {
        h.run (constant (1, 1, 0.0f), 1);
        cutoffs.push_back (h.processor->getChannelState (0).cachedCutoff);
    }
    for (int k = 0; k < rampLength - 1; ++k)
    {
        ASSERT_NEAR (cutoffs[size_t (k)], 500.0f + 4500.0f * float (k + 1) / float (rampLength), 0.05f) << k;
        ASSERT_LT (cutoffs[size_t (k)], 5000.0f);
    }
    for (int k = rampLength - 1; k < rampLength + 10; ++k)
        ASSERT_EQ (cutoffs[size_t (k)], 5000.0f) << k;
}

TEST (ProcessingChain, CutoffChangeRampsOverTwentyMilliseconds)
{
    for (double sr : { 44100.0, 48000.0 })
    {
        ProcessorHarness h;
        h.makeLinear();
        h.prepare (sr, 1);
        const int rampLength = int (std::floor (0.02 * sr));
        h.run (constant (1, 10, 0.0f), 1);
        EXPECT_EQ (h.processor->getChannelState (0).cachedCutoff, 500.0f);

        h.set ("cutoff", 5000.0f);
        ASSERT_NO_FATAL_FAILURE (expectCutoffGlideFrom500To5000 (h, rampLength));
    }
}

// How the controls reach a processor before its first block, and after it has played.
enum class Arrival
{
    setBeforePrepare,
    setAfterPrepare,
    restoredBeforePrepare,
    restoredAfterPrepare
};

struct ArrivalCase
{
    const char* name;
    Arrival arrival;
};

const ArrivalCase kArrivals[] = {
    { "set before prepareToPlay", Arrival::setBeforePrepare },
    { "set between prepareToPlay and the first block", Arrival::setAfterPrepare },
    { "restored before prepareToPlay", Arrival::restoredBeforePrepare },
    { "restored between prepareToPlay and the first block", Arrival::restoredAfterPrepare },
};

// Every smoothed control away from a fresh instance's value, and the chain linear but for them.
void setStartingControls (const ProcessorHarness& h)
{
    h.set ("cutoff", 10000.0f);
    h.set ("resonance", 0.15f);
    h.set ("envelopeAmount", 0.4f);
    h.set ("bit12", 0.0f);
    h.set ("saturation", 0.0f);
}

juce::MemoryBlock stateWithStartingControls()
{
    ProcessorHarness source;
    setStartingControls (source);
    juce::MemoryBlock state;
    source.processor->getStateInformation (state);
    return state;
}

void arrive (const ProcessorHarness& h, const juce::MemoryBlock& state, bool restored)
{
    if (restored)
        h.processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    else
        setStartingControls (h);
}

testsupport::ReferenceChain::Settings settingsOf (const ProcessorHarness& h)
{
    return { h.get ("cutoff"),         h.get ("resonance"),         h.get ("envelopeAmount"),
             h.get ("threshold"),      h.get ("outputLevel"),       h.get ("bit12") > 0.5f,
             h.get ("monoSum") > 0.5f, h.get ("saturation") > 0.5f, h.get ("noise") > 0.5f };
}

// Nothing to glide from yet: the first block plays the controls' own values from its first
// sample, however they came, just as the plain chain started at them does.
TEST (ProcessingChain, FirstBlockStartsAtTheControlsItFinds)
{
    constexpr int kBlock = 256, kLength = 20 * kBlock; // past the 20 ms a glide would take
    const auto state = stateWithStartingControls();
    for (const auto& c : kArrivals)
    {
        SCOPED_TRACE (c.name);
        const bool restored = c.arrival == Arrival::restoredBeforePrepare || c.arrival == Arrival::restoredAfterPrepare;
        const bool beforePrepare = c.arrival == Arrival::setBeforePrepare
                                   || c.arrival == Arrival::restoredBeforePrepare;
        const std::uint32_t instance = crvd::instanceCounter.load();
        ProcessorHarness h;
        if (beforePrepare)
            arrive (h, state, restored);
        h.prepare (48000.0, kBlock);
        if (! beforePrepare)
            arrive (h, state, restored);
        ASSERT_NEAR (h.get ("cutoff"), 10000.0f, 0.05f);

        std::mt19937 rng (7);
        Signal input = constant (2, kLength, 0.0f);
        for (auto& channel : input)
            for (auto& v : channel)
                v = std::uniform_real_distribution<float> (-0.5f, 0.5f) (rng);

        testsupport::ReferenceChain reference;
        const auto settings = settingsOf (h);
        reference.prepare (48000.0, crvd::noiseSeedForInstance (instance), settings);
        auto expected = input;
        for (int start = 0; start < kLength; start += kBlock)
        {
            Signal block (2);
            for (int ch = 0; ch < 2; ++ch)
                block[size_t (ch)].assign (input[size_t (ch)].begin() + start,
                                           input[size_t (ch)].begin() + start + kBlock);
            reference.process (block, settings);
            for (int ch = 0; ch < 2; ++ch)
                std::copy (block[size_t (ch)].begin(), block[size_t (ch)].end(), expected[size_t (ch)].begin() + start);
        }

        const auto out = h.run (input, kBlock);
        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t k = 0; k < out[ch].size(); ++k)
                ASSERT_EQ (out[ch][k], expected[ch][k]) << "channel " << ch << " sample " << k;
    }
}

// Once audio runs, every change glides over 20 ms, a restored state's as much as a host's; a new
// prepareToPlay starts again at the values it finds.
TEST (ProcessingChain, ChangesWhilePlayingGlideAndANewPrepareStartsAtTheControls)
{
    juce::MemoryBlock state;
    {
        ProcessorHarness source;
        source.makeLinear();
        source.set ("cutoff", 5000.0f);
        source.processor->getStateInformation (state);
    }
    const double sr = 44100.0;
    const int rampLength = int (std::floor (0.02 * sr));
    for (const bool restored : { false, true })
    {
        SCOPED_TRACE (restored ? "restored while playing" : "set while playing");
        ProcessorHarness h;
        h.makeLinear();
        h.prepare (sr, 1);
        h.run (constant (1, 10, 0.0f), 1);
        ASSERT_EQ (h.processor->getChannelState (0).cachedCutoff, 500.0f);

        if (restored)
            h.processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        else
            h.set ("cutoff", 5000.0f);
        ASSERT_NO_FATAL_FAILURE (expectCutoffGlideFrom500To5000 (h, rampLength));

        h.set ("cutoff", 800.0f);
        h.prepare (sr, 1);
        h.run (constant (1, 1, 0.0f), 1);
        EXPECT_NEAR (h.processor->getChannelState (0).cachedCutoff, 800.0f, 0.05f);
    }
}

TEST (ProcessingChain, CutoffIsHeldBelowNyquistAndAboveTwentyHertz)
{
    struct Case
    {
        double sr;
        float cutoff, envelopeAmount;
        float expected;
    };
    // With an envelope, the quiet spell and the burst drive the level to 1 at the rise's end.
    const Case cases[] = {
        { 44100.0, 20000.0f, 0.0f, 0.45f * 44100.0f },
        { 96000.0, 20000.0f, 0.0f, 20000.0f },
        { 44100.0, 20.0f, 0.0f, 20.0f },
        { 44100.0, 20.0f, 1.0f, 1280.0f },
        { 48000.0, 500.0f, 1.0f, 0.45f * 48000.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sr);
        ProcessorHarness h;
        h.makeLinear();
        h.set ("cutoff", c.cutoff);
        h.set ("envelopeAmount", c.envelopeAmount);
        h.prepare (c.sr, 1, 1);
        const int hold = int (c.sr * 0.05), rise = int (c.sr * 0.005);
        float highest = 0.0f;
        // The quiet spell also outlasts the smoothers' ramp from the defaults to the set values.
        const auto input = quietThenBurst (1, hold + 1, rise + 20, 0.9f);
        for (size_t k = 0; k < input[0].size(); ++k)
        {
            h.run ({ { input[0][k] } }, 1);
            if (k > size_t (hold))
                highest = std::max (highest, h.processor->getChannelState (0).cachedCutoff);
        }
        EXPECT_NEAR (highest, c.expected, c.expected * 1.0e-5f);
    }
}

TEST (ProcessingChain, EnvelopeAmountZeroLeavesTheCutoffStill)
{
    ProcessorHarness h;
    h.makeLinear();
    h.prepare (44100.0, 1, 1);
    const auto input = quietThenBurst (1, 2300, 3000, 0.9f);
    for (float x : input[0])
    {
        h.run ({ { x } }, 1);
        ASSERT_EQ (h.processor->getChannelState (0).cachedCutoff, 500.0f);
    }
    EXPECT_EQ (h.processor->getChannelState (0).follower.stage, crvd::EnvelopeFollower::Falling);
}

TEST (ProcessingChain, DefaultSweepFallsBackToTheBaseCutoff)
{
    ProcessorHarness h;
    h.prepare (44100.0, 1, 1);
    float previous = 0.0f, last = 0.0f;
    bool swept = false;
    const auto input = quietThenBurst (1, 2206, 14000, 0.9f);
    for (float x : input[0])
    {
        h.run ({ { x } }, 1);
        previous = last;
        last = h.processor->getChannelState (0).cachedCutoff;
        swept = swept || last > 10000.0f;
        if (swept && last == 500.0f)
            break;
    }
    EXPECT_TRUE (swept);
    // The fall ends with a step from about 1.23 x 500 Hz straight to 500 Hz.
    EXPECT_EQ (last, 500.0f);
    EXPECT_NEAR (previous, 500.0f * std::exp2 (6.0f * std::exp (-3.0f * 13229.0f / 13230.0f)), 0.01f);
    EXPECT_NEAR (previous / 500.0f, 1.23f, 0.01f);
}

// A host may announce any rate. The sweep table grows with it (a 400 MHz file once took 4.3 GB,
// 2.147 GHz aborted): above the rates the engine is made for it is not made, the sweeps are
// computed as they go, and an onset still sweeps the cutoff.
TEST (ProcessingChain, MemoryStaysBoundedWhateverRateTheHostAnnounces)
{
    constexpr std::size_t kMostTableBytes = 10u << 20; // the table at 768 kHz, with room
    for (const double rate : { 44100.0, 768000.0, 768000.5, 4.0e8, 2.147e9, 1.0e12,
                               std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
    {
        SCOPED_TRACE (rate);
        ProcessorHarness h;
        h.prepare (rate, 512, 2);
        EXPECT_LE (h.processor->sweepTableBytes(), kMostTableBytes);
        EXPECT_EQ (h.processor->sweepTableBytes() > 0, rate <= 768000.0);

        // Past the 50 ms of quiet that arm the envelope where that fits in a test.
        const bool arms = rate < 1.0e6;
        const auto output = h.run (quietThenBurst (2, arms ? static_cast<int> (0.06 * rate) : 4096, 4096), 512);
        for (const auto& channel : output)
            for (const float y : channel)
                ASSERT_TRUE (std::isfinite (y));
        if (arms)
        {
            EXPECT_GT (h.processor->getChannelState (0).cachedCutoff, 1000.0f);
        }
    }
}

TEST (ProcessingChain, StereoChannelsTriggerIndependentlyUnlessSummed)
{
    auto input = constant (2, 6000, 0.0f);
    for (int k = 2300; k < 6000; ++k) // only the left channel has an onset
        input[0][size_t (k)] = 0.5f;

    ProcessorHarness separate;
    separate.prepare (44100.0);
    separate.run (input, 64);
    EXPECT_NE (separate.processor->getChannelState (0).follower.stage, crvd::EnvelopeFollower::Idle);
    EXPECT_EQ (separate.processor->getChannelState (1).follower.stage, crvd::EnvelopeFollower::Idle);

    ProcessorHarness summed;
    summed.set ("monoSum", 1.0f);
    summed.prepare (44100.0);
    summed.run (input, 64);
    const auto& left = summed.processor->getChannelState (0).follower;
    const auto& right = summed.processor->getChannelState (1).follower;
    EXPECT_NE (left.stage, crvd::EnvelopeFollower::Idle);
    EXPECT_EQ (left.stage, right.stage);
    EXPECT_EQ (left.counter, right.counter);
}

TEST (ProcessingChain, NonFiniteInputLeavesNoTrace)
{
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        ProcessorHarness h;
        h.makeLinear();
        h.prepare (44100.0);
        auto input = constant (2, 4000, 0.0f);
        input[0][1000] = bad;
        input[1][1000] = -bad;
        const auto out = h.run (input, 512);
        for (size_t c = 0; c < 2; ++c)
            for (float v : out[c])
                ASSERT_EQ (v, 0.0f);

        // Over a running signal: every output finite, and the signal recovers its level.
        ProcessorHarness running;
        running.prepare (44100.0);
        auto dc = constant (2, 20000, 0.1f);
        dc[0][5000] = bad;
        const auto o = running.run (dc, 512);
        for (float v : o[0])
            ASSERT_TRUE (std::isfinite (v));
        EXPECT_NEAR (o[0].back(), o[1].back(), 1.0e-3f);
    }
}

TEST (ProcessingChain, OutputPeakHoldsAndDecays)
{
    ProcessorHarness h;
    h.makeLinear();
    h.prepare (44100.0);
    EXPECT_EQ (h.processor->outputPeak.load(), 0.0f);

    h.processor->outputPeak.store (0.8f);
    h.run (constant (2, 512, 0.0f), 512);
    EXPECT_FLOAT_EQ (h.processor->outputPeak.load(), 0.76f);

    // A louder block replaces the held value with its own peak, taken before the lo-fi stages.
    h.processor->outputPeak.store (0.01f);
    const auto out = h.run (constant (2, 4096, 0.3f), 4096);
    float peak = 0.0f;
    for (const auto& c : out)
        for (float v : c)
            peak = std::max (peak, std::abs (v));
    EXPECT_EQ (h.processor->outputPeak.load(), peak);

    // A zero-length block still decays the held value.
    juce::AudioBuffer<float> empty (2, 0);
    h.processor->outputPeak.store (0.5f);
    h.process (empty);
    EXPECT_FLOAT_EQ (h.processor->outputPeak.load(), 0.475f);

    h.prepare (44100.0);
    EXPECT_EQ (h.processor->outputPeak.load(), 0.0f);
}

TEST (ProcessingChain, MidiIsLeftAlone)
{
    ProcessorHarness h;
    h.prepare (44100.0);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 3);
    h.processor->processBlock (buffer, midi);
    EXPECT_EQ (midi.getNumEvents(), 1);
}

// Random sessions: sample rates, block sizes, channel counts and parameter changes between
// blocks, compared with the plain rendition of the chain.
TEST (ProcessingChain, MatchesTheReferenceChainSampleForSample)
{
    std::mt19937 rng (20261220);
    auto uniform = [&rng] (float lo, float hi)
    {
        return std::uniform_real_distribution<float> (lo, hi) (rng);
    };
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0 };

    for (int session = 0; session < 12; ++session)
    {
        SCOPED_TRACE (session);
        const double sr = rates[session % 4];
        const int numChannels = session % 3 == 2 ? 1 : 2;
        const std::uint32_t instance = crvd::instanceCounter.load();
        ProcessorHarness h;
        testsupport::ReferenceChain reference;
        testsupport::ReferenceChain::Settings settings;
        h.prepare (sr, 4096, numChannels);

        for (int block = 0; block < 40; ++block)
        {
            if (block % 5 == 0)
            {
                h.set ("cutoff", uniform (20.0f, 20000.0f));
                h.set ("resonance", uniform (0.01f, 0.2f));
                h.set ("envelopeAmount", uniform (0.0f, 1.0f));
                h.set ("threshold", uniform (-80.0f, -10.0f));
                h.set ("outputLevel", uniform (-48.0f, 12.0f));
                for (auto* id : { "bit12", "monoSum", "saturation", "noise" })
                    h.set (id, rng() % 2 ? 1.0f : 0.0f);
            }
            settings = { h.get ("cutoff"),         h.get ("resonance"),         h.get ("envelopeAmount"),
                         h.get ("threshold"),      h.get ("outputLevel"),       h.get ("bit12") > 0.5f,
                         h.get ("monoSum") > 0.5f, h.get ("saturation") > 0.5f, h.get ("noise") > 0.5f };
            // The first block starts at the values set before it.
            if (block == 0)
                reference.prepare (sr, crvd::noiseSeedForInstance (instance), settings);

            const int length = int (rng() % 1500);
            const bool loud = rng() % 3 == 0;
            Signal input = constant (numChannels, length, 0.0f);
            for (auto& channel : input)
                for (auto& v : channel)
                    v = loud ? uniform (-1.5f, 1.5f) : uniform (-1.0e-4f, 1.0e-4f);

            auto out = input;
            if (length > 0)
                out = h.run (input, length);
            else
            {
                juce::AudioBuffer<float> empty (numChannels, 0);
                h.process (empty);
            }
            auto expected = input;
            if (length > 0)
                reference.process (expected, settings);
            else
                reference.peak *= 0.95f;

            for (int c = 0; c < numChannels; ++c)
                for (int k = 0; k < length; ++k)
                    ASSERT_EQ (out[size_t (c)][size_t (k)], expected[size_t (c)][size_t (k)])
                        << "block " << block << " channel " << c << " sample " << k;
            ASSERT_EQ (h.processor->outputPeak.load(), reference.peak);
        }
    }
}

TEST (ProcessingChain, BlockSizeDoesNotChangeTheOutput)
{
    const auto input = quietThenBurst (2, 3000, 9000, 0.8f);
    // Noise off: every harness is its own instance with its own noise table.
    std::vector<Signal> quiet;
    for (int blockSize : { 1, 7, 64, 512, 4096 })
    {
        ProcessorHarness h;
        h.set ("noise", 0.0f);
        h.set ("resonance", 0.15f);
        h.prepare (48000.0, blockSize);
        quiet.push_back (h.run (input, blockSize));
    }
    for (size_t i = 1; i < quiet.size(); ++i)
        EXPECT_EQ (quiet[i], quiet[0]) << i;
}
} // namespace
