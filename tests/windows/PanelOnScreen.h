#pragma once

#include "source/editor/PanelGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace crvd::windows_test
{
// Where an element of the front panel shows in a window's client area of the given size: the
// editor spans the area's width with its canvas scaled to it, at the area's bottom (the
// standalone's menu and notice bars sit above it).
inline juce::Rectangle<int> panelArea (panel::Bounds element, juce::Rectangle<int> clientArea)
{
    const auto scale = static_cast<double> (clientArea.getWidth()) / panel::kCanvasWidth;
    const auto top = static_cast<double> (clientArea.getBottom()) - std::round (panel::kPanelHeight * scale);
    return juce::Rectangle<double> (element.x * scale, top + element.y * scale, element.width * scale,
                                    element.height * scale)
        .getSmallestIntegerContainer();
}
} // namespace crvd::windows_test
