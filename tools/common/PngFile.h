#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>

// Pictures the command-line tools write.
namespace crvd::tools
{
// The image as the bytes of a PNG file; empty when it cannot be encoded (a null image).
juce::MemoryBlock encodePng (const juce::Image& image);

struct PngWriteFailure
{
    std::string reason;
};

// Replaces `file` with the image as a PNG file, flushed; nothing when the file is complete.
std::optional<PngWriteFailure> writePngFile (const juce::Image& image, const juce::File& file);
} // namespace crvd::tools
