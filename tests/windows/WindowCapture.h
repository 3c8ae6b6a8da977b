#pragma once

#include <juce_graphics/juce_graphics.h>

#include <windows.h>

namespace crvd::windows_test
{
// The client area of a window as the screen shows it; an invalid image when it cannot be read.
juce::Image captureClientArea (HWND window);

// How many different colours an image shows: a blank window shows one or a handful.
int countDistinctColours (const juce::Image& image);
} // namespace crvd::windows_test
