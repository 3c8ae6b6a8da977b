/*
 * Plays the host for a plug-in's editor on X11: it creates a window, embeds the view in it and
 * acts as the run loop the view depends on. The view registers file descriptors and timers with
 * PlugFrame, and they are served only while pump() runs. EditorHost therefore pumps in short
 * slices while it waits for the editor's window to appear after open() or to vanish after close().
 * The display connection and host window outlive the view, and the destructor closes an open view
 * before releasing them.
 */
#include "EditorHost.h"

#include "support/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <poll.h>

namespace Steinberg
{
// The SDK headers only declare these interface IDs. Each needs one definition in the program, or
// the iid comparisons below would not link.
DEF_CLASS_IID (IPlugView)
DEF_CLASS_IID (IPlugFrame)
DEF_CLASS_IID (Linux::IRunLoop)
DEF_CLASS_IID (Linux::IEventHandler)
DEF_CLASS_IID (Linux::ITimerHandler)
} // namespace Steinberg

namespace torture
{
using namespace Steinberg;
using Clock = std::chrono::steady_clock;

tresult PLUGIN_API PlugFrame::queryInterface (const TUID iid, void** obj)
{
    *obj = nullptr;
    // Both base interfaces derive from FUnknown, so a request for FUnknown has to go through one
    // of them. Using IPlugFrame every time gives callers the same pointer whenever they ask, which
    // they may compare for identity.
    if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, IPlugFrame::iid))
        *obj = static_cast<IPlugFrame*> (this);
    else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
        *obj = static_cast<Linux::IRunLoop*> (this);
    if (*obj == nullptr)
        return kNoInterface;
    // The caller receives a reference of its own and must release it. On failure *obj is already
    // null and no reference is added.
    addRef();
    return kResultOk;
}

tresult PLUGIN_API PlugFrame::resizeView (IPlugView* resized, ViewRect* newSize)
{
    if (resized == nullptr || newSize == nullptr)
        return kInvalidArgument;
    // The host window changes first, so the view is told its new size when the space for it is
    // there. The callback is empty once EditorHost is being destroyed, and the window step is then
    // skipped.
    if (resizeHostWindow)
        resizeHostWindow (newSize->getWidth(), newSize->getHeight());
    return resized->onSize (newSize);
}

tresult PLUGIN_API PlugFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr)
        return kInvalidArgument;
    // The IPtr holds a reference, so the handler lives at least as long as its registration. One
    // handler may be registered for several descriptors, with an entry for each.
    handlers.push_back ({ IPtr<Linux::IEventHandler> (handler), fd });
    return kResultTrue;
}

tresult PLUGIN_API PlugFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
    const auto before = handlers.size();
    // Removes all of this handler's entries, whatever their descriptor. If the size has not
    // changed, the handler was not registered and the call reports kInvalidArgument.
    handlers.erase (std::remove_if (handlers.begin(), handlers.end(),
                                    [handler] (const Registration& r) { return r.handler.get() == handler; }),
                    handlers.end());
    return handlers.size() != before ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API PlugFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // An interval of 0 would leave the timer due on every pass of pump(), so it is refused.
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;
    const std::chrono::milliseconds interval (static_cast<long long> (milliseconds));
    // The first tick comes one full interval after registration, not at once.
    timers.push_back ({ IPtr<Linux::ITimerHandler> (handler), interval, Clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API PlugFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase (std::remove_if (timers.begin(), timers.end(),
                                  [handler] (const Timer& t) { return t.handler.get() == handler; }),
                  timers.end());
    return timers.size() != before ? kResultTrue : kInvalidArgument;
}

// Serves descriptors first and then due timers, on the calling thread, until the duration is over.
// The test comes at the end of the loop, so even a duration of 0 makes one pass.
void PlugFrame::pump (std::chrono::milliseconds duration)
{
    const auto end = Clock::now() + duration;
    do
    {
        // Handlers may (un)register others while they run: work on a copy, and skip an entry
        // that is gone by the time its turn comes.
        const auto registered = handlers;
        // Built in the order of `registered`, so index i means the same entry in both vectors
        // below.
        std::vector<pollfd> fds;
        for (const auto& r : registered)
            fds.push_back ({ r.fd, POLLIN, 0 });

        auto wait = std::chrono::duration_cast<std::chrono::milliseconds> (end - Clock::now());
        for (const auto& t : timers)
            wait = std::min (wait, std::chrono::duration_cast<std::chrono::milliseconds> (t.due - Clock::now()));
        // With 10 ms left and a timer due in 3 ms the wait is 3 ms; with no timer it is cut to 5
        // ms; an overdue timer makes it negative, which becomes 0. poll would take a negative
        // timeout as waiting without limit.
        wait = std::clamp (wait, std::chrono::milliseconds (0), std::chrono::milliseconds (5));

        if (fds.empty())
            std::this_thread::sleep_for (wait);
        else if (poll (fds.data(), static_cast<nfds_t> (fds.size()), static_cast<int> (wait.count())) > 0)
            for (std::size_t i = 0; i < fds.size(); ++i)
            {
                // Looks in the live list, because a handler called earlier in this pass may have
                // removed this one. Handler and descriptor must both match, as one handler can
                // have several entries.
                const bool stillRegistered = std::any_of (handlers.begin(), handlers.end(),
                                                          [&] (const Registration& r) {
                                                              return r.handler == registered[i].handler
                                                                     && r.fd == registered[i].fd;
                                                          });
                // Hang-ups and errors are passed on as well, so the handler learns of a closed
                // connection through its next read.
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && stillRegistered)
                    registered[i].handler->onFDIsSet (registered[i].fd);
            }

        const auto now = Clock::now();
        // onTimer may add or remove timers, which would invalidate iterators into the live list.
        // The copy also holds references, so a handler that unregisters itself stays alive until
        // its call returns.
        const auto dueTimers = timers;
        for (const auto& t : dueTimers)
            if (t.due <= now)
            {
                // Rescheduled before the call and counted from now, so a late timer does not fire
                // in a burst to catch up. With a 20 ms interval, a tick due at 100 and served at
                // 130 is next due at 150.
                for (auto& live : timers)
                    if (live.handler == t.handler)
                        live.due = now + live.interval;
                t.handler->onTimer();
            }
    } while (Clock::now() < end);
}

std::unique_ptr<EditorHost> EditorHost::onPrivateDisplay (std::string& error)
{
    const auto& display = testsupport::processDisplay();
    // Without a server the reason is passed on and no connection is tried, so the editor does not
    // end up on some other display.
    if (display.server == nullptr)
    {
        error = display.failure;
        return nullptr;
    }
    return create (error);
}

std::unique_ptr<EditorHost> EditorHost::create (std::string& error)
{
    const char* name = std::getenv ("DISPLAY");
    auto* display = XOpenDisplay (name);
    if (display == nullptr)
    {
        error = std::string ("cannot connect to the X display ") + (name != nullptr ? name : "(DISPLAY unset)");
        return nullptr;
    }

    // From here the host owns the connection, and its destructor closes it.
    std::unique_ptr<EditorHost> host (new EditorHost());
    host->display = display;
    const auto screen = DefaultScreen (display);
    host->window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, 400, 300, 0,
                                        BlackPixel (display, screen), BlackPixel (display, screen));
    XStoreName (display, host->window, "Corvid torture host");
    XMapWindow (display, host->window);
    // Waits until the server has handled the requests, so the window exists before its ID is given
    // to a view.
    XSync (display, False);

    host->frame = std::make_unique<PlugFrame>();
    host->frame->resizeHostWindow = [display, window = host->window] (int width, int height)
    {
        // X does not allow a window of zero width or height, so both are raised to at least 1.
        XResizeWindow (display, window, static_cast<unsigned> (std::max (width, 1)),
                       static_cast<unsigned> (std::max (height, 1)));
        XSync (display, False);
    };
    return host;
}

EditorHost::~EditorHost()
{
    // The view must go while its parent window and the frame still exist. A failure to close
    // cannot be reported from a destructor, so its message is dropped.
    if (view != nullptr)
    {
        std::string ignored;
        close (ignored);
    }
    // The callback captured the display and the window, so it is cleared before either of them is
    // destroyed.
    frame->resizeHostWindow = nullptr;
    auto* x = static_cast<Display*> (display);
    XDestroyWindow (x, window);
    XCloseDisplay (x);
}

// Counts the direct children of the host window that are really showing. A child is viewable only
// if its ancestors are mapped too, which is why create() maps the host window. A failed query
// counts as no windows.
int EditorHost::editorWindowCount() const
{
    auto* x = static_cast<Display*> (display);
    XSync (x, False);

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree (x, window, &root, &parent, &children, &count) == 0)
        return 0;

    int viewable = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (x, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            ++viewable;
    }
    if (children != nullptr)
        XFree (children);
    return viewable;
}

bool EditorHost::open (Vst::IEditController& controller, std::string& error, std::chrono::milliseconds timeout)
{
    if (view != nullptr)
    {
        error = "an editor is open already";
        return false;
    }

    // createView returns a view that already carries a reference for the caller; owned() takes
    // that one over without adding another.
    view = owned (controller.createView (Vst::ViewType::kEditor));
    if (view == nullptr)
    {
        error = "the controller created no editor view";
        return false;
    }
    if (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        error = "the view does not embed into X11 windows";
        view = nullptr;
        return false;
    }

    // The view finds the run loop through its frame, so the frame has to be set before attached(),
    // where the view may register its handlers and timers.
    view->setFrame (frame.get());
    ViewRect size {};
    if (view->getSize (&size) == kResultTrue)
        frame->resizeHostWindow (size.getWidth(), size.getHeight());

    // On X11 the parent is passed as a window ID stored in the pointer itself, not as the address
    // of one.
    if (view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        error = "the view refused to attach to the host window";
        view->setFrame (nullptr);
        view = nullptr;
        return false;
    }

    const auto deadline = Clock::now() + timeout;
    while (editorWindowCount() == 0 && Clock::now() < deadline)
        frame->pump (std::chrono::milliseconds (10));
    // The view stays attached after this failure, so another open() is refused until close() has
    // run; otherwise the destructor removes it.
    if (editorWindowCount() == 0)
    {
        error = "the editor's window did not show inside the host window";
        return false;
    }
    return true;
}

bool EditorHost::close (std::string& error, std::chrono::milliseconds timeout)
{
    if (view == nullptr)
    {
        error = "no editor is open";
        return false;
    }

    // removed() comes before the frame is taken away, so the view can still unregister its
    // handlers and timers through it.
    view->removed();
    view->setFrame (nullptr);
    view = nullptr;

    const auto deadline = Clock::now() + timeout;
    // The server may report the editor's window for a while after removal, so this keeps pumping
    // until it is gone or the time is up. `view` is already null by then, so a new open() is
    // possible even after a timeout.
    while (editorWindowCount() != 0 && Clock::now() < deadline)
        frame->pump (std::chrono::milliseconds (10));
    if (editorWindowCount() != 0)
    {
        error = "the editor's window stayed after the view was removed";
        return false;
    }
    return true;
}
} // namespace torture
