#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <string>

namespace crvd::render
{
// Where a WAV or AIFF file's samples are and how they are stored: all that rendering needs, read
// from the format and sample data chunks alone. Metadata chunks are skipped unread.
struct SampleLayout
{
    const char* formatName = "";
    int numChannels = 0;
    double sampleRate = 0.0;
    int bytesPerSample = 0; // 1 to 4: the container, which may hold fewer valid bits
    bool isFloat = false;
    bool isBigEndian = false;
    bool isUnsignedByte = false; // WAV's 8-bit samples
    std::uint64_t dataStart = 0;
    std::uint64_t declaredFrames = 0; // as the header says
    std::uint64_t heldFrames = 0;     // as many of them as the bytes hold

    std::uint64_t bytesPerFrame() const
    {
        return static_cast<std::uint64_t> (numChannels) * static_cast<std::uint64_t> (bytesPerSample);
    }
};

struct LayoutRead
{
    enum class Outcome
    {
        otherFormat, // neither WAV nor AIFF
        refused,
        read,
    };

    Outcome outcome = Outcome::otherFormat;
    SampleLayout layout;
    std::string refusal; // why it is refused, as a phrase following the file's name
};

// The layout of a WAV (RIFF or RF64) or AIFF (or AIFF-C) file of mono or stereo samples at a rate
// the engine supports. No size field is trusted beyond the bytes there are; a file whose samples
// cannot be found or decoded is refused with the reason.
LayoutRead readSampleLayout (const ByteSource& bytes);

// The two formats readSampleLayout tries, and what their readers share.
LayoutRead readWavLayout (const ByteSource& bytes);
LayoutRead readAiffLayout (const ByteSource& bytes);
LayoutRead refusedLayout (std::string reason);
// The layout with its declared frames and as many of them as both the sample data chunk (of
// `chunkBytes`) and the file hold.
LayoutRead completedLayout (SampleLayout layout, const ByteSource& bytes, std::uint64_t declaredFrames,
                            std::uint64_t chunkBytes);

// Why audio of this shape cannot be rendered (empty when it can): the engine takes one or two
// channels at kLowestSampleRate to kHighestSampleRate.
std::string whyNotRenderable (long long numChannels, double sampleRate);
} // namespace crvd::render
