#pragma once

#include "JackServer.h"
#include "VirtualDesktop.h"

#include "support/ChildProcess.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e
{
// One test's world: a private display, optionally a private JACK server with the probe client,
// a home folder of its own (so the user's real settings are never touched) and the real built
// standalone program, launched as often as the test likes. Everything it started is stopped, in
// reverse order, when it goes away.
class StandaloneSession
{
public:
    explicit StandaloneSession (const std::string& testName);
    ~StandaloneSession();

    // Each returns an empty string, or why the server could not start.
    std::string startDisplay (int width = VirtualDesktop::kWidth, int height = VirtualDesktop::kHeight);
    std::string startAudioServer();

    VirtualDesktop& display() { return *xvfb; }
    JackProbeClient& probe() { return *jackProbe; }

    // ~/.config/<name>/<name>.settings inside the session's home folder.
    juce::File settingsFile() const;
    std::unique_ptr<juce::PropertiesFile> openSettings() const;

    // What one start of the program gets besides the session's world.
    struct Extras
    {
        std::vector<std::string> arguments;   // after the program's path
        std::vector<std::string> environment; // more variables, NAME=value
    };

    // Starts the program (stopping one this started before) on the session's display if it has
    // one, or on `display` when given (an empty one sets DISPLAY empty); without either, DISPLAY is
    // not set.
    void launch (const std::optional<std::string>& display = std::nullopt, const Extras& extras = {});
    testsupport::ChildProcess& app() { return *program; }
    // The latest start's standard output so far; app()'s log holds its standard error.
    std::string standardOutput() const;
    juce::File homeFolder() const { return home; }
    // A second instance beside the running one, on the session's display, with the same settings.
    testsupport::ChildProcess& launchAnother();

    // The program's main window once it is shown and settled; a failure message otherwise.
    std::optional<WindowInfo> waitForMainWindow (std::string& failure);

    // Sends the window manager's close request and waits for the program to end.
    std::optional<int> closeAndWait (const WindowInfo& window);
    // Presses Ctrl+Q, as real key events to the focused window, and waits for the program to end;
    // nothing, and why, when it does not.
    std::optional<int> pressCtrlQAndWait (std::string& failure);

    std::string screenshotPath (const std::string& label) const;
    std::string diagnostics() const; // the programs' logs and the JACK server's, for failure messages

private:
    std::string testName;
    juce::File folder;
    juce::File home;
    int launches = 0;

    // Declaration order is start order; destruction stops the program first, the display last.
    std::unique_ptr<VirtualDesktop> xvfb;
    std::unique_ptr<JackServer> jack;
    std::unique_ptr<JackProbeClient> jackProbe;
    std::unique_ptr<testsupport::ChildProcess> start (const std::optional<std::string>& display, const Extras& extras);
    juce::File outputFile (int launch) const;

    std::unique_ptr<testsupport::ChildProcess> program;
    std::unique_ptr<testsupport::ChildProcess> another;
};

inline const juce::String kProgramName = JucePlugin_Name;
} // namespace e2e
