#include "SequentialWav.h"

#include "WavWriter.h"

#include <algorithm>
#include <cstring>

namespace crvd::render
{
namespace
{
// Keeps the bytes written at the start of the stream and only counts the rest.
class HeaderCapture final : public juce::OutputStream
{
public:
    explicit HeaderCapture (juce::MemoryBlock& into) : captured (into) {}

    void flush() override {}
    bool setPosition (juce::int64 newPosition) override
    {
        position = newPosition;
        return true;
    }
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, size_t numBytes) override
    {
        if (headerEnd < 0 || position < headerEnd)
        {
            const auto keep = headerEnd < 0 ? numBytes
                                            : std::min (numBytes, static_cast<size_t> (headerEnd - position));
            if (static_cast<size_t> (position) + keep > captured.getSize())
                captured.setSize (static_cast<size_t> (position) + keep);
            captured.copyFrom (data, static_cast<int> (position), keep);
        }
        position += static_cast<juce::int64> (numBytes);
        return true;
    }

    // Everything written so far is header; nothing after it is kept.
    void endOfHeader() { headerEnd = position; }

private:
    juce::MemoryBlock& captured;
    juce::int64 position = 0;
    juce::int64 headerEnd = -1;
};
} // namespace

juce::MemoryBlock finalWavHeader (double sampleRate, int numChannels, int bitDepth, juce::int64 frames)
{
    juce::MemoryBlock header;
    auto capturing = std::make_unique<HeaderCapture> (header);
    auto* capture = capturing.get();
    auto writer = createWavWriter (std::move (capturing), sampleRate, numChannels, bitDepth);
    if (writer == nullptr)
        return {};
    capture->endOfHeader();

    // Silence of the render's length: the writer's counts are private, so they are reached the
    // way the render reaches them.
    constexpr int kChunk = 16384;
    juce::AudioBuffer<float> silence (numChannels, kChunk);
    silence.clear();
    for (juce::int64 done = 0; done < frames;)
    {
        const auto n = static_cast<int> (std::min<juce::int64> (kChunk, frames - done));
        writer->writeFromAudioSampleBuffer (silence, 0, n);
        done += n;
    }
    writer.reset(); // rewrites the header with the final sizes
    return header;
}

HeaderFirstStream::HeaderFirstStream (std::unique_ptr<juce::OutputStream> sequential, juce::MemoryBlock finalHeader,
                                      std::shared_ptr<tools::WriteStatus> s)
    : inner (std::move (sequential)),
      header (std::move (finalHeader)),
      status (std::move (s))
{}

bool HeaderFirstStream::setPosition (juce::int64 newPosition)
{
    // Back into what was sent (the header's rewrite) is fine; ahead of it would leave a gap.
    if (newPosition < 0 || newPosition > sent)
        return false;
    position = newPosition;
    return true;
}

bool HeaderFirstStream::write (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const char*> (data);
    const auto headerSize = static_cast<juce::int64> (header.getSize());
    const auto end = position + static_cast<juce::int64> (numBytes);

    // Bytes within the header: the writer's own header, first provisional, finally complete.
    if (position < headerSize)
    {
        const auto overlap = std::min (end, headerSize) - position;
        const bool isRewrite = position < sent;
        if (isRewrite
            && std::memcmp (bytes, static_cast<const char*> (header.getData()) + position,
                            static_cast<size_t> (overlap))
                   != 0)
            status->note (false, "the finished file's header differs from the one sent before its samples");
        if (! isRewrite
            && ! inner->write (static_cast<const char*> (header.getData()) + position, static_cast<size_t> (overlap)))
            return false;
        sent = std::max (sent, position + overlap);
        bytes += overlap;
        position += overlap;
    }

    if (position == end)
        return true;
    if (position != sent)
        return status->note (false, "the WAV writer went back over samples already sent");
    if (! inner->write (bytes, static_cast<size_t> (end - position)))
        return false;
    sent = end;
    position = end;
    return true;
}
} // namespace crvd::render
