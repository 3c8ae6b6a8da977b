/*
 * Encodes an image as PNG wholly in memory and only then hands the bytes to writeOutputFile, so an
 * image that cannot be encoded leaves the target untouched. An empty block is how encodePng
 * reports failure.
 */
#include "PngFile.h"

#include "OutputFile.h"

namespace crvd::tools
{
juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream bytes;
    if (! image.isValid() || ! juce::PNGImageFormat().writeImageToStream (image, bytes))
        return {};
    return bytes.getMemoryBlock();
}

std::optional<PngWriteFailure> writePngFile (const juce::Image& image, const std::string& path)
{
    const auto png = encodePng (image);
    if (png.isEmpty())
        return PngWriteFailure { "cannot write " + quoted (path) + ": the image cannot be encoded as PNG" };
    if (auto message = writeOutputFile (path, png.getData(), png.getSize()); ! message.empty())
        return PngWriteFailure { std::move (message) };
    return std::nullopt;
}
} // namespace crvd::tools
