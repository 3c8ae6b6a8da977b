#pragma once

#include "SampleLayout.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace crvd::render
{
// Reads the samples a SampleLayout describes through JUCE's own sample converters, the ones its
// WAV and AIFF readers use, so the audio is the same; but no JUCE header parser sees the file.
// The layout's frames must all be held (heldFrames == declaredFrames).
class LayoutReader final : public juce::AudioFormatReader
{
public:
    LayoutReader (std::shared_ptr<const ByteSource> bytes, const SampleLayout& layout);

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    template <typename Endianness>
    void convert (int* const* dest, int destOffset, int numDest, const void* source, int frames) const;

    std::shared_ptr<const ByteSource> bytes;
    SampleLayout layout;
};

// A ByteSource as a JUCE stream, for the readers of the other formats (FLAC, Ogg Vorbis).
class ByteSourceStream final : public juce::InputStream
{
public:
    explicit ByteSourceStream (std::shared_ptr<const ByteSource> source) : bytes (std::move (source)) {}

    juce::int64 getTotalLength() override { return static_cast<juce::int64> (bytes->size()); }
    bool isExhausted() override { return position >= bytes->size(); }
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override { return static_cast<juce::int64> (position); }
    bool setPosition (juce::int64 newPosition) override;

private:
    std::shared_ptr<const ByteSource> bytes;
    std::uint64_t position = 0;
};
} // namespace crvd::render
