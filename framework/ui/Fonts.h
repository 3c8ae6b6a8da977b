#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace qlk::ui
{
// A typeface made from TrueType data in memory, or null when the data holds no usable face.
juce::Typeface::Ptr createTypeface (const void* fontData, std::size_t fontDataSize);

// A font of the given typeface; the default sans-serif font when the typeface is null.
// The height is raised to at least 1.
juce::Font makeFont (juce::Typeface::Ptr typeface, float height);

// The framework's two embedded condensed faces. Each is parsed once per process.
juce::Font getRegularFont (float height);
juce::Font getBoldFont (float height);
} // namespace qlk::ui
