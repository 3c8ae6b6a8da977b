/*
 * Holds what the WAV and AIFF readers share, and the entry point that picks between them. WAV is
 * tried first, and only otherFormat passes the file on to the AIFF reader, so a refused WAV keeps
 * its own reason.
 */
#include "SampleLayout.h"

#include "source/processor/SupportedSampleRates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace crvd::render
{
namespace
{
std::string hertz (double rate)
{
    char text[64];
    // %g alone would print 1000000 as 1e+06; the upper bound keeps the %.0f text within the
    // buffer.
    if (rate == std::floor (rate) && std::abs (rate) < 1e15)
        std::snprintf (text, sizeof (text), "%.0f Hz", rate);
    else
        std::snprintf (text, sizeof (text), "%g Hz", rate);
    return text;
}
} // namespace

std::string whyNotRenderable (long long numChannels, double sampleRate)
{
    if (numChannels < 1 || numChannels > 2)
        return "has " + std::to_string (numChannels) + " channels; only mono and stereo files can be processed";
    // Negating the whole range test also refuses a NaN rate, for which both comparisons are false.
    if (! (sampleRate >= kLowestSampleRate && sampleRate <= kHighestSampleRate))
        return "has a sample rate of " + hertz (sampleRate) + "; corvid-render takes " + hertz (kLowestSampleRate)
               + " to " + hertz (kHighestSampleRate);
    return {};
}

LayoutRead refusedLayout (std::string reason) { return { LayoutRead::Outcome::refused, {}, std::move (reason) }; }

LayoutRead completedLayout (SampleLayout layout, const ByteSource& bytes, std::uint64_t declaredFrames,
                            std::uint64_t chunkBytes)
{
    const auto frameSize = layout.bytesPerFrame();
    const auto inFile = bytes.size() > layout.dataStart ? bytes.size() - layout.dataStart : 0;
    layout.declaredFrames = declaredFrames;
    // Division drops a partial last frame: 10 bytes of 4-byte frames hold 2. bytesPerFrame() must
    // be nonzero here.
    layout.heldFrames = std::min ({ declaredFrames, chunkBytes / frameSize, inFile / frameSize });
    return { LayoutRead::Outcome::read, layout, {} };
}

LayoutRead readSampleLayout (const ByteSource& bytes)
{
    if (auto wav = readWavLayout (bytes); wav.outcome != LayoutRead::Outcome::otherFormat)
        return wav;
    return readAiffLayout (bytes);
}
} // namespace crvd::render
