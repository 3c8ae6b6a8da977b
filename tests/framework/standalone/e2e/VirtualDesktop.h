#pragma once

#include "support/XvfbServer.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e
{
struct WindowInfo
{
    unsigned long id = 0;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool overrideRedirect = false; // popup menus and tooltips
};

// A private X display for one test (testsupport::XvfbServer) with the test's own connection to it,
// through which the test looks at the windows on it and acts as their user and window manager.
class VirtualDesktop
{
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    // A screen of kWidth x kHeight unless told otherwise. Nothing, with the reason in `failure`,
    // when the server cannot start.
    static std::unique_ptr<VirtualDesktop> start (const std::string& workFolder, std::string& failure,
                                                  int width = kWidth, int height = kHeight);
    ~VirtualDesktop();

    const std::string& displayName() const { return server->displayName(); }

    std::vector<WindowInfo> viewableTopLevelWindows();
    // The lowest in the stacking order of the windows with this title, other than `except`.
    std::optional<WindowInfo> findWindow (const std::string& title, unsigned long except = 0);

    // Waits until a viewable window with this title (other than `except`) exists and has kept its
    // geometry for a moment.
    std::optional<WindowInfo> waitForSettledWindow (const std::string& title, std::chrono::milliseconds timeout,
                                                    unsigned long except = 0);
    // Waits for a viewable popup (override-redirect) window.
    std::optional<WindowInfo> waitForPopup (std::chrono::milliseconds timeout);
    bool waitUntilGone (const std::string& title, std::chrono::milliseconds timeout);

    // What a window manager sends when the user closes a window.
    void sendCloseRequest (const WindowInfo& window);
    void click (int x, int y);
    // Presses the first button at one point, moves the pointer in steps to another and lets go there.
    void drag (int fromX, int fromY, int toX, int toY);
    // Gives the window the keyboard focus, as a window manager does when the user picks it.
    void focus (const WindowInfo& window);
    // Real key events to the focused window: presses the keys (X keysym names such as "Control_L",
    // "q") in order and releases them in reverse. False, sending nothing, when the display's
    // keyboard has no key for one of them.
    bool pressKeys (const std::vector<std::string>& keysymNames);

    // Moves a window, as a window manager does when the user drags it.
    void move (const WindowInfo& window, int x, int y);

    // The screen's pixel values inside a rectangle, row by row, as the server holds them now.
    std::vector<unsigned long> pixels (int x, int y, int width, int height);

    // While held (XGrabServer), the server answers no other client's requests: a program that asks
    // something meanwhile waits for its reply and reads whatever events arrive into its queue.
    void holdOtherClients();
    void releaseOtherClients();

    // The whole screen as PNG, taken with ImageMagick's import; false with a reason on failure.
    bool screenshot (const std::string& pngPath, std::string& failure);

private:
    VirtualDesktop() = default;

    std::unique_ptr<testsupport::XvfbServer> server;
    std::string workFolder;
    void* display = nullptr; // ::Display*, kept out of this header with Xlib's macros
    unsigned long wmProtocols = 0;
    unsigned long wmDeleteWindow = 0;
};
} // namespace e2e
