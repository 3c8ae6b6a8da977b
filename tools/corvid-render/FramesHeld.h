#pragma once

#include "input/ByteSource.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace crvd::render
{
// How many of the `declared` frames a FLAC file's frames decode to (a frame cut short decodes to
// nothing); JUCE's reader would pad whatever is missing with silence. Nullopt when the file cannot
// be examined. (WAV and AIFF are measured by their layout.)
std::optional<juce::int64> flacFramesHeld (const ByteSource& file, juce::int64 declared);
} // namespace crvd::render
