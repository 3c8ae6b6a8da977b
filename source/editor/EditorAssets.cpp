/*
 * Looks up embedded resources by name and turns their bytes into images or the readout typeface.
 */
#include "EditorAssets.h"

#include "framework/ui/Fonts.h"

#include <BinaryData.h>

namespace crvd::assets
{
juce::Image image (const char* resourceName)
{
    int size = 0;
    if (const auto* data = BinaryData::getNamedResource (resourceName, size))
        return juce::ImageCache::getFromMemory (data, size);
    return {};
}

juce::Typeface::Ptr readoutTypeface()
{
    // The initialiser runs once, on first use, so a failure is remembered as null and not tried
    // again.
    static const juce::Typeface::Ptr typeface = []
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (kReadoutFont, size);
        return data != nullptr ? qlk::ui::createTypeface (data, static_cast<std::size_t> (size)) : nullptr;
    }();
    return typeface;
}
} // namespace crvd::assets
