/*
 * Talks to the X server over a connection of its own, which open() makes and the destructor
 * closes. The window is only referred to by its id, so its lifetime belongs to whoever created it.
 */
#include "WindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport
{
namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
} // namespace

std::unique_ptr<WindowPixels> WindowPixels::open (const std::string& displayName, unsigned long windowToRead)
{
    auto* display = XOpenDisplay (displayName.c_str());
    if (display == nullptr)
        return nullptr;
    // The constructor is private, which std::make_unique could not call.
    std::unique_ptr<WindowPixels> pixels (new WindowPixels());
    pixels->display = display;
    pixels->window = windowToRead;
    return pixels;
}

WindowPixels::~WindowPixels()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

juce::Image WindowPixels::capture() const
{
    auto* d = asDisplay (display);
    XSync (d, False);
    XWindowAttributes attributes {};
    // XGetImage on a window that is not viewable raises an X error, and Xlib's default handler for
    // that ends the process.
    if (XGetWindowAttributes (d, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    auto* shown = XGetImage (d, window, 0, 0, static_cast<unsigned> (attributes.width),
                             static_cast<unsigned> (attributes.height), AllPlanes, ZPixmap);
    if (shown == nullptr)
        return {};

    // The server's screen is 24-bit TrueColor (testsupport::XvfbServer): 0xRRGGBB per pixel.
    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            image.setPixelAt (x, y, juce::Colour (0xff000000 | static_cast<juce::uint32> (XGetPixel (shown, x, y))));
    // Frees the pixel data along with the structure, so it has to follow the copy loop.
    XDestroyImage (shown);
    return image;
}

void WindowPixels::giveInputFocus() const
{
    auto* d = asDisplay (display);
    XSetInputFocus (d, window, RevertToPointerRoot, CurrentTime);
    // Xlib buffers requests; this returns only after the server has handled the focus change.
    XSync (d, False);
}

void WindowPixels::takeInputFocusAway() const
{
    auto* d = asDisplay (display);
    // With the focus on None the server discards key presses until a new focus is set.
    XSetInputFocus (d, None, RevertToNone, CurrentTime);
    XSync (d, False);
}
} // namespace testsupport
