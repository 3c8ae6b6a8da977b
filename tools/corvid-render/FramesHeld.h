#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

namespace crvd::render
{
// How many of the `declared` frames the file's bytes actually hold, for formats whose header
// declares a length that JUCE's readers trust (they pad whatever is missing with silence): WAV and
// AIFF by where their sample data ends, FLAC by what its frames decode to. Nullopt when the
// format takes its length from the data itself (Ogg Vorbis) or the file cannot be examined.
std::optional<juce::int64> framesHeld (const juce::File& file, juce::AudioFormat& format, juce::int64 declared);
} // namespace crvd::render
