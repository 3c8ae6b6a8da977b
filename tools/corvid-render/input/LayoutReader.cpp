#include "LayoutReader.h"

#include <algorithm>

namespace crvd::render
{
namespace
{
// Whole frames of every layout (1 to 8 bytes, 3 and 6 included) fit it exactly.
constexpr int kBufferBytes = 24 * 1024;

} // namespace

LayoutReader::LayoutReader (std::shared_ptr<const ByteSource> source, const SampleLayout& l)
    : juce::AudioFormatReader (nullptr, juce::String (l.formatName) + " file"),
      bytes (std::move (source)),
      layout (l)
{
    jassert (layout.heldFrames == layout.declaredFrames);
    sampleRate = layout.sampleRate;
    bitsPerSample = static_cast<unsigned int> (layout.bytesPerSample * 8);
    lengthInSamples = static_cast<juce::int64> (layout.heldFrames);
    numChannels = static_cast<unsigned int> (layout.numChannels);
    usesFloatingPointData = layout.isFloat;
}

template <typename Endianness>
void LayoutReader::convert (int* const* dest, int destOffset, int numDest, const void* source, int frames) const
{
    using juce::AudioData;
    const int channels = layout.numChannels;
    switch (layout.bytesPerSample)
    {
        case 1:
            if (layout.isUnsignedByte)
                ReadHelper<AudioData::Int32, AudioData::UInt8, Endianness>::read (dest, destOffset, numDest, source,
                                                                                  channels, frames);
            else
                ReadHelper<AudioData::Int32, AudioData::Int8, Endianness>::read (dest, destOffset, numDest, source,
                                                                                 channels, frames);
            break;
        case 2:
            ReadHelper<AudioData::Int32, AudioData::Int16, Endianness>::read (dest, destOffset, numDest, source,
                                                                              channels, frames);
            break;
        case 3:
            ReadHelper<AudioData::Int32, AudioData::Int24, Endianness>::read (dest, destOffset, numDest, source,
                                                                              channels, frames);
            break;
        default:
            if (layout.isFloat)
                ReadHelper<AudioData::Float32, AudioData::Float32, Endianness>::read (dest, destOffset, numDest, source,
                                                                                      channels, frames);
            else
                ReadHelper<AudioData::Int32, AudioData::Int32, Endianness>::read (dest, destOffset, numDest, source,
                                                                                  channels, frames);
            break;
    }
}

bool LayoutReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                juce::int64 startSampleInFile, int numSamples)
{
    clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                       numSamples, lengthInSamples);
    if (numSamples <= 0)
        return true;

    const auto frameSize = static_cast<int> (layout.bytesPerFrame());
    auto offset = layout.dataStart + static_cast<std::uint64_t> (startSampleInFile) * layout.bytesPerFrame();
    char buffer[kBufferBytes];
    while (numSamples > 0)
    {
        const int frames = std::min (kBufferBytes / frameSize, numSamples);
        const auto size = static_cast<std::size_t> (frames * frameSize);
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
    position += n;
    return static_cast<int> (n);
}

bool ByteSourceStream::setPosition (juce::int64 newPosition)
{
    position = static_cast<std::uint64_t> (std::clamp<juce::int64> (newPosition, 0, getTotalLength()));
    return true;
}
} // namespace crvd::render
