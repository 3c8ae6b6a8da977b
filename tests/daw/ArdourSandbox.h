#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace daw
{
// How one run of an Ardour tool ended, with everything it printed.
struct ToolRun
{
    bool started = false;
    bool timedOut = false;
    int exitStatus = -1;    // when it exited
    int signal = 0;         // when a signal ended it (a crash)
    int crashesRetried = 0; // runs tried again after a crash or a hang
    std::string log;

    bool succeeded() const { return started && ! timedOut && signal == 0 && exitStatus == 0; }
    std::string describe (const std::string& tool) const;
};

// Debian's Ardour 7 run headless in a folder of its own: its own home, configuration and caches
// (so no setting, plug-in cache or session of the machine's is read or changed), Corvid's LV2
// bundle as the only LV2 plug-in (hostLv2Path), the VST3 bundle and its presets linked into its ~/.vst3, the test
// signal generator in its script folder. Every process a tool starts is ended with it; the folder
// goes with the sandbox.
class ArdourSandbox
{
public:
    ArdourSandbox();
    ~ArdourSandbox();

    // Empty when the sandbox is ready; otherwise what is missing (Ardour not installed, a bundle
    // not built).
    const std::string& problem() const { return setupProblem; }

    std::filesystem::path path (const std::string& name) const { return root / name; }

    // Runs a tool of Ardour's (ardour7-lua, ardour7-export, ardour-vst3-scanner) with these
    // arguments, at most the run time limit (and all runs of one sandbox 150 s). A run that a
    // signal ends (Ardour crashing) or that hangs past its limit is tried again, three tries in
    // all; the log then holds every try's output.
    ToolRun run (const std::string& tool, const std::vector<std::string>& arguments);

    // How long one run may take; a tool run takes a few seconds, so the default leaves room for
    // retries within the sandbox's 150 s.
    void setRunTimeLimit (std::chrono::milliseconds limit) { runTimeLimit = limit; }

    // The headless Lua session tool on the tests' session script.
    ToolRun runSessionScript (const std::vector<std::string>& arguments);

    // Writes the session's master output as a 32-bit float WAV.
    ToolRun exportSession (const std::filesystem::path& sessionDir, const std::string& name,
                           const std::filesystem::path& output);

    // Lets Ardour's VST3 scanner index the build's VST3 bundle, which headless Ardour needs
    // before it can load it.
    ToolRun scanVst3();

    ArdourSandbox (const ArdourSandbox&) = delete;
    ArdourSandbox& operator= (const ArdourSandbox&) = delete;

private:
    ToolRun runOnce (const std::string& executable, const std::vector<std::string>& arguments, int attempt);
    std::vector<std::string> environment() const;

    std::chrono::steady_clock::time_point deadline;
    std::chrono::milliseconds runTimeLimit { std::chrono::seconds (40) };
    std::filesystem::path root;
    std::string lv2Path;
    std::string setupProblem;
};
} // namespace daw
