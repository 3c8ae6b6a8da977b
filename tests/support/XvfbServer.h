#pragma once

#include "ChildProcess.h"

#include <memory>
#include <string>

namespace testsupport
{
// A private X display: Xvfb on a free display number well above :0, stopped when this goes (or
// with the test process). Before anyone else connects it interns WM_PROTOCOLS, WM_DELETE_WINDOW
// and WM_STATE, which a bare server without a window manager lacks: JUCE looks them up without
// creating them, and without them ignores a close request. No JUCE, no GoogleTest.
class XvfbServer
{
public:
    struct Options
    {
        int width = 1280;
        int height = 1024;
        std::string logFile; // the server's output; empty: discarded
    };

    // Nothing, with the reason in `failure`, when the server cannot start.
    static std::unique_ptr<XvfbServer> start (const Options& options, std::string& failure);

    const std::string& displayName() const { return name; } // such as ":207"

    XvfbServer (const XvfbServer&) = delete;
    XvfbServer& operator= (const XvfbServer&) = delete;

private:
    XvfbServer() = default;

    std::unique_ptr<ChildProcess> process;
    std::string name;
};

// The display of a test process whose own JUCE (or a plug-in's) draws on a desktop: started on
// first use with DISPLAY pointed at it, and never stopped from here, since JUCE keeps its
// connection until the process ends; the server goes with the process. `failure` says why there
// is none.
struct ProcessDisplay
{
    const XvfbServer* server = nullptr;
    std::string failure;
};
const ProcessDisplay& processDisplay();
} // namespace testsupport
