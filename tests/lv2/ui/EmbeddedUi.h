#pragma once

#include "lv2/host/Lv2Host.h"
#include "lv2/host/Lv2Instance.h"

#include <lv2/ui/ui.h>

#include <memory>
#include <string>

namespace lv2ui
{
// A plug-in's X11 UI embedded the way LV2 hosts embed it: loaded from the UI's binary, given the
// host's window as ui:parent, the plug-in instance through instance-access, and driven by idle
// calls from the host's own thread.
class EmbeddedUi
{
public:
    struct Created
    {
        std::unique_ptr<EmbeddedUi> ui;
        std::string error;
    };

    static Created open (lv2host::Lv2Host& host, const LilvPlugin& plugin, lv2host::Lv2Instance& instance,
                         unsigned long parentWindow);
    ~EmbeddedUi();

    unsigned long window() const { return widget; } // the UI's own X window, inside the parent

    // The size the UI last asked the host for through ui:resize; 0 x 0 before it asked.
    int requestedWidth() const { return requestWidth; }
    int requestedHeight() const { return requestHeight; }

    // One turn of the host's idle loop; false when the UI asks to be closed.
    bool idle();

    // The host resizing the UI (its window was resized); false when the UI offers no ui:resize.
    bool resizeTo (int width, int height);

    EmbeddedUi (const EmbeddedUi&) = delete;
    EmbeddedUi& operator= (const EmbeddedUi&) = delete;

private:
    EmbeddedUi() = default;

    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    LV2UI_Handle handle = nullptr;
    unsigned long widget = 0;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    const LV2UI_Resize* uiResize = nullptr;

    int requestWidth = 0, requestHeight = 0;
    LV2UI_Resize hostResize {};
    LV2_Feature mapFeature {}, parentFeature {}, instanceFeature {}, idleFeature {}, resizeFeature {};
    const LV2_Feature* features[6] {};
};
} // namespace lv2ui
