#pragma once

#include <juce_graphics/juce_graphics.h>

#include <windows.h>

#include <functional>

namespace crvd::windows_test
{
// The client area of a window as the screen shows it; an invalid image when it cannot be read.
juce::Image captureClientArea (HWND window);

// How many different colours an image shows: a blank window shows one or a handful.
int countDistinctColours (const juce::Image& image);

// Whether two captures of one window differ anywhere inside `area`.
bool differInside (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);

// Captures the window until its pixels inside `area` differ from `before`'s or `timeoutMs` have
// passed, and returns the last capture. `wait` spends the time between two captures: a test whose
// thread owns the window pumps its messages there.
juce::Image captureUntilChangedInside (HWND window, const juce::Image& before, juce::Rectangle<int> area, int timeoutMs,
                                       const std::function<void (int milliseconds)>& wait);
} // namespace crvd::windows_test
