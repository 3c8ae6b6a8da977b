/*
 * Times the two-lane chain without the processor around it, for each pairing of encoding and
 * steady or gliding cutoff, and prints the medians as a table. kRows drives the registration, and
 * nameOf links the two halves: the table rebuilds a row's name to look up its median. Where
 * CRVD_HAS_LANE_CHAIN is off, both public functions do nothing.
 */
#include "LaneEncodings.h"

#include "BenchmarkSignal.h"

#include "source/processor/chains/lanes/LaneChain.h"
#include "source/processor/stages/lofi/NoiseSource.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace bench
{
namespace
{
#if CRVD_HAS_LANE_CHAIN
using crvd::chain::lanes::Encoding;

struct Row
{
    Encoding encoding;
    const char* encodingName;
    bool cutoffGliding;
};

// The registered closures keep references to these rows and run later, so the rows need static
// storage.
constexpr Row kRows[] = { { Encoding::sse2, "sse2", false },
                          { Encoding::avx, "avx", false },
                          { Encoding::sse2, "sse2", true },
                          { Encoding::avx, "avx", true } };

// Gives, for instance, "lanes/avx/gliding/512". The block size must stay last, because
// SummaryReporter reads it from behind the final slash to work out the cost per sample.
std::string nameOf (const Row& row)
{
    return std::string ("lanes/") + row.encodingName + (row.cutoffGliding ? "/gliding/" : "/steady/")
           + std::to_string (kDefaultBlockSize);
}

// The processor's defaults: cutoff 500 Hz, resonance 0.032, attack 1, threshold -35 dB, output
// 0 dB, saturation, 12 bits and noise on. Gliding, the cutoff moves 1 % per block between 200 Hz
// and 5 kHz, as a smoother that never settles.
void runChain (benchmark::State& state, const Row& row)
{
    const auto sampleRate = static_cast<float> (kSampleRate);
    crvd::ChannelState left;
    left.sampleRate = sampleRate;
    left.follower.prepare (kSampleRate);
    left.shelf.prepare (sampleRate);
    crvd::ChannelState right = left;
    crvd::SweepCache sweep;
    sweep.prepare (left.follower);
    crvd::NoiseSource noise;

    // The threshold is handed over as an amplitude: -35 dB is 10^(-35/20), about 0.0178.
    const crvd::chain::ChannelSettings settings { crvd::portable::pow10 (-35.0f / 20.0f), 1.0f, true, true, true };
    crvd::chain::SharedSamples shared;
    shared.sweep = &sweep;
    // Has to agree with the loop below, which leaves the cutoff values filled in here alone unless
    // the row glides.
    shared.cutoffAndResonanceSteady = ! row.cutoffGliding;
    std::fill (std::begin (shared.cutoff), std::end (shared.cutoff), 500.0f);
    std::fill (std::begin (shared.resonance), std::end (shared.resonance), crvd::mapResonance (0.032f));
    std::fill (std::begin (shared.depth), std::end (shared.depth), 1.0f);

    juce::AudioBuffer<float> block (kNumChannels, kDefaultBlockSize);
    LoopedInput input;
    float cutoff = 500.0f, step = 1.01f;
    auto processOne = [&]
    {
        input.next (block, kDefaultBlockSize);
        for (int start = 0; start < kDefaultBlockSize; start += crvd::chain::SharedSamples::kLength)
        {
            const int length = std::min (crvd::chain::SharedSamples::kLength, kDefaultBlockSize - start);
            // Spread over the samples, 1 % per block is a factor of 1 + 0.01 / 512 each, and 512
            // of them multiply to about 1.01. The cutoff carries over from chunk to chunk, so the
            // glide does not jump at their borders.
            if (row.cutoffGliding)
                for (int k = 0; k < length; ++k)
                    shared.cutoff[k] = cutoff *= (1.0f + (step - 1.0f) / static_cast<float> (kDefaultBlockSize));
            noise.drawNoise (true, false, kNumChannels, shared.noise, length);
            crvd::chain::lanes::processChunkInLanes (left, right, block.getWritePointer (0) + start,
                                                     block.getWritePointer (1) + start, length, shared, settings,
                                                     row.encoding);
        }
        // Past either end of the range the glide turns round: a step of 1.01 becomes about 0.990,
        // and the other way at the bottom.
        if (cutoff > 5000.0f || cutoff < 200.0f)
            step = 1.0f / step;
    };
    // Untimed blocks, about two seconds of audio, let the chain settle; a gliding cutoff has
    // climbed from 500 Hz to about 3.7 kHz by then.
    for (int i = 0; i < 200; ++i)
        processOne();

    for (auto _ : state)
    {
        processOne();
        benchmark::DoNotOptimize (block.getWritePointer (0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * kDefaultBlockSize * kNumChannels);
}
#endif
} // namespace

void registerLaneEncodingBenchmarks (void (*configure) (benchmark::internal::Benchmark*))
{
#if CRVD_HAS_LANE_CHAIN
    // AVX rows are left out where the processor cannot run them; the table then finds no median
    // for them.
    for (const auto& row : kRows)
        if (row.encoding != Encoding::avx || crvd::chain::lanes::avxAvailable())
            configure (benchmark::RegisterBenchmark (nameOf (row).c_str(),
                                                     [&row] (benchmark::State& state) { runChain (state, row); }));
#else
    (void) configure;
#endif
}

void printLaneEncodingTable (std::ostream& out, const std::map<std::string, double>& medianNanosPerSample)
{
#if CRVD_HAS_LANE_CHAIN
    const auto median = [&medianNanosPerSample] (const Row& row)
    {
        const auto found = medianNanosPerSample.find (nameOf (row));
        return found == medianNanosPerSample.end() ? 0.0 : found->second;
    };
    char line[160];
    out << "\nThe two-lane chain alone by instruction encoding (same output bits), default settings\n\n";
    std::snprintf (line, sizeof (line), "%-42s %14s %14s %10s\n", "controls", "SSE2 ns/s/ch", "AVX ns/s/ch",
                   "AVX/SSE2");
    out << line;
    for (const bool gliding : { false, true })
    {
        const double sse2 = median ({ Encoding::sse2, "sse2", gliding });
        const double avx = median ({ Encoding::avx, "avx", gliding });
        // Without the SSE2 figure there is nothing to divide by, so the row is dropped. With 2.0
        // ns for SSE2 and 1.5 ns for AVX the last column reads 0.750x.
        if (sse2 <= 0.0)
            continue;
        const char* label = gliding ? "envelope on every onset, cutoff gliding" : "envelope on every onset, steady";
        if (avx > 0.0)
            std::snprintf (line, sizeof (line), "%-42s %14.3f %14.3f %9.3fx\n", label, sse2, avx, avx / sse2);
        else
            std::snprintf (line, sizeof (line), "%-42s %14.3f %14s %10s\n", label, sse2, "no AVX", "-");
        out << line;
    }
#else
    (void) out;
    (void) medianNanosPerSample;
#endif
}
} // namespace bench
