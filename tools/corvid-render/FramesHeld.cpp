/*
 * Finds out how many frames a FLAC stream really yields by running libFLAC over a ByteSource. The
 * callbacks share one Decoding, passed to them as client data, which holds the read position and
 * the frame count. A seek to the last declared frame is tried first; only if that fails is the
 * whole stream decoded and counted, with a new decoder and a new Decoding.
 */
#include "FramesHeld.h"

#include <FLAC/stream_decoder.h>

#include <memory>

namespace crvd::render
{
namespace
{
// The decoder's view of the file, and the frames it has decoded.
struct Decoding
{
    // Not owned: the source must outlive the decoding. The position is kept here since the source
    // is read by offset.
    const ByteSource& file;
    std::uint64_t position = 0;
    juce::int64 frames = 0;
};

Decoding& decodingOf (void* data) { return *static_cast<Decoding*> (data); }

FLAC__StreamDecoderReadStatus readBytes (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* data)
{
    // `bytes` holds the buffer's capacity on entry and the number of bytes read on return; zero is
    // reported as the end of the stream.
    auto& d = decodingOf (data);
    *bytes = d.file.readAt (d.position, buffer, *bytes);
    d.position += *bytes;
    return *bytes > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
}

FLAC__StreamDecoderSeekStatus seekTo (const FLAC__StreamDecoder*, FLAC__uint64 offset, void* data)
{
    auto& d = decodingOf (data);
    // An offset equal to the size is allowed and means the end; one beyond it fails and leaves the
    // position alone.
    if (offset > d.file.size())
        return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    d.position = offset;
    return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
}

FLAC__StreamDecoderTellStatus tell (const FLAC__StreamDecoder*, FLAC__uint64* offset, void* data)
{
    *offset = decodingOf (data).position;
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus lengthOf (const FLAC__StreamDecoder*, FLAC__uint64* length, void* data)
{
    *length = decodingOf (data).file.size();
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool atEnd (const FLAC__StreamDecoder*, void* data)
{
    const auto& d = decodingOf (data);
    return d.position >= d.file.size();
}

FLAC__StreamDecoderWriteStatus countFrames (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                            const FLAC__int32* const[], void* data)
{
    // The block size counts samples per channel, so a stereo block of 4096 adds 4096, not 8192.
    decodingOf (data).frames += frame->header.blocksize;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// libFLAC refuses to initialise without an error callback. Errors need no action here, since a
// frame that is not decoded is simply not counted.
void ignoreError (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

struct DecoderDeleter
{
    void operator() (FLAC__StreamDecoder* d) const { FLAC__stream_decoder_delete (d); }
};

// The frames a FLAC decoder gets out of the file, or, with `onlyLast`, whether the declared last
// frame decodes.
std::optional<juce::int64> framesDecoded (const ByteSource& file, juce::int64 declared, bool onlyLast)
{
    std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder (FLAC__stream_decoder_new());
    Decoding decoding { file };
    if (decoder == nullptr
        || FLAC__stream_decoder_init_stream (decoder.get(), readBytes, seekTo, tell, lengthOf, atEnd, countFrames,
                                             nullptr, ignoreError, &decoding)
               != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return std::nullopt;

    // Frames count from zero: with 48000 declared, the seek goes to 47999. The caller ensures that
    // `declared` is at least 1, or the unsigned cast would give a huge offset.
    if (onlyLast)
        return FLAC__stream_decoder_seek_absolute (decoder.get(), static_cast<FLAC__uint64> (declared - 1))
                   ? std::optional<juce::int64> (declared)
                   : std::nullopt;
    // The return value is not needed: when decoding stops early, the frames counted so far are the
    // answer.
    FLAC__stream_decoder_process_until_end_of_stream (decoder.get());
    return decoding.frames;
}
} // namespace

std::optional<juce::int64> flacFramesHeld (const ByteSource& file, juce::int64 declared)
{
    // There is no last frame to seek to, so the value goes back unchanged.
    if (declared <= 0)
        return declared;
    // For example, if 100000 frames are declared and the data ends after 61440, the seek fails and
    // the full decode below returns 61440.
    if (auto whole = framesDecoded (file, declared, true))
        return whole;
    return framesDecoded (file, declared, false);
}
} // namespace crvd::render
