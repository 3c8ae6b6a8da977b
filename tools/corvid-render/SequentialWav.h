#pragma once

#include "tools/common/WriteStatus.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace crvd::render
{
// JUCE's WAV writer puts a provisional header first and seeks back at the end to complete it,
// which a device or FIFO cannot do. Since the render's length is known before it starts, the
// complete header can be sent first instead.

// The header the WAV writer leaves at the start of a file of `frames` frames in this format,
// taken from the writer itself (createWavWriter) so that both ways of writing give the same bytes.
juce::MemoryBlock finalWavHeader (double sampleRate, int numChannels, int bitDepth, juce::int64 frames);

// Passes a WAV writer's output on in order: the provisional header is replaced by `header`,
// and the writer's rewrite of it at the end is dropped after checking that it is the same
// (a difference, such as a shorter render, is recorded as a failed write).
class HeaderFirstStream final : public juce::OutputStream
{
public:
    HeaderFirstStream (std::unique_ptr<juce::OutputStream> sequential, juce::MemoryBlock header,
                       std::shared_ptr<tools::WriteStatus> status);

    void flush() override { inner->flush(); }
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, size_t numBytes) override;

private:
    std::unique_ptr<juce::OutputStream> inner;
    juce::MemoryBlock header;
    std::shared_ptr<tools::WriteStatus> status;
    juce::int64 position = 0; // where the writer believes it is
    juce::int64 sent = 0;     // bytes passed on
};
} // namespace crvd::render
