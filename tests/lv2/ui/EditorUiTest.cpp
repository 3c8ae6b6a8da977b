// The editor as an LV2 host opens it: the plug-in's X11 UI embedded into the host's window, with
// the host driving it through idle calls.

#include "EmbeddedUi.h"
#include "lv2/CorvidBundle.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

namespace
{
constexpr double kCanvasAspect = 920.0 / 421.0;

// Xlib's default handler ends the process on a protocol error. With this one a failed request only
// makes its call report failure, and the helpers below turn that into a value a test can poll.
int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

class Lv2EditorTest : public lv2test::Lv2BundleTest
{
protected:
    void SetUp() override
    {
        Lv2BundleTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        const char* name = std::getenv ("DISPLAY");
        display = XOpenDisplay (name);
        ASSERT_NE (display, nullptr) << "no X display " << (name != nullptr ? name : "(unset)");
        XSetErrorHandler (ignoreXErrors);
        parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1100, 600, 0, 0, 0);
        XMapWindow (display, parent);
        // The plug-in talks to the X server over a connection of its own, so the parent must exist
        // on the server before its id is passed on.
        XSync (display, False);

        instance = instantiate (48000.0, 512);
        ASSERT_NE (instance, nullptr);
        auto opened = lv2ui::EmbeddedUi::open (*host, *corvid(), *instance, parent);
        ASSERT_NE (opened.ui, nullptr) << opened.error;
        ui = std::move (opened.ui);
    }

    void TearDown() override
    {
        ui.reset(); // the UI goes before the instance it reaches into, as hosts close them
        instance.reset();
        // TearDown also runs after a SetUp that stopped half-way, when the display may still be
        // null.
        if (display != nullptr)
        {
            XDestroyWindow (display, parent);
            XCloseDisplay (display);
        }
        Lv2BundleTest::TearDown();
    }

    // Runs the host's idle loop until `done` holds, for at most five seconds.
    bool idleUntil (const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        while (std::chrono::steady_clock::now() < deadline)
        {
            // A UI that asks to be closed is recorded as a failure, but the loop goes on until the
            // condition holds or time runs out.
            EXPECT_TRUE (ui->idle()) << "the UI asked to be closed";
            XSync (display, False);
            if (done())
                return true;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        return false;
    }

    XWindowAttributes uiWindow() const
    {
        // Zeroed first, so a failed query reads as an unmapped 0 x 0 window and a polling test
        // just tries again.
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, ui->window(), &attributes);
        return attributes;
    }

    bool isChildOfParent() const
    {
        Window root = 0, windowParent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, ui->window(), &root, &windowParent, &children, &count) == 0)
            return false;
        // Xlib allocates the child list even though only the parent is of interest here.
        if (children != nullptr)
            XFree (children);
        return windowParent == parent;
    }

    // How many different colours the UI's window shows.
    std::size_t coloursShown() const
    {
        const auto attributes = uiWindow();
        // Fails while the window is not viewable, which counts as no colours yet.
        XImage* image = XGetImage (display, ui->window(), 0, 0, static_cast<unsigned> (attributes.width),
                                   static_cast<unsigned> (attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        std::set<unsigned long> colours;
        // Every third pixel each way is enough: a 920 x 421 window gives 307 x 141 = 43287
        // samples.
        for (int y = 0; y < attributes.height; y += 3)
            for (int x = 0; x < attributes.width; x += 3)
                colours.insert (XGetPixel (image, x, y));
        XDestroyImage (image);
        return colours.size();
    }

    Display* display = nullptr;
    Window parent = 0;
    std::unique_ptr<lv2host::Lv2Instance> instance;
    std::unique_ptr<lv2ui::EmbeddedUi> ui;
};

TEST_F (Lv2EditorTest, OpensInsideTheHostWindowAtItsOwnSizeAndPaintsThePanel)
{
    ASSERT_NE (ui->window(), 0u);
    EXPECT_TRUE (isChildOfParent()) << "the editor must live in the window the host gave it";

    // It tells the host the size it opens at: the panel's proportions.
    ASSERT_GT (ui->requestedHeight(), 0) << "the UI never asked the host for a size";
    // The tolerance leaves room for whole pixels: 920 x 420 gives 2.190 against 2.185. The
    // assertion above also keeps the divisor from being zero.
    EXPECT_NEAR (static_cast<double> (ui->requestedWidth()) / ui->requestedHeight(), kCanvasAspect, 0.01);

    EXPECT_TRUE (idleUntil ([this] {
        const auto a = uiWindow();
        return a.map_state == IsViewable && a.width == ui->requestedWidth() && a.height == ui->requestedHeight();
    })) << "the editor's window did not show at the size it asked for";

    // The wrapper's own background is plain black; the panel artwork has many colours.
    EXPECT_TRUE (idleUntil ([this] { return coloursShown() > 64; })) << "the editor painted no panel";
}

TEST_F (Lv2EditorTest, FollowsTheHostResizingIt)
{
    // This size has exactly the proportions of kCanvasAspect, so the window can take it without
    // any adjustment of its shape.
    ASSERT_TRUE (ui->resizeTo (920, 421)) << "the UI offers no ui:resize to the host";
    EXPECT_TRUE (idleUntil ([this] {
        const auto a = uiWindow();
        return a.map_state == IsViewable && a.width == 920 && a.height == 421;
    })) << "the editor's window is " << uiWindow().width << " x " << uiWindow().height;
}
} // namespace
