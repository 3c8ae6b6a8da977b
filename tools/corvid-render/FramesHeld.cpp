#include "FramesHeld.h"

#include <FLAC/stream_decoder.h>

namespace crvd::render
{
namespace
{
// The sample data is mapped, not read: a mapping ends where the file ends, so its extent is the
// number of whole frames present.
std::optional<juce::int64> framesMapped (const juce::File& file, juce::AudioFormat& format, juce::int64 declared)
{
    std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format.createMemoryMappedReader (file));
    if (mapped == nullptr)
        return std::nullopt;

    // The last frame alone answers for a whole file without mapping all of it.
    if (mapped->mapSectionOfFile ({ declared - 1, declared }) && mapped->getMappedSection().contains (declared - 1))
        return declared;
    // A mapping fails when none of the sample data lies inside the file.
    if (! mapped->mapEntireFile())
        return 0;
    return mapped->getMappedSection().getEnd();
}

struct FlacCount
{
    juce::int64 frames = 0;
};

FLAC__StreamDecoderWriteStatus countFrames (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                            const FLAC__int32* const[], void* count)
{
    static_cast<FlacCount*> (count)->frames += frame->header.blocksize;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void ignoreError (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

struct DecoderDeleter
{
    void operator() (FLAC__StreamDecoder* d) const { FLAC__stream_decoder_delete (d); }
};

// The frames a FLAC decoder gets out of the file (a frame cut short decodes to nothing), or,
// with `onlyLast`, whether the declared last frame decodes.
std::optional<juce::int64> framesDecoded (const juce::File& file, juce::int64 declared, bool onlyLast)
{
    std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder (FLAC__stream_decoder_new());
    FlacCount count;
    if (decoder == nullptr
        || FLAC__stream_decoder_init_file (decoder.get(), file.getFullPathName().toRawUTF8(), countFrames, nullptr,
                                           ignoreError, &count)
               != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return std::nullopt;

    if (onlyLast)
        return FLAC__stream_decoder_seek_absolute (decoder.get(), static_cast<FLAC__uint64> (declared - 1))
                   ? std::optional<juce::int64> (declared)
                   : std::nullopt;
    FLAC__stream_decoder_process_until_end_of_stream (decoder.get());
    return count.frames;
}
} // namespace

std::optional<juce::int64> framesHeld (const juce::File& file, juce::AudioFormat& format, juce::int64 declared)
{
    if (declared <= 0)
        return declared;
    if (dynamic_cast<juce::FlacAudioFormat*> (&format) != nullptr)
    {
        if (auto whole = framesDecoded (file, declared, true))
            return whole;
        return framesDecoded (file, declared, false);
    }
    return framesMapped (file, format, declared);
}
} // namespace crvd::render
