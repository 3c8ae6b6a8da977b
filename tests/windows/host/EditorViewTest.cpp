// The editor as a Windows host opens it: an "editor" view on the HWND platform, attached to a
// window of the host's, where it paints the front panel, and gone again once removed.
#include "vst3/host/EditorView.h"
#include "vst3/host/TestModule.h"
#include "windows/OwnedHandle.h"
#include "windows/WindowCapture.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gtest/gtest.h>

#include <windows.h>

namespace
{
using namespace Steinberg;

constexpr int kPaintTimeoutMs = 10000;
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
        handle.reset (CreateWindowExW (0, windowClass.lpszClassName, L"Host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                       40, 40, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                       windowClass.hInstance, nullptr));
        if (handle != nullptr)
            ShowWindow (get(), SW_SHOWNORMAL);
    }

    HWND get() const { return handle.get(); }
    HWND firstChild() const { return GetWindow (get(), GW_CHILD); }

private:
    crvd::windows_test::OwnedHandle<HWND, DestroyWindow> handle;
};

TEST (Vst3HwndEditorView, AttachesToAHostWindowPaintsThePanelAndGoesAwayWhenRemoved)
{
    std::string error;
    auto instance = vst3host::createInstance (error);
    ASSERT_NE (instance, nullptr) << error;

    auto offered = vst3host::offeredEditorView (*instance, kPlatformTypeHWND, kPlatformTypeX11EmbedWindowID);
    ASSERT_EQ (offered.error, "");
    auto& view = offered.view;
    const auto& size = offered.size;
    EXPECT_EQ (size.getWidth(), 736);
    EXPECT_EQ (size.getHeight(), 337);

    HostWindow host (size.getWidth(), size.getHeight());
    ASSERT_NE (host.get(), nullptr);
    ASSERT_EQ (view->attached (host.get(), kPlatformTypeHWND), kResultOk);

    HWND editor = nullptr;
    int colours = 0;
    const auto deadline = GetTickCount64() + kPaintTimeoutMs;
    while (colours < kMinimumColoursOfAPaintedPanel && GetTickCount64() < deadline)
    {
        pumpMessages (100);
        editor = host.firstChild();
        if (editor != nullptr)
        {
            const auto capture = crvd::windows_test::captureClientArea (editor);
            colours = capture.isValid() ? crvd::windows_test::countDistinctColours (capture) : 0;
        }
    }
    ASSERT_NE (editor, nullptr) << "no editor window inside the host's window";
    RECT client {};
    GetClientRect (editor, &client);
    EXPECT_EQ (client.right, size.getWidth());
    EXPECT_EQ (client.bottom, size.getHeight());
    EXPECT_GE (colours, kMinimumColoursOfAPaintedPanel) << "the editor looks blank";

    EXPECT_EQ (view->removed(), kResultOk);
    pumpMessages (200);
    EXPECT_FALSE (IsWindow (editor)) << "the editor window outlived removed()";
    view = nullptr;
}
} // namespace
