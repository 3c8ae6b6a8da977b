// The editor as a Windows host opens it: an "editor" view on the HWND platform, attached to a
// window of the host's, where it paints the front panel and redraws it after each change, and
// gone again once removed.
#include "source/processor/parameters/ParameterIds.h"
#include "vst3/host/EditorView.h"
#include "vst3/host/ParameterId.h"
#include "vst3/host/TestModule.h"
#include "windows/OwnedHandle.h"
#include "windows/PanelOnScreen.h"
#include "windows/SynthesisedInput.h"
#include "windows/WindowCapture.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>

namespace
{
using namespace Steinberg;

constexpr int kPaintTimeoutMs = 10000;
constexpr int kRedrawTimeoutMs = 1000;
constexpr int kMinimumColoursOfAPaintedPanel = 1000; // photographic artwork, not a fill

// Dispatches the thread's window messages for a while: the module's windows and timers live on
// the host's thread and only move while the host pumps.
void pumpMessages (int milliseconds)
{
    const auto end = GetTickCount64() + static_cast<ULONGLONG> (milliseconds);
    do
    {
        MSG message;
        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }
        Sleep (10);
    } while (GetTickCount64() < end);
}

// A plain top-level window with a client area of the given size, as a host's plug-in window.
class HostWindow
{
public:
    HostWindow (int clientWidth, int clientHeight)
    {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW (nullptr);
        windowClass.lpszClassName = L"CorvidTestHostWindow";
        RegisterClassW (&windowClass);

        RECT frame { 0, 0, clientWidth, clientHeight };
        AdjustWindowRect (&frame, WS_OVERLAPPEDWINDOW, FALSE);
        handle.reset (CreateWindowExW (0, windowClass.lpszClassName, L"Host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40,
                                       40, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                       windowClass.hInstance, nullptr));
        if (handle != nullptr)
            ShowWindow (get(), SW_SHOWNORMAL);
    }

    HWND get() const { return handle.get(); }
    HWND firstChild() const { return GetWindow (get(), GW_CHILD); }

private:
    crvd::windows_test::OwnedHandle<HWND, DestroyWindow> handle;
};

// The editor opened in a host window and shown: its panel painted.
class Vst3HwndEditorView : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        instance = vst3host::createInstance (error);
        ASSERT_NE (instance, nullptr) << error;

        auto offered = vst3host::offeredEditorView (*instance, kPlatformTypeHWND, kPlatformTypeX11EmbedWindowID);
        ASSERT_EQ (offered.error, "");
        view = offered.view;
        size = offered.size;

        host = std::make_unique<HostWindow> (size.getWidth(), size.getHeight());
        ASSERT_NE (host->get(), nullptr);
        ASSERT_EQ (view->attached (host->get(), kPlatformTypeHWND), kResultOk);
        attached = true;

        int colours = 0;
        const auto deadline = GetTickCount64() + kPaintTimeoutMs;
        while (colours < kMinimumColoursOfAPaintedPanel && GetTickCount64() < deadline)
        {
            pumpMessages (100);
            editor = host->firstChild();
            if (editor != nullptr)
            {
                const auto capture = crvd::windows_test::captureClientArea (editor);
                colours = capture.isValid() ? crvd::windows_test::countDistinctColours (capture) : 0;
            }
        }
        ASSERT_NE (editor, nullptr) << "no editor window inside the host's window";
        ASSERT_GE (colours, kMinimumColoursOfAPaintedPanel) << "the editor looks blank";
    }

    void TearDown() override
    {
        if (attached)
            remove();
        view = nullptr;
        host = nullptr;
        instance = nullptr;
    }

    void remove()
    {
        attached = false;
        EXPECT_EQ (view->removed(), kResultOk);
        pumpMessages (200);
    }

    std::unique_ptr<vst3host::PluginInstance> instance;
    IPtr<IPlugView> view;
    ViewRect size {};
    std::unique_ptr<HostWindow> host;
    HWND editor = nullptr;
    bool attached = false;
};

TEST_F (Vst3HwndEditorView, AttachesToAHostWindowPaintsThePanelAndGoesAwayWhenRemoved)
{
    EXPECT_EQ (size.getWidth(), 736);
    EXPECT_EQ (size.getHeight(), 337);
    RECT client {};
    GetClientRect (editor, &client);
    EXPECT_EQ (client.right, size.getWidth());
    EXPECT_EQ (client.bottom, size.getHeight());

    remove();
    EXPECT_FALSE (IsWindow (editor)) << "the editor window outlived removed()";
}

// A change shows on the panel at once, whichever side made it: Windows plug-ins redraw when the
// display's refresh signals, and where the display gives none (under Wine, on some virtual
// displays) they must redraw all the same. In turn: a drag on Cut-Off and a click on Bypass in the
// editor, the host setting Resonance through the controller, and the host restoring the state the
// project had when the editor opened, which turns Bypass off again. Each must also have reached its
// parameter, so a panel that stays the same is the editor's fault, not the input's.
TEST_F (Vst3HwndEditorView, RedrawsThePanelAfterEachChangeFromTheEditorOrTheHost)
{
    using namespace crvd::windows_test;
    namespace panel = crvd::panel;
    const auto cutoff = vst3host::vst3ParameterId (crvd::ids::cutoff);
    const auto resonance = vst3host::vst3ParameterId (crvd::ids::resonance);
    const auto bypass = vst3host::vst3ParameterId (crvd::ids::bypass);

    const auto openingState = instance->getState();
    auto& controller = instance->controller();
    const auto onScreen = [client = juce::Rectangle<int> (size.getWidth(), size.getHeight())] (panel::Bounds element)
    {
        return panelArea (element, client);
    };
    const auto cutoffKnob = onScreen (panel::kCutoffKnob);
    const auto bypassLamps = onScreen (panel::kEffectOffLamp).getUnion (onScreen (panel::kEffectOnLamp));

    struct Case
    {
        const char* change;
        std::function<bool()> make;
        juce::Rectangle<int> shownIn;
        Vst::ParamID parameter;
    };
    const Case cases[] {
        { "a drag up on Cut-Off", [&] { return dragUpwards (editor, cutoffKnob.getCentre(), 60); },
          cutoffKnob.getUnion (onScreen (panel::kCutoffWindow)), cutoff },
        { "a click on Bypass", [&] { return clickAt (editor, onScreen (panel::kBypassSwitch).getCentre()); },
          bypassLamps, bypass },
        { "the host setting Resonance", [&] { return controller.setParamNormalized (resonance, 0.9) == kResultOk; },
          onScreen (panel::kResonanceKnob).getUnion (onScreen (panel::kResonanceWindow)), resonance },
        { "the host restoring the opening state", [&] { return instance->setState (openingState) == kResultOk; },
          bypassLamps, bypass },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        const auto before = captureClientArea (editor);
        const auto valueBefore = controller.getParamNormalized (c.parameter);
        ASSERT_TRUE (c.make());
        const auto after = captureUntilChangedInside (editor, before, c.shownIn, kRedrawTimeoutMs, pumpMessages);
        EXPECT_NE (controller.getParamNormalized (c.parameter), valueBefore)
            << "the change did not reach its parameter";
        EXPECT_TRUE (differInside (before, after, c.shownIn))
            << "the panel inside " << c.shownIn.toString() << " looks the same " << kRedrawTimeoutMs << " ms later";
    }
}
} // namespace
