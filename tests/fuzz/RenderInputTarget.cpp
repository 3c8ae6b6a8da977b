// What corvid-render reads of an INPUT file, on arbitrary bytes: the WAV or AIFF chunk walk, the
// layout it finds and the samples read through that layout. Whatever the bytes, nothing is read
// outside them, and an accepted layout lies inside them and reads whole.
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "tools/corvid-render/input/LayoutReader.h"

#include <cmath>

namespace fuzztargets
{
int renderInput (const std::uint8_t* data, std::size_t size)
{
    using crvd::render::LayoutRead;
    const auto bytes = std::make_shared<crvd::render::MemoryBytes> (asText (data, size));
    const auto read = crvd::render::readSampleLayout (*bytes);
    if (read.outcome == LayoutRead::Outcome::refused)
        require (! read.refusal.empty(), "a refusal says why");
    if (read.outcome != LayoutRead::Outcome::read)
        return 0;

    const auto& layout = read.layout;
    require (crvd::render::whyNotRenderable (layout.numChannels, layout.sampleRate).empty(),
             "an accepted layout has one or two channels at a supported rate");
    require (layout.bytesPerSample >= 1 && layout.bytesPerSample <= 4, "a sample takes one to four bytes");
    require (layout.heldFrames <= layout.declaredFrames, "no more frames are held than declared");
    // The samples may start past the end (a sound data offset in a file cut short) when none are held.
    require (
        layout.heldFrames == 0
            || (layout.dataStart <= size && layout.heldFrames <= (size - layout.dataStart) / layout.bytesPerFrame()),
        "the frames held lie inside the bytes");
    // corvid-render refuses the rest as truncated.
    if (layout.heldFrames < layout.declaredFrames)
        return 0;

    crvd::render::LayoutReader reader (bytes, layout);
    const auto frames = static_cast<int> (layout.heldFrames);
    juce::AudioBuffer<float> samples (layout.numChannels, frames);
    require (reader.read (&samples, 0, frames, 0, true, true), "every frame held reads");
    if (! layout.isFloat)
        for (int c = 0; c < samples.getNumChannels(); ++c)
            for (int i = 0; i < frames; ++i)
                require (std::abs (samples.getSample (c, i)) <= 1.0f, "an integer sample reads within full scale");
    return 0;
}
} // namespace fuzztargets
