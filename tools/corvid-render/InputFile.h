#pragma once

#include "input/FileBytes.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>

namespace crvd::render
{
struct InputOpened
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    std::string error;
};

// Why INPUT, named `path` on the command line, could not be opened (openForReading's problem).
std::string describeInputProblem (const OpenedFile& opened, const std::string& path);

// Reads an opened INPUT: WAV and AIFF by their format and sample data chunks alone
// (input/SampleLayout.h), FLAC and Ogg Vorbis through JUCE's readers. It must be mono or stereo at
// a rate the engine supports and hold every frame its header declares: a file cut short, or a
// streaming writer's "unknown" size, is refused, where JUCE's readers would pad it with silence.
// `path` is the name as given, for messages.
InputOpened openInput (std::shared_ptr<const FileBytes> file, const std::string& path);
} // namespace crvd::render
