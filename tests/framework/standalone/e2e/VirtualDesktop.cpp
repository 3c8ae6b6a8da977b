/*
 * Runs a private Xvfb screen and plays both the user and the window manager's close request on it,
 * so that tests can drive a real program from outside. start() brings up the server, opens the one
 * Xlib connection that the other methods share, and looks up the atoms sendCloseRequest() needs.
 * Finding windows rests on viewableTopLevelWindows(), which the waiting methods poll every 50 ms
 * until a deadline. Input goes through the XTest extension, with short pauses so the program under
 * test can keep up, while screenshots are left to a separate process with its own connection.
 */
#include "VirtualDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <thread>
#include <unistd.h>

namespace e2e
{
namespace
{
constexpr const char* kImportPath = "/usr/bin/import";

// Windows come and go while the test looks at them; a vanished window is not an error here.
int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

Display* asDisplay (void* d) { return static_cast<Display*> (d); }

// Gives an empty string when the property is absent, unreadable or not made of 8-bit units, so
// callers can't tell these apart. The length of 1024 counts 32-bit units, so text beyond 4096
// bytes is cut off.
std::string textProperty (Display* display, Window window, const char* propertyName)
{
    std::string text;
    const Atom property = XInternAtom (display, propertyName, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                            &remaining, &data)
            == Success
        && data != nullptr)
    {
        if (format == 8)
            text.assign (reinterpret_cast<const char*> (data), count);
        XFree (data);
    }
    return text;
}

// The framework stores its titles as UTF-8, which XFetchName does not return.
std::string windowTitle (Display* display, Window window)
{
    auto title = textProperty (display, window, "_NET_WM_NAME");
    return title.empty() ? textProperty (display, window, "WM_NAME") : title;
}

void pause (int milliseconds) { std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds)); }

void movePointer (Display* display, int x, int y)
{
    // Screen -1 means the screen the pointer is already on. XSync then waits until the server has
    // processed the event, which doesn't mean the program under test has reacted to it.
    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    XSync (display, False);
}

void setFirstButton (Display* display, bool pressed)
{
    XTestFakeButtonEvent (display, 1, pressed ? True : False, CurrentTime);
    XSync (display, False);
}
} // namespace

// Returns null with the reason in `failure` if the server doesn't start or refuses the connection.
// The destructor copes with a desktop that never got its connection.
std::unique_ptr<VirtualDesktop> VirtualDesktop::start (const std::string& workFolder, std::string& failure, int width,
                                                       int height)
{
    std::unique_ptr<VirtualDesktop> desktop (new VirtualDesktop());
    desktop->workFolder = workFolder;
    desktop->server = testsupport::XvfbServer::start ({ width, height, workFolder + "/xvfb.log" }, failure);
    if (desktop->server == nullptr)
        return nullptr;

    // Xlib's default handler ends the process on a protocol error. The handler is process-wide, so
    // it covers every Xlib connection of the test, and failed requests show up only through return
    // values.
    XSetErrorHandler (ignoreXErrors);
    auto* display = XOpenDisplay (desktop->displayName().c_str());
    if (display == nullptr)
    {
        failure = "Xvfb runs on " + desktop->displayName() + " but refuses the test's connection";
        return nullptr;
    }

    desktop->display = display;
    desktop->wmProtocols = XInternAtom (display, "WM_PROTOCOLS", False);
    desktop->wmDeleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
    return desktop;
}

VirtualDesktop::~VirtualDesktop()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

// Looks only at direct children of the root window, so x and y are screen coordinates. The list
// runs from the bottom of the stacking order to the top.
std::vector<WindowInfo> VirtualDesktop::viewableTopLevelWindows()
{
    auto* d = asDisplay (display);
    std::vector<WindowInfo> windows;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return windows;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        // The window may have been destroyed since XQueryTree listed it; the call then returns 0
        // and the window is skipped.
        if (XGetWindowAttributes (d, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;

        WindowInfo info;
        info.id = children[i];
        info.name = windowTitle (d, children[i]);
        info.x = attributes.x;
        info.y = attributes.y;
        info.width = attributes.width;
        info.height = attributes.height;
        info.overrideRedirect = attributes.override_redirect != 0;
        windows.push_back (info);
    }
    if (children != nullptr)
        XFree (children);
    return windows;
}

std::optional<WindowInfo> VirtualDesktop::findWindow (const std::string& title, unsigned long except)
{
    for (auto& window : viewableTopLevelWindows())
        if (window.name == title && ! window.overrideRedirect && window.id != except)
            return window;
    return std::nullopt;
}

// Settled means seen at the same place and size in seven polls running: the first sets the
// reference and six more must match it, about 300 ms in all. A move, a resize or a disappearance
// starts the count again, so a timeout much below 300 ms can't succeed.
std::optional<WindowInfo> VirtualDesktop::waitForSettledWindow (const std::string& title,
                                                                std::chrono::milliseconds timeout, unsigned long except)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<WindowInfo> last;
    int unchangedPolls = 0;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const auto current = findWindow (title, except);
        const bool same = current && last && current->x == last->x && current->y == last->y
                          && current->width == last->width && current->height == last->height;
        unchangedPolls = same ? unchangedPolls + 1 : 0;
        last = current;
        if (current && unchangedPolls >= 6)
            return current;
        pause (50);
    }
    return std::nullopt;
}

std::optional<WindowInfo> VirtualDesktop::waitForPopup (std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        // Popups are recognised by override-redirect, which findWindow() excludes. Windows of one
        // pixel in either direction don't count.
        for (auto& window : viewableTopLevelWindows())
            if (window.overrideRedirect && window.width > 1 && window.height > 1)
                return window;
        pause (50);
    }
    return std::nullopt;
}

// A window that is merely unmapped also counts as gone, since only viewable windows are searched.
bool VirtualDesktop::waitUntilGone (const std::string& title, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (! findWindow (title))
            return true;
        pause (50);
    }
    return false;
}

// Asks the program to close the window itself through the WM_DELETE_WINDOW protocol, rather than
// destroying it. It returns once the server has handled the request; use waitUntilGone() to learn
// whether the window closed.
void VirtualDesktop::sendCloseRequest (const WindowInfo& window)
{
    auto* d = asDisplay (display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = wmProtocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long> (wmDeleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (d, window.id, False, NoEventMask, &event);
    XSync (d, False);
}

void VirtualDesktop::move (const WindowInfo& window, int x, int y)
{
    auto* d = asDisplay (display);
    XMoveWindow (d, window.id, x, y);
    XSync (d, False);
}

// Values come row by row, so the pixel at (column, row) is at index row * width + column. The
// result is empty if the image can't be read, for example when the area reaches beyond the screen.
std::vector<unsigned long> VirtualDesktop::pixels (int x, int y, int width, int height)
{
    auto* d = asDisplay (display);
    std::vector<unsigned long> values;
    auto* image = XGetImage (d, DefaultRootWindow (d), x, y, static_cast<unsigned> (width),
                             static_cast<unsigned> (height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return values;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            values.push_back (XGetPixel (image, column, row));
    XDestroyImage (image);
    return values;
}

// While the grab lasts, the server handles requests from this connection only, so the picture on
// screen stands still. Pair it with releaseOtherClients(), and don't call screenshot() in between:
// its separate process would wait on the server until the time limit.
void VirtualDesktop::holdOtherClients()
{
    auto* d = asDisplay (display);
    XGrabServer (d);
    XSync (d, False);
}

void VirtualDesktop::releaseOtherClients()
{
    auto* d = asDisplay (display);
    XUngrabServer (d);
    XSync (d, False);
}

void VirtualDesktop::click (int x, int y)
{
    auto* d = asDisplay (display);
    movePointer (d, x, y);
    // The framework's menus track the pointer on a timer before they accept a click.
    pause (250);
    setFirstButton (d, true);
    pause (80);
    setFirstButton (d, false);
}

void VirtualDesktop::drag (int fromX, int fromY, int toX, int toY)
{
    auto* d = asDisplay (display);
    movePointer (d, fromX, fromY);
    pause (100);
    setFirstButton (d, true);
    constexpr int steps = 10;
    for (int step = 1; step <= steps; ++step)
    {
        pause (40);
        // Multiplying before dividing keeps short drags moving and lands the last step exactly on
        // the target. A distance of -200 goes in steps of 20 pixels; for a distance of 5, step /
        // steps on its own would be 0 until the last step.
        movePointer (d, fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
    }
    pause (100);
    setFirstButton (d, false);
}

void VirtualDesktop::focus (const WindowInfo& window)
{
    auto* d = asDisplay (display);
    // The window must be viewable, or the server rejects the request and the error handler
    // swallows the error.
    XSetInputFocus (d, window.id, RevertToPointerRoot, CurrentTime);
    XSync (d, False);
}

// Presses the keys as one chord, in the given order, and releases them in reverse, so a modifier
// listed first is held throughout. Keycodes carry no shift state: "A" and "a" press the same key,
// so a capital needs a Shift key in the list.
bool VirtualDesktop::pressKeys (const std::vector<std::string>& keysymNames)
{
    auto* d = asDisplay (display);
    std::vector<unsigned int> keycodes;
    for (const auto& name : keysymNames)
    {
        const auto keysym = XStringToKeysym (name.c_str());
        const auto keycode = keysym != NoSymbol ? XKeysymToKeycode (d, keysym) : 0;
        // All names are resolved before the first press, so an unknown one returns false without
        // leaving a key held down.
        if (keycode == 0)
            return false;
        keycodes.push_back (static_cast<unsigned int> (keycode));
    }

    for (const auto keycode : keycodes)
    {
        XTestFakeKeyEvent (d, keycode, True, CurrentTime);
        XSync (d, False);
        pause (30);
    }
    for (auto keycode = keycodes.rbegin(); keycode != keycodes.rend(); ++keycode)
    {
        XTestFakeKeyEvent (d, *keycode, False, CurrentTime);
        XSync (d, False);
        pause (30);
    }
    return true;
}

bool VirtualDesktop::screenshot (const std::string& pngPath, std::string& failure)
{
    if (::access (kImportPath, X_OK) != 0)
    {
        failure = std::string (kImportPath) + " is missing (Debian package imagemagick, see tools/install-deps.sh)";
        return false;
    }

    testsupport::ChildProcess::Options options;
    options.arguments = { kImportPath, "-display", displayName(), "-window", "root", pngPath };
    options.environment = testsupport::baseEnvironment();
    options.logFile = workFolder + "/import.log";
    testsupport::ChildProcess import (options);
    const auto status = import.waitForExit (std::chrono::seconds (20));
    // No status after 20 seconds counts as a failure, just like an unclean exit.
    if (! status || ! testsupport::exitedCleanly (*status))
    {
        failure = "import " + import.describeExit() + "\n" + import.logTail();
        return false;
    }
    return true;
}
} // namespace e2e
