/*
 * Checks the noise generator both directly, through its seed and table functions, and as heard at
 * the output of a whole processor. The processor tests feed silence through a linear chain, so
 * each output sample can be compared with a scaled table entry. Parameters are set first, then
 * prepare fixes rate, block size and channels, then run yields the output. The seed depends on how
 * many processors the process has already made, so only the test that starts its own process can
 * name it in advance.
 */
#include "source/processor/stages/lofi/TwelveBitQuantiser.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace
{
using testsupport::ProcessorHarness;
using Table = std::array<float, crvd::NoiseSource::kTableSize>;

Table tableForSeed (std::uint32_t seed)
{
    Table t;
    crvd::fillStandardNormalTable (t, seed);
    return t;
}

// A silent input through a linear chain leaves exactly the noise at the output.
ProcessorHarness noiseOnly (bool monoSum = false)
{
    ProcessorHarness h;
    h.makeLinear();
    h.set ("noise", 1.0f);
    h.set ("monoSum", monoSum ? 1.0f : 0.0f);
    return h;
}

// Zeros indexed as [channel][sample], the layout that run takes and returns.
std::vector<std::vector<float>> silence (int channels, int length)
{
    return std::vector<std::vector<float>> (static_cast<size_t> (channels),
                                            std::vector<float> (static_cast<size_t> (length), 0.0f));
}

TEST (NoiseSource, SeedsFollowTheInstanceIndex)
{
    EXPECT_EQ (crvd::noiseSeedForInstance (0), 4242u);
    EXPECT_EQ (crvd::noiseSeedForInstance (1), static_cast<std::uint32_t> ((4242ull + 2654435761ull) % (1ull << 32)));
    // The sum is formed in 64 bits and then reduced, to match 32-bit wrap-around. Index 3 gives
    // 7963311525, which wraps once to 3668344229; index 1 stays below 2^32.
    EXPECT_EQ (crvd::noiseSeedForInstance (3),
               static_cast<std::uint32_t> ((4242ull + 3ull * 2654435761ull) % (1ull << 32)));
}

TEST (NoiseSource, TableIsStandardNormal)
{
    const auto t = tableForSeed (4242);
    // The 0.0 start value makes accumulate add in double; 0.0f would round the running sum to
    // float at each entry.
    const double mean = std::accumulate (t.begin(), t.end(), 0.0) / t.size();
    double sumSquares = 0.0, fourth = 0.0;
    for (float v : t)
    {
        sumSquares += (v - mean) * (v - mean);
        fourth += std::pow (v - mean, 4.0);
    }
    const double variance = sumSquares / t.size();
    EXPECT_NEAR (mean, 0.0, 0.03);
    EXPECT_NEAR (variance, 1.0, 0.04);
    EXPECT_NEAR (fourth / t.size() / (variance * variance), 3.0, 0.2); // Gaussian kurtosis
    EXPECT_EQ (std::count (t.begin(), t.end(), 0.0f), 0);

    // Equal seeds must rebuild equal tables, because other tests compare processor output with a
    // table made here from the seed alone.
    EXPECT_EQ (tableForSeed (4242), t);
    EXPECT_NE (tableForSeed (4243), t);
}

TEST (NoiseSource, FirstProcessorOfAProcessUsesSeed4242)
{
    // Runs in a fresh process so that no earlier processor has taken instance 0.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The child reports through its exit code, so the 3000 comparisons fold into one flag. One
    // channel uses one entry per sample, which pairs output k with entry k.
    EXPECT_EXIT (
        {
            bool same = true;
            {
                auto h = noiseOnly();
                h.prepare (44100.0, 256, 1);
                const auto out = h.run (silence (1, 3000), 256);
                const auto expected = tableForSeed (4242);
                for (size_t k = 0; k < out[0].size(); ++k)
                    same = same && out[0][k] == expected[k] * crvd::NoiseSource::kScale;
            } // the processor and its update worker end before the process does
            std::exit (same ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
}

TEST (NoiseSource, EachProcessorHasItsOwnTable)
{
    auto a = noiseOnly();
    auto b = noiseOnly();
    a.prepare (48000.0, 128, 1);
    b.prepare (48000.0, 128, 1);
    const auto outA = a.run (silence (1, 2048), 128);
    const auto outB = b.run (silence (1, 2048), 128);
    EXPECT_NE (outA, outB);

    // Consecutive processors use consecutive instance seeds.
    bool matchesNeighbourSeed = false;
    // Earlier tests may have made processors, so the index of `a` is unknown. The search looks for
    // a k whose table starts with a's first sample while table k + 1 starts with b's.
    auto table = tableForSeed (crvd::noiseSeedForInstance (0));
    for (std::uint32_t k = 0; k < 1024 && ! matchesNeighbourSeed; ++k)
    {
        const auto nextTable = tableForSeed (crvd::noiseSeedForInstance (k + 1));
        matchesNeighbourSeed = outA[0][0] == table[0] * crvd::NoiseSource::kScale
                               && outB[0][0] == nextTable[0] * crvd::NoiseSource::kScale;
        // Carried over so that each round fills only one new table.
        table = nextTable;
    }
    EXPECT_TRUE (matchesNeighbourSeed);
}

// Level as 10 log10 of the mean square: a constant 0.1 gives 0.01, so -20 dB. `from` must be below
// the size, as an empty range divides 0 by 0. An all-zero buffer gives minus infinity.
double rmsDb (const std::vector<float>& v, size_t from = 0)
{
    double sum = 0.0;
    for (size_t i = from; i < v.size(); ++i)
        sum += double (v[i]) * v[i];
    return 10.0 * std::log10 (sum / double (v.size() - from));
}

TEST (NoiseSource, SilentInputGivesHissAtMinus75Dbfs)
{
    auto h = noiseOnly();
    h.prepare (44100.0);
    const auto out = h.run (silence (2, 44100), 512);
    // -75 dB is an rms of about 0.000178, and 0.3 dB allows roughly 3.5 % either way.
    EXPECT_NEAR (rmsDb (out[0]), -75.0, 0.3);
    EXPECT_NEAR (rmsDb (out[1]), -75.0, 0.3);
}

TEST (NoiseSource, NoiseIsAddedAfterTheQuantiser)
{
    auto h = noiseOnly();
    h.set ("bit12", 1.0f);
    h.prepare (44100.0, 512, 1);
    const auto out = h.run (silence (1, 8192), 512);
    const double mean = std::accumulate (out[0].begin(), out[0].end(), 0.0) / static_cast<double> (out[0].size());
    // The quantiser turns silence into -1/4095, about -0.000244, and noise that averages near zero
    // leaves that offset as the mean.
    EXPECT_NEAR (mean, -1.0 / 4095.0, 1.0e-5);
    // Not quantised: the values are not on the 12-bit grid.
    const auto offGrid = std::count_if (out[0].begin(), out[0].end(),
                                        [] (float v) { return std::abs (v - crvd::quantise12 (v)) > 1.0e-6f; });
    EXPECT_GT (offGrid, 8000);
}

TEST (NoiseSource, StereoChannelsTakeAlternateEntriesAndMonoSumShares)
{
    auto stereo = noiseOnly (false);
    stereo.prepare (44100.0);
    const auto s = stereo.run (silence (2, 4096), 512);

    auto mono = noiseOnly (true);
    mono.prepare (44100.0);
    const auto m = mono.run (silence (2, 4096), 512);

    // The mono-sum instance reads one entry per sample, the stereo one two: the stereo left
    // channel at k is entry 2k, the right 2k + 1 of its own table.
    EXPECT_EQ (m[0], m[1]);
    double correlation = 0.0;
    for (size_t k = 0; k < 4096; ++k)
        correlation += double (s[0][k]) * s[1][k];
    // Dividing by both channels' energies bounds the result to -1..1. Identical channels would
    // give 1, while 4096 independent pairs typically stay near 1/64, about 0.016.
    correlation /= std::sqrt (std::inner_product (s[0].begin(), s[0].end(), s[0].begin(), 0.0)
                              * std::inner_product (s[1].begin(), s[1].end(), s[1].begin(), 0.0));
    EXPECT_LT (std::abs (correlation), 0.06);
}

TEST (NoiseSource, PatternRepeatsAfterTheTable)
{
    auto h = noiseOnly();
    h.prepare (44100.0, 512, 1);
    // The extra 100 samples read past the end of the table, so sample 16384 must equal sample 0.
    const auto out = h.run (silence (1, 16384 + 100), 512);
    for (size_t k = 0; k < 100; ++k)
        ASSERT_EQ (out[0][k], out[0][k + 16384]);
}

TEST (NoiseSource, SwitchedOffNoiseDoesNotAdvanceAndPrepareRestarts)
{
    auto withPause = noiseOnly();
    withPause.prepare (44100.0, 100, 1);
    const auto first = withPause.run (silence (1, 100), 100);
    withPause.set ("noise", 0.0f);
    // Had these 300 samples moved the read position, `second` would start at entry 400 instead of
    // 100 and the comparison with the unbroken run below would fail.
    const auto paused = withPause.run (silence (1, 300), 100);
    withPause.set ("noise", 1.0f);
    const auto second = withPause.run (silence (1, 100), 100);

    for (float v : paused[0])
        EXPECT_EQ (v, 0.0f);

    // A new prepare starts the table again from its first entry.
    withPause.prepare (44100.0, 100, 1);
    const auto restarted = withPause.run (silence (1, 200), 100);
    std::vector<float> continuous (first[0]);
    continuous.insert (continuous.end(), second[0].begin(), second[0].end());
    EXPECT_EQ (restarted[0], continuous);

    // Releasing in between must make no difference: prepare alone decides where the table starts.
    withPause.processor->releaseResources();
    withPause.prepare (44100.0, 100, 1);
    EXPECT_EQ (withPause.run (silence (1, 200), 100)[0], continuous);
}
} // namespace
