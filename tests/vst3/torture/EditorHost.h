#pragma once

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torture
{
// The frame a Linux host gives a plug-in view: it resizes the host window on request and is the
// host's run loop, which serves the plug-in's file descriptors and timers on the host's UI thread.
// The host owns it and keeps it for longer than any view attached to it; the plug-in's references
// are counted but do not decide its life (JUCE 7.0.5's editor queries the run loop from the frame
// on every attach and detach and never releases it).
class PlugFrame final : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
    virtual ~PlugFrame() = default;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    // Serves ready descriptors and due timers for the given time, on the calling thread.
    void pump (std::chrono::milliseconds duration);

    bool hasRegistrations() const { return ! handlers.empty() || ! timers.empty(); }

    // Called with the new size when the view asks for one, before the view hears it back.
    std::function<void (int width, int height)> resizeHostWindow;

private:
    struct Registration
    {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        int fd;
    };
    struct Timer
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };

    std::vector<Registration> handlers;
    std::vector<Timer> timers;
    std::atomic<Steinberg::uint32> references { 1 };
};

// One host window on the X display named by DISPLAY, in which a controller's editor view is
// opened and closed as a host does it: createView, setFrame, attached with the window's id; then
// removed, setFrame(nullptr) and the last release.
class EditorHost
{
public:
    static std::unique_ptr<EditorHost> create (std::string& error);
    // On the test process's own X server (testsupport::processDisplay), started first: the
    // module's framework connects to the display when its first window opens.
    static std::unique_ptr<EditorHost> onPrivateDisplay (std::string& error);
    ~EditorHost();

    // Opens the editor and serves its events until its window shows inside the host window, for
    // at most `timeout`. False, with the reason in `error`, when it does not.
    bool open (Steinberg::Vst::IEditController& controller, std::string& error,
               std::chrono::milliseconds timeout = std::chrono::seconds (10));

    // Closes the open editor and serves events until its window is gone (at most `timeout`).
    bool close (std::string& error, std::chrono::milliseconds timeout = std::chrono::seconds (10));

    void pump (std::chrono::milliseconds duration) { frame->pump (duration); }

    bool isOpen() const { return view != nullptr; }
    bool hasRunLoopRegistrations() const { return frame->hasRegistrations(); }
    int editorWindowCount() const;

    EditorHost (const EditorHost&) = delete;
    EditorHost& operator= (const EditorHost&) = delete;

private:
    EditorHost() = default;

    void* display = nullptr; // ::Display*, kept out of this header with Xlib's macros
    unsigned long window = 0;
    std::unique_ptr<PlugFrame> frame;
    Steinberg::IPtr<Steinberg::IPlugView> view;
};
} // namespace torture
