#pragma once

#include <juce_graphics/juce_graphics.h>

#include <windows.h>

namespace crvd::windows_test
{
// Pointer input as a user's reaches a program: SendInput moves the system's cursor and presses its
// left button at points of a window's client area, and the system delivers the events to whichever
// window lies under them, in this process or another. Each returns whether every event was sent.
bool movePointerTo (HWND window, juce::Point<int> clientPoint);
bool clickAt (HWND window, juce::Point<int> clientPoint);
// Presses at `from`, moves up by `distance` pixels in a few steps and releases there.
bool dragUpwards (HWND window, juce::Point<int> from, int distance);
} // namespace crvd::windows_test
