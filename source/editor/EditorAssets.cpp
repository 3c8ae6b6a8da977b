/*
 * Supplies the editor's images and readout typeface from data embedded in the binary, with a null
 * result in place of an error.
 */
#include "EditorAssets.h"

#include "framework/ui/Fonts.h"

#include <BinaryData.h>

namespace crvd::assets
{
namespace
{
// The build's resource names, in Artwork's order.
constexpr const char* artworkResources[] = {
    "panel_jpg",          "lamp_switch_png",  "lamp_meter_green_png", "lamp_meter_yellow_png",
    "lamp_meter_red_png", "lamp_envelope_png"
};
} // namespace

juce::Image image (Artwork artwork)
{
    // An Artwork value with no name at its position would index past the array.
    int size = 0;
    if (const auto* data = BinaryData::getNamedResource (artworkResources[static_cast<int> (artwork)], size))
        return juce::ImageCache::getFromMemory (data, size);
    return {};
}

juce::Typeface::Ptr readoutTypeface()
{
    // The lambda runs once, at the first call; a null result is kept as well and not retried.
    static const juce::Typeface::Ptr typeface = []
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource ("readout_font_ttf", size);
        return data != nullptr ? qlk::ui::createTypeface (data, static_cast<std::size_t> (size)) : nullptr;
    }();
    return typeface;
}
} // namespace crvd::assets
