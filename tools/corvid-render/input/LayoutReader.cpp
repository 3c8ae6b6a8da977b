/*
 * Feeds sample data from a byte source to JUCE, as an audio reader and as a plain input stream.
 * The reader trims a request to the frames held, then reads blocks of whole frames into a stack
 * buffer and converts each into the caller's channels. The layout decides the offset, sample type
 * and byte order, so nothing is parsed here. The stream keeps its own position over the source.
 */
#include "LayoutReader.h"

#include <algorithm>

namespace crvd::render
{
namespace
{
// Whole frames of every layout (1 to 8 bytes, 3 and 6 included) fit it exactly.
constexpr int kBufferBytes = 24 * 1024;

// A JUCE conversion, from the file's sample type into the reader's, named for ReadHelper.
template <typename Into, typename From>
struct Conversion
{
    using Dest = Into;
    using Sample = From;
};
} // namespace

LayoutReader::LayoutReader (std::shared_ptr<const ByteSource> source, const SampleLayout& l)
    : juce::AudioFormatReader (nullptr, juce::String (l.formatName) + " file"),
      bytes (std::move (source)),
      layout (l)
{
    // Expects a layout whose held and declared frame counts already agree; the reader's length is
    // taken from the held one.
    jassert (layout.heldFrames == layout.declaredFrames);
    sampleRate = layout.sampleRate;
    // This is the stored width, so 12-bit samples kept in 2 bytes are reported as 16.
    bitsPerSample = static_cast<unsigned int> (layout.bytesPerSample * 8);
    lengthInSamples = static_cast<juce::int64> (layout.heldFrames);
    numChannels = static_cast<unsigned int> (layout.numChannels);
    usesFloatingPointData = layout.isFloat;
}

template <typename Endianness>
void LayoutReader::convert (int* const* dest, int destOffset, int numDest, const void* source, int frames) const
{
    using D = juce::AudioData;
    // The empty Conversion argument only carries types, letting each case below pick a ReadHelper
    // without repeating the call. Integers are widened to the top of 32 bits: 16-bit 0x1234
    // becomes 0x12340000.
    const auto read = [&] (auto conversion)
    {
        using C = decltype (conversion);
        ReadHelper<typename C::Dest, typename C::Sample, Endianness>::read (dest, destOffset, numDest, source,
                                                                            layout.numChannels, frames);
    };
    switch (layout.bytesPerSample)
    {
        case 1:
            layout.isUnsignedByte ? read (Conversion<D::Int32, D::UInt8> {}) : read (Conversion<D::Int32, D::Int8> {});
            break;
        case 2: read (Conversion<D::Int32, D::Int16> {}); break;
        case 3: read (Conversion<D::Int32, D::Int24> {}); break;
        default:
            // Only this widest case can be floating point; the float bits are then stored in the
            // int buffers, as usesFloatingPointData tells callers.
            layout.isFloat ? read (Conversion<D::Float32, D::Float32> {}) : read (Conversion<D::Int32, D::Int32> {});
            break;
    }
}

bool LayoutReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                juce::int64 startSampleInFile, int numSamples)
{
    // Silences the part past the end and lowers numSamples to what is available: with 1000 frames
    // held, 256 asked for at frame 900 become 100. A start at or beyond the end leaves nothing to
    // read.
    clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                       numSamples, lengthInSamples);
    if (numSamples <= 0)
        return true;

    const auto frameSize = static_cast<int> (layout.bytesPerFrame());
    auto offset = layout.dataStart + static_cast<std::uint64_t> (startSampleInFile) * layout.bytesPerFrame();
    char buffer[kBufferBytes];
    while (numSamples > 0)
    {
        // With 6-byte frames the buffer holds 24576 / 6 = 4096, so a request for 10000 runs as
        // 4096, 4096 and 1808.
        const int frames = std::min (kBufferBytes / frameSize, numSamples);
        const auto size = static_cast<std::size_t> (frames * frameSize);
        // A short read fails the whole call, though blocks converted earlier stay in the
        // destination.
        if (! bytes->readExactly (offset, buffer, size))
            return false;
        if (layout.isBigEndian)
            convert<juce::AudioData::BigEndian> (destChannels, startOffsetInDestBuffer, numDestChannels, buffer,
                                                 frames);
        else
            convert<juce::AudioData::LittleEndian> (destChannels, startOffsetInDestBuffer, numDestChannels, buffer,
                                                    frames);
        offset += size;
        startOffsetInDestBuffer += frames;
        numSamples -= frames;
    }
    return true;
}

int ByteSourceStream::read (void* destBuffer, int maxBytesToRead)
{
    if (maxBytesToRead <= 0)
        return 0;
    const auto n = bytes->readAt (position, destBuffer, static_cast<std::size_t> (maxBytesToRead));
    // Advances by what was copied, so a short read leaves the position right after the last byte
    // delivered.
    position += n;
    return static_cast<int> (n);
}

bool ByteSourceStream::setPosition (juce::int64 newPosition)
{
    // Out-of-range positions are moved to the nearest end and still count as success: -5 becomes
    // 0, and one past the end becomes the length.
    position = static_cast<std::uint64_t> (std::clamp<juce::int64> (newPosition, 0, getTotalLength()));
    return true;
}
} // namespace crvd::render
