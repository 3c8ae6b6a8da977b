// The editor as an LV2 host opens it: the plug-in's X11 UI embedded into the host's window, with
// the host driving it through idle calls.

#include "EmbeddedUi.h"
#include "lv2/CorvidBundle.h"

#include "lv2/StateString.h"

#include "source/editor/PanelGeometry.h"
#include "source/processor/parameters/ParameterIds.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <algorithm>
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

    // Runs the host's idle loop until `done` holds, for at most `limit`.
    bool idleUntil (const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds (5))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline)
        {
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

    // Opens the editor (again) on the fixture's instance.
    void reopenUi()
    {
        ui.reset();
        auto opened = lv2ui::EmbeddedUi::open (*host, *corvid(), *instance, parent);
        ASSERT_NE (opened.ui, nullptr) << opened.error;
        ui = std::move (opened.ui);
        ASSERT_TRUE (idleUntil ([this] { return uiWindow().map_state == IsViewable; }));
    }

    uint32_t portOf (const std::string& symbol) const { return instance->controlInputPorts().at (symbol); }

    // What a host does right after opening a UI: each port's value, as the host holds it.
    void sendPortValues()
    {
        for (const auto& [symbol, index] : instance->controlInputPorts())
            ui->portEvent (index, *instance->controlInput (symbol));
    }

    // A real click (XTest) at a point of the panel, in its design pixels.
    void clickPanel (int x, int y)
    {
        const auto window = uiWindow();
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates (display, ui->window(), DefaultRootWindow (display),
                               x * window.width / crvd::panel::kCanvasWidth,
                               y * window.height / crvd::panel::kPanelHeight, &rootX, &rootY, &child);
        XTestFakeMotionEvent (display, -1, rootX, rootY, CurrentTime);
        XSync (display, False);
        idleUntil ([] { return false; }, std::chrono::milliseconds (200));
        for (const bool down : { true, false })
        {
            XTestFakeButtonEvent (display, 1, down ? True : False, CurrentTime);
            XSync (display, False);
            idleUntil ([] { return false; }, std::chrono::milliseconds (100));
        }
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
    EXPECT_NEAR (static_cast<double> (ui->requestedWidth()) / ui->requestedHeight(), kCanvasAspect, 0.01);

    EXPECT_TRUE (idleUntil (
        [this]
        {
            const auto a = uiWindow();
            return a.map_state == IsViewable && a.width == ui->requestedWidth() && a.height == ui->requestedHeight();
        }))
        << "the editor's window did not show at the size it asked for";

    // The wrapper's own background is plain black; the panel artwork has many colours.
    EXPECT_TRUE (idleUntil ([this] { return coloursShown() > 64; })) << "the editor painted no panel";
}

TEST_F (Lv2EditorTest, FollowsTheHostResizingIt)
{
    ASSERT_TRUE (ui->resizeTo (920, 421)) << "the UI offers no ui:resize to the host";
    EXPECT_TRUE (idleUntil (
        [this]
        {
            const auto a = uiWindow();
            return a.map_state == IsViewable && a.width == 920 && a.height == 421;
        }))
        << "the editor's window is " << uiWindow().width << " x " << uiWindow().height;
}

// A host learns of a change in the editor from its UI alone (a plug-in cannot move its own input
// ports): a click on a switch is written to the switch's port, inside a touch of that port.
TEST_F (Lv2EditorTest, AClickOnASwitchIsWrittenToItsPortInsideATouch)
{
    ASSERT_TRUE (idleUntil ([this] { return uiWindow().map_state == IsViewable; }));
    sendPortValues();
    idleUntil ([] { return false; }, std::chrono::milliseconds (300)); // the panel paints, the host waits
    ASSERT_TRUE (ui->writes().empty()) << "the host already shows the editor's values";

    const auto& mono = crvd::panel::kMonoSumSwitch;
    clickPanel (mono.x + mono.width / 2, mono.y + mono.height / 2);
    ASSERT_TRUE (idleUntil ([this] { return ! ui->writes().empty(); })) << "the click reached no port";
    const auto port = portOf (crvd::ids::monoSum);
    EXPECT_EQ (ui->writes(), (std::vector<lv2ui::EmbeddedUi::Write> { { port, 1.0f } }));
    EXPECT_EQ (ui->touches(), (std::vector<lv2ui::EmbeddedUi::Touch> { { port, true }, { port, false } }));
}

// A host whose first values are not the plug-in's (a project saved before the parameters were
// ports restores the plug-in's state and leaves its ports at the defaults) is told the values the
// plug-in has when the editor opens, once: later values are the host's own to set.
TEST_F (Lv2EditorTest, AHostShowingOtherValuesIsToldThePluginsWhenTheEditorOpens)
{
    auto other = instantiate (48000.0, 512);
    ASSERT_NE (other, nullptr);
    other->process (lv2host::Signal (2, std::vector<float> (64)), 64,
                    lv2test::asPortValues (lv2test::kAwayFromDefaults));
    ASSERT_EQ (other->saveState (file ("other.lv2"), "state.ttl"), "");

    ui.reset(); // restored with no editor open, as when a project loads
    ASSERT_EQ (instance->restoreStringProperty (std::string (lv2test::kPluginUri) + ":StateString",
                                                lv2test::stateStringIn (file ("other.lv2/state.ttl"))),
               LV2_STATE_SUCCESS);
    reopenUi();
    sendPortValues(); // the defaults
    std::vector<lv2ui::EmbeddedUi::Write> expected;
    for (const auto& s : lv2test::kAwayFromDefaults)
        expected.push_back ({ portOf (s.id), lv2test::hostValueOf (s) });
    const auto byPort = [] (auto a, auto b)
    {
        return a.portIndex < b.portIndex;
    };
    std::sort (expected.begin(), expected.end(), byPort);
    auto written = ui->writes();
    std::sort (written.begin(), written.end(), byPort);
    EXPECT_EQ (written, expected);

    sendPortValues();
    EXPECT_EQ (ui->writes().size(), expected.size()) << "only the first value of each port is compared";
}
} // namespace
