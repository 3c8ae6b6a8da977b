/*
 * Encodes an image to PNG in memory, then writes those bytes to disk.
 */
#include "PngFile.h"

namespace crvd::tools
{
juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream bytes;
    if (! image.isValid() || ! juce::PNGImageFormat().writeImageToStream (image, bytes))
        return {};
    return bytes.getMemoryBlock();
}

std::optional<PngWriteFailure> writePngFile (const juce::Image& image, const juce::File& file)
{
    // Encoding comes before the deletion, so an image that cannot be encoded leaves the existing
    // file untouched.
    const auto png = encodePng (image);
    if (png.isEmpty())
        return PngWriteFailure { "the image cannot be encoded as PNG" };

    // A FileOutputStream appends to an existing file.
    if (file.existsAsFile() && ! file.deleteFile())
        return PngWriteFailure { "cannot replace the existing file" };
    juce::FileOutputStream stream (file);
    if (! stream.openedOk())
        return PngWriteFailure { stream.getStatus().getErrorMessage().toStdString() };
    const bool written = stream.write (png.getData(), png.getSize());
    // The stream buffers its output, so a disk error may only show in the status after the flush.
    stream.flush();
    if (! written || stream.getStatus().failed())
        return PngWriteFailure { stream.getStatus().getErrorMessage().toStdString() };
    return std::nullopt;
}
} // namespace crvd::tools
