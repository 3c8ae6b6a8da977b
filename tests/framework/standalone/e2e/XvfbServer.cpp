/*
 * Starts a private Xvfb process, learns its display number over a pipe, and then plays the user
 * and window manager on it through a single Xlib connection. start() tries display numbers until a
 * server reports ready, then stores the connection and atoms that the window and input methods
 * rely on. Window searches take a fresh snapshot of the root's children, and the waits repeat them
 * every 50 ms against a steady clock, so a change of the system time does not shorten or stretch a
 * timeout. Requests that act on the display are followed by XSync, so they have been processed
 * when the method goes on.
 */
#include "XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace e2e
{
namespace
{
constexpr const char* kXvfbPath = "/usr/bin/Xvfb";
constexpr const char* kImportPath = "/usr/bin/import";

// Windows come and go while the test looks at them; a vanished window is not an error here.
int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

Display* asDisplay (void* d) { return static_cast<Display*> (d); }

// Absence, a failed read and a property not made of bytes all end in an empty string. The length
// 1024 counts 32-bit units, so a title is cut after 4096 bytes.
std::string textProperty (Display* display, Window window, const char* propertyName)
{
    std::string text;
    const Atom property = XInternAtom (display, propertyName, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                            &remaining, &data) == Success && data != nullptr)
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
} // namespace

std::unique_ptr<XvfbServer> XvfbServer::start (const std::string& workFolder, std::string& failure)
{
    if (::access (kXvfbPath, X_OK) != 0)
    {
        failure = std::string ("Xvfb cannot start: ") + kXvfbPath + " is missing (Debian package xvfb, see tools/install-deps.sh)";
        return nullptr;
    }

    // Display :0 is where JUCE connects when DISPLAY is unset, so other test processes could latch
    // onto a server there and die when it stops. Use a high number instead; Xvfb exits at once when
    // the number is taken, and then the next one is tried.
    const auto firstDisplay = 200 + static_cast<int> (::getpid() % 600);
    std::unique_ptr<XvfbServer> server;
    std::string number;
    // The first number comes from the process id, which spreads tests that run in parallel: id
    // 12345 gives 200 + 345 = 545, and the attempts go from 545 to at most 564. Across all ids the
    // numbers stay between 200 and 818.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        int displayPipe[2];
        // O_CLOEXEC keeps both ends from leaking into other programs this process executes; a
        // write end held elsewhere would prevent end of file here.
        if (::pipe2 (displayPipe, O_CLOEXEC) != 0)
        {
            failure = "Xvfb cannot start: no pipe for -displayfd";
            return nullptr;
        }

        server.reset (new XvfbServer());
        server->workFolder = workFolder;
        ChildProcess::Options options;
        // The 3 after -displayfd matches passAsFd3 below. -noreset keeps the server from resetting
        // itself when its last client disconnects.
        options.arguments = { kXvfbPath, ":" + std::to_string (firstDisplay + attempt), "-displayfd", "3",
                              "-screen", "0", std::to_string (kWidth) + "x" + std::to_string (kHeight) + "x24",
                              "-dpi", "96", "-nolisten", "tcp", "-noreset" };
        options.environment = baseEnvironment();
        options.logFile = workFolder + "/xvfb.log";
        options.passAsFd3 = displayPipe[1];
        // Once the child is started, the parent closes its own copy of the write end. Otherwise
        // read() could not report end of file when Xvfb exits, as the parent itself would keep the
        // pipe open.
        server->process = std::make_unique<ChildProcess> (options);
        ::close (displayPipe[1]);

        // Xvfb writes its display number to fd 3 once it accepts connections.
        number.clear();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (15);
        // The number may arrive in pieces, so only the newline marks it as complete. The loop also
        // ends at end of file, when the process has exited, or after 15 s.
        while (std::chrono::steady_clock::now() < deadline && number.find ('\n') == std::string::npos)
        {
            pollfd entry { displayPipe[0], POLLIN, 0 };
            // The 100 ms limit lets the loop notice a dead process or the deadline while the pipe
            // stays silent.
            if (::poll (&entry, 1, 100) > 0)
            {
                char buffer[32];
                const auto n = ::read (displayPipe[0], buffer, sizeof (buffer));
                if (n <= 0)
                    break;
                number.append (buffer, static_cast<size_t> (n));
            }
            if (! server->process->isRunning())
                break;
        }
        ::close (displayPipe[0]);
        // Only a server that exited (its number taken) is worth another number.
        if (number.find ('\n') != std::string::npos || ! server->process->waitForExit (std::chrono::seconds (5)))
            break;
    }

    // The newline is missing when every attempt exited, or when a server neither reported nor
    // exited. The server pointer is set here, because the loop assigns it before any break.
    if (number.find ('\n') == std::string::npos)
    {
        failure = "Xvfb did not start (" + server->process->describeExit() + ")\n" + server->process->logTail();
        return nullptr;
    }

    // The reply "545" plus newline becomes the name ":545".
    server->name = ":" + number.substr (0, number.find ('\n'));
    // Installed before connecting, for the whole process: by default Xlib ends the program on a
    // protocol error, and windows that vanish between two calls cause such errors.
    XSetErrorHandler (ignoreXErrors);
    auto* display = XOpenDisplay (server->name.c_str());
    if (display == nullptr)
    {
        failure = "Xvfb started on " + server->name + " but refuses connections\n" + server->process->logTail();
        return nullptr;
    }

    server->display = display;
    server->wmProtocols = XInternAtom (display, "WM_PROTOCOLS", False);
    server->wmDeleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
    XSync (display, False);
    return server;
}

XvfbServer::~XvfbServer()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

std::vector<WindowInfo> XvfbServer::viewableTopLevelWindows()
{
    auto* d = asDisplay (display);
    std::vector<WindowInfo> windows;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // On success Xlib allocates the child array, which is freed below. It lists the windows from
    // the bottom of the stack to the top, so the searches meet the lowest match first.
    if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
        return windows;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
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

std::optional<WindowInfo> XvfbServer::findWindow (const std::string& title)
{
    // The title must match exactly, and override-redirect windows are passed over, so a popup with
    // the same title is not mistaken for the window itself.
    for (auto& window : viewableTopLevelWindows())
        if (window.name == title && ! window.overrideRedirect)
            return window;
    return std::nullopt;
}

std::optional<WindowInfo> XvfbServer::waitForSettledWindow (const std::string& title, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<WindowInfo> last;
    int unchangedPolls = 0;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const auto current = findWindow (title);
        // Sightings at x = 10, 10, 12, 12 with all else equal give the counts 0, 1, 0, 1. The
        // window is returned when the count reaches 6, at least 300 ms after its present geometry
        // was first seen.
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

std::optional<WindowInfo> XvfbServer::waitForPopup (std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        for (auto& window : viewableTopLevelWindows())
            if (window.overrideRedirect && window.width > 1 && window.height > 1)
                return window;
        pause (50);
    }
    return std::nullopt;
}

bool XvfbServer::waitUntilGone (const std::string& title, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        // A window that has not appeared yet also counts as gone, so the caller should have seen
        // it first.
        if (! findWindow (title))
            return true;
        pause (50);
    }
    return false;
}

void XvfbServer::sendCloseRequest (const WindowInfo& window)
{
    auto* d = asDisplay (display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.id;
    event.xclient.message_type = wmProtocols;
    // Format 32 goes with data.l, whose items are longs even where a long has 64 bits: the
    // protocol atom first, then the time.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long> (wmDeleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (d, window.id, False, NoEventMask, &event);
    XSync (d, False);
}

void XvfbServer::holdOtherClients()
{
    auto* d = asDisplay (display);
    XGrabServer (d);
    // XGrabServer only queues the request; the round trip makes sure the grab is in force on
    // return.
    XSync (d, False);
}

void XvfbServer::releaseOtherClients()
{
    auto* d = asDisplay (display);
    XUngrabServer (d);
    XSync (d, False);
}

void XvfbServer::click (int x, int y)
{
    auto* d = asDisplay (display);
    XTestFakeMotionEvent (d, -1, x, y, CurrentTime);
    XSync (d, False);
    // The framework's menus track the pointer on a timer before they accept a click.
    pause (250);
    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    XSync (d, False);
    pause (80);
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    XSync (d, False);
}

void XvfbServer::focus (const WindowInfo& window)
{
    auto* d = asDisplay (display);
    XSetInputFocus (d, window.id, RevertToPointerRoot, CurrentTime);
    XSync (d, False);
}

bool XvfbServer::pressKeys (const std::vector<std::string>& keysymNames)
{
    auto* d = asDisplay (display);
    std::vector<unsigned int> keycodes;
    for (const auto& name : keysymNames)
    {
        const auto keysym = XStringToKeysym (name.c_str());
        const auto keycode = keysym != NoSymbol ? XKeysymToKeycode (d, keysym) : 0;
        // Returning here sends no events, because the presses start only after the whole list is
        // resolved.
        if (keycode == 0)
            return false;
        keycodes.push_back (keycode);
    }

    for (const auto keycode : keycodes)
    {
        XTestFakeKeyEvent (d, keycode, True, CurrentTime);
        XSync (d, False);
        pause (30);
    }
    // Releasing in reverse keeps a modifier down until the keys pressed after it are up again.
    for (auto keycode = keycodes.rbegin(); keycode != keycodes.rend(); ++keycode)
    {
        XTestFakeKeyEvent (d, *keycode, False, CurrentTime);
        XSync (d, False);
        pause (30);
    }
    return true;
}

bool XvfbServer::screenshot (const std::string& pngPath, std::string& failure)
{
    if (::access (kImportPath, X_OK) != 0)
    {
        failure = std::string (kImportPath) + " is missing (Debian package imagemagick, see tools/install-deps.sh)";
        return false;
    }

    ChildProcess::Options options;
    options.arguments = { kImportPath, "-display", name, "-window", "root", pngPath };
    options.environment = baseEnvironment();
    options.logFile = workFolder + "/import.log";
    ChildProcess import (options);
    const auto status = import.waitForExit (std::chrono::seconds (20));
    if (! status || ! exitedCleanly (*status))
    {
        failure = "import " + import.describeExit() + "\n" + import.logTail();
        return false;
    }
    return true;
}
} // namespace e2e
