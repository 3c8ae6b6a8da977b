#pragma once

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

// Opens a mono or stereo audio file whose header is true to its contents. A file that holds
// fewer frames than its header declares (cut short, or a streaming writer's "unknown" size) is
// refused: JUCE's readers would pad it with silence up to the declared length. `nameAsGiven` is
// the path as the user wrote it.
InputOpened openInput (juce::AudioFormatManager& formats, const juce::File& file, const std::string& nameAsGiven);
} // namespace crvd::render
