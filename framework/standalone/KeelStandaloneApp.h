#pragma once

#include "framework/standalone/ApplicationIdentity.h"
#include "framework/standalone/NativeChromeWindow.h"
#include "framework/standalone/SettingsFile.h"
#include "framework/standalone/TerminationSignal.h"
#include "framework/ui/KeelLookAndFeel.h"

#include <memory>

namespace qlk::standalone
{
// The standalone program: one plug-in instance against an audio device, its editor in a
// NativeChromeWindow with the "Audio" menu (and "Presets", with the product's presets), and the
// plug-in state, device setup and window position and width kept in the per-user settings file
// between runs. A close request, Ctrl+Q in
// the window and SIGTERM, SIGINT or SIGHUP all save the state and quit. --help and --version
// answer on standard output and end with status 0, any other argument is refused with status 2
// (see readCommandLine), all before anything else is touched; without a display to open the
// window on, it says so and ends at once with status 1.
class KeelStandaloneApp : public juce::JUCEApplication
{
public:
    explicit KeelStandaloneApp (ApplicationIdentity identity);
    ~KeelStandaloneApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

private:
    // Answers the command line's own requests and ends the program, or does nothing (false) when
    // the arguments ask it to run.
    bool answeredCommandLine();
    // Why no window can be opened, or empty when one can.
    juce::String whyNoDisplay() const;
    // Reports one line on standard error, under the program's name.
    void tell (const juce::String& line) const;

    qlk::ui::KeelLookAndFeel lookAndFeel;
    std::unique_ptr<juce::PropertySet> fallbackSettings; // the all-users file's, where there is one
    // The per-user settings, after checkSettingsFile: a file that cannot be read is never written.
    // Outlives the window, which writes its position into it as it goes.
    std::unique_ptr<SettingsFile> settings;
    // Holds the application's own commands, so their default keys (Ctrl+Q for quit) work in the
    // main window whichever of its components has the keyboard focus. Outlives the window. Made
    // in initialise: its key mappings bring up JUCE's Desktop, which connects to the display and
    // runs gsettings (writing ~/.cache/dconf) to ask for dark mode, none of which --help needs.
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<NativeChromeWindow> mainWindow;
    std::unique_ptr<juce::MenuBarModel> menuModel;
    const ApplicationIdentity identity;
    // From initialise until the application object goes: SIGTERM asks for an orderly quit, and a
    // second one while shutdown saves cannot cut it short.
    std::unique_ptr<TerminationSignal> terminationSignal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeelStandaloneApp)
};
} // namespace qlk::standalone
