/*
 * Opens the input through JUCE and turns each reason for refusal into a message. The checks run
 * from the cheapest to the most specific, so the user gets the plainest cause first, and the frame
 * count is compared last because it needs a working reader. The result holds either a reader or an
 * error, never both.
 */
#include "InputFile.h"

#include "FramesHeld.h"

namespace crvd::render
{
namespace
{
std::string named (const juce::File& file) { return "'" + file.getFullPathName().toStdString() + "'"; }

// A reader carries only its format's name, so the format object is found again by that name. With
// no match the truncation check is skipped and the file is accepted.
juce::AudioFormat* formatOf (juce::AudioFormatManager& formats, const juce::AudioFormatReader& reader)
{
    for (auto* format : formats)
        if (format->getFormatName() == reader.getFormatName())
            return format;
    return nullptr;
}
} // namespace

InputOpened openInput (juce::AudioFormatManager& formats, const juce::File& file, const std::string& nameAsGiven)
{
    auto refused = [] (std::string reason) { return InputOpened { nullptr, std::move (reason) }; };

    if (file.isDirectory())
        return refused (named (file) + " is a folder, not an audio file");
    if (! file.existsAsFile())
        return refused ("cannot read " + named (file) + ": no such file");
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return refused ("cannot read " + named (file) + ": permission denied or unreadable");

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (stream)));
    if (reader == nullptr)
        return refused (named (file) + " is not a supported audio file (WAV, AIFF, FLAC or Ogg Vorbis)");
    if (reader->numChannels < 1 || reader->numChannels > 2)
        return refused (named (file) + " has " + std::to_string (reader->numChannels)
                        + " channels; only mono and stereo files can be processed");
    // Written as a negated comparison so that a NaN rate is refused too. A length of 0 passes.
    if (! (reader->sampleRate > 0.0) || reader->lengthInSamples < 0)
        return refused (named (file) + " has no usable sample rate or length");

    const auto declared = reader->lengthInSamples;
    // Only a known count below the declared one refuses the file; an empty result or extra frames
    // do not.
    if (auto* format = formatOf (formats, *reader))
        if (const auto held = framesHeld (file, *format, declared); held && *held < declared)
            return refused (nameAsGiven + " is truncated: header declares " + std::to_string (declared)
                            + " frames, the file holds " + std::to_string (*held));
    return { std::move (reader), {} };
}
} // namespace crvd::render
