#pragma once

#include "lv2/host/Lv2Host.h"
#include "lv2/host/Lv2Instance.h"

#include <lv2/ui/ui.h>

#include <memory>
#include <string>
#include <vector>

namespace lv2ui
{
// A plug-in's X11 UI embedded the way LV2 hosts embed it: loaded from the UI's binary, given the
// host's window as ui:parent, the plug-in instance through instance-access and ui:touch, and
// driven by idle calls from the host's own thread. What the UI writes to the host's ports, and
// the gestures it touches them with, are kept in order.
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

    // The host telling the UI a control port's value, as it does for each as the UI opens.
    void portEvent (uint32_t portIndex, float value);

    struct Write
    {
        uint32_t portIndex;
        float value;
        bool operator== (const Write& other) const { return portIndex == other.portIndex && value == other.value; }
    };
    struct Touch
    {
        uint32_t portIndex;
        bool grabbed;
        bool operator== (const Touch& other) const { return portIndex == other.portIndex && grabbed == other.grabbed; }
    };
    const std::vector<Write>& writes() const { return written; }
    const std::vector<Touch>& touches() const { return touched; }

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
    std::vector<Write> written;
    std::vector<Touch> touched;
    LV2UI_Resize hostResize {};
    LV2UI_Touch hostTouch {};
    LV2_Feature mapFeature {}, parentFeature {}, instanceFeature {}, idleFeature {}, resizeFeature {}, touchFeature {};
    const LV2_Feature* features[7] {};
};
} // namespace lv2ui
