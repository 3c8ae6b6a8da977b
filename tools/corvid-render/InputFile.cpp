/*
 * Chooses a reader for the opened input, or explains why there is none. The WAV and AIFF layout is
 * examined first; only when that reports another format are JUCE's FLAC and Ogg Vorbis readers
 * tried. A result carries either a reader or an error, and the declared length is compared with
 * the frames held for WAV, AIFF and FLAC before a reader is handed out.
 */
#include "InputFile.h"

#include "FramesHeld.h"
#include "input/LayoutReader.h"

#include "tools/common/OutputTarget.h"

namespace crvd::render
{
namespace
{
using tools::quoted;

// Both counts have the same type, so swapping them would still compile: the declared one comes
// first.
std::string truncated (const std::string& path, std::uint64_t declared, std::uint64_t held)
{
    return path + " is truncated: header declares " + std::to_string (declared) + " frames, the file holds "
           + std::to_string (held);
}

InputOpened refused (std::string reason) { return { nullptr, std::move (reason) }; }

// FLAC and Ogg Vorbis, whose readers take what they need from the stream; neither reads WAV or AIFF.
InputOpened openThroughJuce (std::shared_ptr<const FileBytes> file, const std::string& path)
{
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat vorbis;
    // The `true` makes JUCE delete the stream when opening fails, and on success the reader owns
    // it. The Vorbis attempt therefore needs a stream of its own, over the same shared bytes.
    std::unique_ptr<juce::AudioFormatReader> reader (flac.createReaderFor (new ByteSourceStream (file), true));
    // Noted before the Vorbis attempt, after which a non-null reader no longer tells the formats
    // apart.
    const bool isFlac = reader != nullptr;
    if (! isFlac)
        reader.reset (vorbis.createReaderFor (new ByteSourceStream (file), true));
    if (reader == nullptr)
        return refused (quoted (path) + " is not a supported audio file (WAV, AIFF, FLAC or Ogg Vorbis)");

    if (auto shape = whyNotRenderable (reader->numChannels, reader->sampleRate); ! shape.empty())
        return refused (quoted (path) + " " + shape);
    const auto declared = reader->lengthInSamples;
    // Checked while the length is still signed; the casts to unsigned below rely on it.
    if (declared < 0)
        return refused (quoted (path) + " has no usable length");
    // A nullopt, when the stream could not be examined, does not refuse the input; only a count
    // below the declared one does.
    if (isFlac)
        if (const auto held = flacFramesHeld (*file, declared); held && *held < declared)
            return refused (
                truncated (path, static_cast<std::uint64_t> (declared), static_cast<std::uint64_t> (*held)));
    return { std::move (reader), {} };
}
} // namespace

std::string describeInputProblem (const OpenedFile& opened, const std::string& path)
{
    switch (opened.problem)
    {
        case FileProblem::missing: return "cannot read " + quoted (path) + ": no such file";
        case FileProblem::folder: return quoted (path) + " is a folder, not an audio file";
        case FileProblem::pipe:
            return quoted (path)
                   + " is a pipe or FIFO; corvid-render reads INPUT from a file, which it can seek in: "
                     "save the stream to a file first";
        case FileProblem::device: return quoted (path) + " is a device, not an audio file";
        // These share the general message after the switch, which adds the reason recorded on
        // opening.
        case FileProblem::none:
        case FileProblem::other: break;
    }
    return "cannot read " + quoted (path) + ": " + opened.reason;
}

InputOpened openInput (std::shared_ptr<const FileBytes> file, const std::string& path)
{
    // Borrows the bytes, so the shared pointer can still be moved into whichever reader is chosen.
    const auto read = readSampleLayout (*file);
    if (read.outcome == LayoutRead::Outcome::otherFormat)
        return openThroughJuce (std::move (file), path);
    if (read.outcome == LayoutRead::Outcome::refused)
        return refused (quoted (path) + " " + read.refusal);

    const auto& layout = read.layout;
    // Fewer frames than declared are refused: 30000 held of 48000 declared gives the truncation
    // message, while equal counts pass.
    if (layout.heldFrames < layout.declaredFrames)
        return refused (truncated (path, layout.declaredFrames, layout.heldFrames));
    return { std::make_unique<LayoutReader> (std::move (file), layout), {} };
}
} // namespace crvd::render
