#include "source/processor/chains/lanes/LaneChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#if CRVD_HAS_LANE_CHAIN
namespace
{
using namespace crvd;

ChannelState preparedChannel (double sampleRate)
{
    ChannelState s;
    s.sampleRate = static_cast<float> (sampleRate);
    s.follower.prepare (sampleRate);
    s.shelf.prepare (s.sampleRate);
    return s;
}

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

void expectSameState (const ChannelState& a, const ChannelState& b)
{
    const float fa[] = { a.section1.x1, a.section1.x2,    a.section1.y1,  a.section1.y2,
                         a.section1.b0, a.section1.b1,    a.section1.c1,  a.section1.c2,
                         a.section2.x1, a.section2.y2,    a.shelf.x1,     a.shelf.y1,
                         a.shelf.y2,    a.follower.level, a.cachedCutoff, a.cachedResonance };
    const float fb[] = { b.section1.x1, b.section1.x2,    b.section1.y1,  b.section1.y2,
                         b.section1.b0, b.section1.b1,    b.section1.c1,  b.section1.c2,
                         b.section2.x1, b.section2.y2,    b.shelf.x1,     b.shelf.y1,
                         b.shelf.y2,    b.follower.level, b.cachedCutoff, b.cachedResonance };
    for (std::size_t i = 0; i < std::size (fa); ++i)
        EXPECT_TRUE (sameBits (fa[i], fb[i])) << "field " << i << ": " << fa[i] << " vs " << fb[i];
    EXPECT_EQ (a.follower.stage, b.follower.stage);
    EXPECT_EQ (a.follower.counter, b.follower.counter);
    EXPECT_EQ (a.follower.quietCount, b.follower.quietCount);
}

// Input with what exercises every branch: silence and onsets for the follower, peaks beyond the
// saturation knees, and now and then a NaN or an infinity that the recursions must recover from.
// Each channel has a period of its own, so that one lane's envelope runs while the other is idle,
// triggers or sees loud samples without a quiet spell before them.
float nextInput (std::mt19937& rng, int k, int period)
{
    const int position = k % period;
    if (rng() % 2500 == 0)
        return rng() % 2 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    const bool quietSpell = position < period / 2 || (position / 97) % 5 == 0;
    const float level = quietSpell ? 1.0e-4f : (rng() % 7 == 0 ? 40.0f : 1.2f);
    return std::uniform_real_distribution<float> (-level, level) (rng);
}

// A chunk's shared values: each sample's cutoff from `nextCutoff` and envelope depth from
// `depthAt` (the sample's index in the chunk), the resonance given, and a faint noise.
template <typename NextCutoff, typename DepthAt>
chain::SharedSamples chunkValues (std::mt19937& rng, int length, SweepCache* sweep, bool steady,
                                  NextCutoff&& nextCutoff, float resonance, DepthAt&& depthAt)
{
    chain::SharedSamples shared {};
    shared.sweep = sweep;
    shared.cutoffAndResonanceSteady = steady;
    for (int k = 0; k < length; ++k)
    {
        shared.cutoff[k] = nextCutoff();
        shared.resonance[k] = resonance;
        shared.depth[k] = depthAt (k);
        shared.noise[2 * k] = std::uniform_real_distribution<float> (-1.0e-3f, 1.0e-3f) (rng);
        shared.noise[2 * k + 1] = std::uniform_real_distribution<float> (-1.0e-3f, 1.0e-3f) (rng);
    }
    return shared;
}

// Every switch setting and both drive levels in turn.
chain::ChannelSettings settingsForChunk (int chunk)
{
    return { 0.0177828f, chunk % 3 == 0 ? 2.0f : 0.7f, chunk % 2 == 0, chunk % 4 < 2, chunk % 8 < 4 };
}

// One stereo chunk through both chains: every output sample and the peak bit for bit the same.
void expectSameStereoChunk (ChannelState& scalarLeft, ChannelState& scalarRight, ChannelState& lanesLeft,
                            ChannelState& lanesRight, std::vector<float> left, std::vector<float> right,
                            const chain::SharedSamples& shared, const chain::ChannelSettings& settings,
                            chain::lanes::Encoding encoding, int chunk)
{
    const int length = static_cast<int> (left.size());
    auto scalarL = left, scalarR = right;
    const float scalarPeak = chain::processChunk (scalarLeft, scalarRight, scalarL.data(), scalarR.data(), length,
                                                  shared, settings);
    const float lanesPeak = chain::lanes::processChunkInLanes (lanesLeft, lanesRight, left.data(), right.data(), length,
                                                               shared, settings, encoding);
    for (std::size_t k = 0; k < left.size(); ++k)
    {
        ASSERT_TRUE (sameBits (left[k], scalarL[k]))
            << "chunk " << chunk << " sample " << k << ": " << left[k] << " vs " << scalarL[k];
        ASSERT_TRUE (sameBits (right[k], scalarR[k]))
            << "chunk " << chunk << " sample " << k << ": " << right[k] << " vs " << scalarR[k];
    }
    ASSERT_TRUE (sameBits (lanesPeak, scalarPeak)) << "chunk " << chunk;
}

// The two-lane chain gives each channel the scalar chain's output bit for bit, with the state
// left behind equal too, over chunks with steady and moving controls and every switch setting.
// Every instruction encoding of the target (SSE2 and AVX, or NEON), and with the sweep cache the
// same bits again, whether an entry is found or not.
class LaneChain : public testing::TestWithParam<std::tuple<chain::lanes::Encoding, bool>>
{
};

TEST_P (LaneChain, MatchesTheScalarChainBitForBit)
{
    const auto encoding = std::get<0> (GetParam());
    const bool withSweepCache = std::get<1> (GetParam());
    if (encoding == chain::lanes::Encoding::avx && ! chain::lanes::avxAvailable())
        GTEST_SKIP() << "this processor has no AVX";
    std::mt19937 rng (20261221);
    for (const double sampleRate : { 22050.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (sampleRate);
        SweepCache cache;
        cache.prepare (preparedChannel (sampleRate).follower);
        ChannelState scalarLeft = preparedChannel (sampleRate), scalarRight = scalarLeft;
        ChannelState lanesLeft = scalarLeft, lanesRight = scalarLeft;
        ChannelState scalarMono = scalarLeft, lanesMono = scalarLeft;

        float cutoff = 500.0f;
        int sample = 0;
        for (int chunk = 0; chunk < 3000; ++chunk)
        {
            const int length = 1 + static_cast<int> (rng() % chain::SharedSamples::kLength);
            // Controls mostly steady, so that sweeps repeat with the same key.
            const bool moving = chunk % 300 < 10;
            const auto shared = chunkValues (
                rng, length, withSweepCache ? &cache : nullptr, ! moving,
                [&] { return moving ? cutoff = std::uniform_real_distribution<float> (20.0f, 9000.0f) (rng) : cutoff; },
                0.1f * static_cast<float> ((chunk / 700) % 4), [chunk] (int) { return chunk % 7 == 0 ? 0.0f : 0.8f; });
            const auto settings = settingsForChunk (chunk);

            std::vector<float> left (static_cast<std::size_t> (length)), right (left.size()), mono (left.size());
            for (int k = 0; k < length; ++k)
            {
                left[static_cast<std::size_t> (k)] = nextInput (rng, sample + k, 5000);
                right[static_cast<std::size_t> (k)] = nextInput (rng, sample + k, 7300);
                mono[static_cast<std::size_t> (k)] = nextInput (rng, sample + k, 6100);
            }
            sample += length;

            expectSameStereoChunk (scalarLeft, scalarRight, lanesLeft, lanesRight, left, right, shared, settings,
                                   encoding, chunk);
            ASSERT_FALSE (HasFatalFailure());
            auto scalarM = mono;
            const float scalarMonoPeak = chain::processChunk (scalarMono, scalarM.data(), length, shared, settings);
            const float lanesMonoPeak = chain::lanes::processChunkInLanes (lanesMono, mono.data(), length, shared,
                                                                           settings, encoding);
            for (std::size_t k = 0; k < mono.size(); ++k)
                ASSERT_TRUE (sameBits (mono[k], scalarM[k])) << "chunk " << chunk << " sample " << k;
            ASSERT_TRUE (sameBits (lanesMonoPeak, scalarMonoPeak)) << "chunk " << chunk;
        }
        expectSameState (lanesLeft, scalarLeft);
        expectSameState (lanesRight, scalarRight);
        expectSameState (lanesMono, scalarMono);
    }
}

// How the envelope depth moves (the Attack control's smoother), sample `n` of chunk `chunk`.
struct DepthCourse
{
    const char* name;
    float (*depthAt) (int chunk, int n);
};

const DepthCourse kDepthCourses[] = {
    // Steady within a chunk, off for every eleventh.
    { "SteadyOffNowAndThen",
      [] (int chunk, int)
      {
          return chunk % 11 == 0 ? 0.0f : 0.8f;
      } },
    // Off for 1500 samples, then raised again over 800: many times in each fall, at any place
    // in a chunk, so that an envelope falling in both lanes takes up a depth rising from zero
    // where nothing in the chunk has retuned yet.
    { "RisingFromZero",
      [] (int, int n)
      {
          return std::min (0.8f, 0.001f * static_cast<float> (std::max (0, n % 3000 - 1500)));
      } },
    // On and off every 37 samples.
    { "SwitchedOnAndOff",
      [] (int, int n)
      {
          return (n / 37) % 2 == 0 ? 0.0f : 0.8f;
      } },
    // Moving all the time, never off.
    { "Gliding",
      [] (int, int n)
      {
          return 0.5f + 0.4f * std::sin (0.0007f * static_cast<float> (n));
      } },
};

// Channels whose envelopes run in step, as they mostly do on a stereo source: the right input is
// the left one negated (now and then a signal of its own with the same quiet spells), so that both
// lanes retune from the same bits while their filters see different signals; under each course of
// the envelope depth. Once more with the right channel at another sample rate, where the lanes'
// cutoffs and coefficients must stay apart, and once with the right channel's onsets late, so
// that both envelopes fall at different counts.
TEST_P (LaneChain, MatchesTheScalarChainWithEnvelopesInStep)
{
    const auto encoding = std::get<0> (GetParam());
    const bool withSweepCache = std::get<1> (GetParam());
    if (encoding == chain::lanes::Encoding::avx && ! chain::lanes::avxAvailable())
        GTEST_SKIP() << "this processor has no AVX";
    struct Pairing
    {
        double rightRate;
        int rightLag; // samples the right channel's signal lags behind the left one's
    };
    for (const auto& course : kDepthCourses)
        for (const Pairing pairing : { Pairing { 48000.0, 0 }, Pairing { 44100.0, 0 }, Pairing { 48000.0, 300 } })
        {
            SCOPED_TRACE (std::string (course.name) + ", right channel at " + std::to_string (pairing.rightRate)
                          + " Hz, " + std::to_string (pairing.rightLag) + " samples late");
            std::mt19937 rng (20261222);
            SweepCache cache;
            cache.prepare (preparedChannel (48000.0).follower);
            ChannelState scalarLeft = preparedChannel (48000.0), scalarRight = preparedChannel (pairing.rightRate);
            ChannelState lanesLeft = scalarLeft, lanesRight = scalarRight;

            float cutoff = 500.0f;
            int sample = 0;
            std::vector<float> history; // the left input, for the right channel's late copy
            for (int chunk = 0; chunk < 3000; ++chunk)
            {
                const int length = 1 + static_cast<int> (rng() % chain::SharedSamples::kLength);
                // A gliding cutoff for a third of the chunks: then nothing is recalled from the cache.
                const bool moving = chunk % 30 < 10;
                const auto glide = [&]
                {
                    if (moving)
                        cutoff = std::min (
                            9000.0f,
                            std::max (20.0f, cutoff * std::uniform_real_distribution<float> (0.97f, 1.03f) (rng)));
                    return cutoff;
                };
                const auto shared = chunkValues (rng, length, withSweepCache ? &cache : nullptr, ! moving, glide,
                                                 0.1f * static_cast<float> ((chunk / 500) % 4),
                                                 [&] (int k) { return course.depthAt (chunk, sample + k); });

                const bool ownSignal = chunk % 9 == 8;
                std::vector<float> left (static_cast<std::size_t> (length)), right (left.size());
                for (int k = 0; k < length; ++k)
                {
                    const auto at = static_cast<std::size_t> (k);
                    left[at] = nextInput (rng, sample + k, 5000);
                    history.push_back (left[at]);
                    const int from = sample + k - pairing.rightLag;
                    const float lagged = from >= 0 ? history[static_cast<std::size_t> (from)] : 0.0f;
                    right[at] = ownSignal ? nextInput (rng, sample + k, 5000) : -lagged;
                }
                sample += length;

                expectSameStereoChunk (scalarLeft, scalarRight, lanesLeft, lanesRight, left, right, shared,
                                       settingsForChunk (chunk), encoding, chunk);
                ASSERT_FALSE (HasFatalFailure());
            }
            expectSameState (lanesLeft, scalarLeft);
            expectSameState (lanesRight, scalarRight);
        }
}

// Before prepareToPlay the followers have no timing and the cache no tables: an onset then must
// not reach into the cache.
TEST (LaneChainUnprepared, LeavesAnEmptySweepCacheAlone)
{
    ChannelState left, right;
    SweepCache unprepared;
    chain::SharedSamples shared {};
    shared.sweep = &unprepared;
    shared.cutoffAndResonanceSteady = true;
    for (int k = 0; k < chain::SharedSamples::kLength; ++k)
    {
        shared.cutoff[k] = 500.0f;
        shared.resonance[k] = 0.05f;
        shared.depth[k] = 1.0f;
        shared.noise[2 * k] = shared.noise[2 * k + 1] = 0.0f;
    }
    const chain::ChannelSettings settings { 0.01f, 1.0f, true, false, false };
    std::vector<float> l (chain::SharedSamples::kLength, 0.5f), r = l;
    std::vector<float> scalarL = l, scalarR = r;
    ChannelState scalarLeft, scalarRight;

    chain::lanes::processChunkInLanes (left, right, l.data(), r.data(), chain::SharedSamples::kLength, shared, settings,
                                       chain::lanes::fastestEncoding());
    chain::processChunk (scalarLeft, scalarRight, scalarL.data(), scalarR.data(), chain::SharedSamples::kLength, shared,
                         settings);
    for (std::size_t k = 0; k < l.size(); ++k)
        ASSERT_TRUE (sameBits (l[k], scalarL[k]) && sameBits (r[k], scalarR[k])) << k;
    expectSameState (left, scalarLeft);
}

INSTANTIATE_TEST_SUITE_P (EncodingsAndSweepCache, LaneChain,
                          testing::Combine (testing::ValuesIn (chain::lanes::kCompiledEncodings), testing::Bool()),
                          [] (const auto& paramInfo)
                          {
                              return std::string (chain::lanes::encodingName (std::get<0> (paramInfo.param)))
                                     + (std::get<1> (paramInfo.param) ? "_cached" : "_computed");
                          });

TEST (LaneLevels, TwelveBitLevelsAreTheTablesLevels)
{
    for (int code = 0; code < 4096; code += 4)
    {
        using namespace chain::lanes;
        alignas (16) float levels[4];
        storeFourAligned (
            levels, twelveBitLevel (toFloats (joinLower (pairInts (code, code + 1), pairInts (code + 2, code + 3)))));
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE (sameBits (levels[i], detail::kQuantise12Levels.level[code + i])) << code + i;
    }
}
} // namespace
#endif
