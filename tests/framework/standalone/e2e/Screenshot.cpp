/*
 * Loads a PNG capture of the whole display and examines its pixels inside one window's rectangle.
 * Both measurements clip that rectangle to the capture first, so a window partly off the display
 * is judged by its visible part.
 */
#include "Screenshot.h"

#include <set>

namespace e2e
{
std::optional<Screenshot> Screenshot::load (const std::string& pngPath)
{
    auto image = juce::ImageFileFormat::loadFrom (juce::File (pngPath));
    if (! image.isValid())
        return std::nullopt;
    // RGB has no alpha, so every pixel reads as opaque and can equal an opaque colour exactly.
    return Screenshot (image.convertedToFormat (juce::Image::RGB));
}

juce::Rectangle<int> Screenshot::clip (const WindowInfo& window) const
{
    return juce::Rectangle<int> (window.x, window.y, window.width, window.height).getIntersection (image.getBounds());
}

int Screenshot::distinctColours (const WindowInfo& window) const
{
    const auto area = clip (window);
    std::set<juce::uint32> colours;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return static_cast<int> (colours.size());
}

std::vector<int> Screenshot::rowsMostly (const WindowInfo& window, juce::Colour colour, float fraction) const
{
    const auto area = clip (window);
    std::vector<int> rows;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        int matching = 0;
        for (int x = area.getX(); x < area.getRight(); ++x)
            matching += image.getPixelAt (x, y).getARGB() == colour.getARGB() ? 1 : 0;
        // Without the width check an empty area would match, as 0 >= fraction * 0 holds.
        if (area.getWidth() > 0 && static_cast<float> (matching) >= fraction * static_cast<float> (area.getWidth()))
            rows.push_back (y - window.y);
    }
    return rows;
}
} // namespace e2e
