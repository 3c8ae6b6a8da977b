#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>

namespace testsupport
{
// One window as the X server shows it, read over a connection of the test's own: what a user
// sees of it, after the program has drawn and the server has put it on the screen.
class WindowPixels
{
public:
    // Nothing when the display refuses the connection.
    static std::unique_ptr<WindowPixels> open (const std::string& displayName, unsigned long window);
    ~WindowPixels();

    // The window's pixels, one per physical pixel; invalid when the window cannot be read.
    juce::Image capture() const;

    // Gives the window the input focus, as a window manager does when the user picks it.
    void giveInputFocus() const;
    // Leaves no window with the input focus, as when the user picks another program's.
    void takeInputFocusAway() const;

    WindowPixels (const WindowPixels&) = delete;
    WindowPixels& operator= (const WindowPixels&) = delete;

private:
    WindowPixels() = default;

    void* display = nullptr; // ::Display*, kept out of this header with Xlib's macros
    unsigned long window = 0;
};
} // namespace testsupport
