#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace lv2ui
{
// A private X server for the UI tests: Xvfb on a free display number well above :0, stopped when
// this object goes.
class XvfbDisplay
{
public:
    // Nothing, with the reason in `failure`, when the server cannot start within 15 seconds.
    static std::unique_ptr<XvfbDisplay> start (std::string& failure);
    ~XvfbDisplay();

    const std::string& name() const { return displayName; } // such as ":7"

    XvfbDisplay (const XvfbDisplay&) = delete;
    XvfbDisplay& operator= (const XvfbDisplay&) = delete;

private:
    XvfbDisplay() = default;

    pid_t server = -1;
    std::string displayName;
};
} // namespace lv2ui
