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
    std::string message; // names the file and says why
};

// Writes the image as a PNG file at `path` (bytes, as given) by the tools' output rules
// (OutputFile.h): a file is replaced only once the picture is complete; nothing when it is.
std::optional<PngWriteFailure> writePngFile (const juce::Image& image, const std::string& path);
} // namespace crvd::tools
