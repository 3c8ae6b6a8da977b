#pragma once

#include "VirtualDesktop.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e
{
// A screen capture read back for pixel checks inside one window's rectangle.
class Screenshot
{
public:
    static std::optional<Screenshot> load (const std::string& pngPath);

    // Different colours inside the window: a blank or single-colour window has one or two.
    int distinctColours (const WindowInfo& window) const;

    // Window-relative rows in which at least `fraction` of the pixels are exactly `colour`.
    std::vector<int> rowsMostly (const WindowInfo& window, juce::Colour colour, float fraction) const;

private:
    explicit Screenshot (juce::Image capture) : image (std::move (capture)) {}
    juce::Rectangle<int> clip (const WindowInfo& window) const;

    juce::Image image;
};
} // namespace e2e
