/*
 * Turns points of a window's client area into mouse events for the whole system. A client point
 * becomes a screen pixel and then an absolute position, and the public functions gather such
 * events into one list. The list goes to SendInput in a single call, so no other input falls
 * between its events.
 */
#include "SynthesisedInput.h"

#include <vector>

namespace crvd::windows_test
{
namespace
{
// Absolute pointer positions span the primary screen as 0 to 65535; the system takes a pixel as
// (value * extent) >> 16, so the smallest value at or above the pixel's start lands on it.
LONG absoluteCoordinate (LONG pixel, int extent)
{
    // Rounds up: pixel 1 of 1920 gives 35, which maps back to 1, where 34 would map back to 0. The
    // 64-bit product avoids overflow from pixel 32768 on.
    return static_cast<LONG> (
        juce::jmin<LONGLONG> (65535, (static_cast<LONGLONG> (pixel) * 65536 + extent - 1) / extent));
}

INPUT pointerEvent (DWORD flags, POINT screen = {})
{
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if ((flags & MOUSEEVENTF_MOVE) != 0)
    {
        // Only moves carry a position; a press or release acts where the cursor already is.
        input.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
        input.mi.dx = absoluteCoordinate (screen.x, GetSystemMetrics (SM_CXSCREEN));
        input.mi.dy = absoluteCoordinate (screen.y, GetSystemMetrics (SM_CYSCREEN));
    }
    return input;
}

INPUT moveTo (HWND window, juce::Point<int> clientPoint)
{
    POINT screen { clientPoint.x, clientPoint.y };
    ClientToScreen (window, &screen);
    return pointerEvent (MOUSEEVENTF_MOVE, screen);
}

bool send (std::vector<INPUT> events)
{
    // A partly accepted list counts as failure, though its first events are already in the input
    // stream.
    return SendInput (static_cast<UINT> (events.size()), events.data(), sizeof (INPUT)) == events.size();
}
} // namespace

bool movePointerTo (HWND window, juce::Point<int> clientPoint) { return send ({ moveTo (window, clientPoint) }); }

bool clickAt (HWND window, juce::Point<int> clientPoint)
{
    return send (
        { moveTo (window, clientPoint), pointerEvent (MOUSEEVENTF_LEFTDOWN), pointerEvent (MOUSEEVENTF_LEFTUP) });
}

bool dragUpwards (HWND window, juce::Point<int> from, int distance)
{
    // A distance of 60 moves to 15, 30, 45 and then 60 pixels above `from`; multiplying before
    // dividing makes the last step land exactly.
    constexpr int kSteps = 4;
    std::vector<INPUT> events { moveTo (window, from), pointerEvent (MOUSEEVENTF_LEFTDOWN) };
    for (int step = 1; step <= kSteps; ++step)
        events.push_back (moveTo (window, from.translated (0, -distance * step / kSteps)));
    events.push_back (pointerEvent (MOUSEEVENTF_LEFTUP));
    return send (std::move (events));
}
} // namespace crvd::windows_test
