#pragma once

#include "framework/standalone/NativeChromeWindow.h"
#include "framework/standalone/SettingsFile.h"
#include "framework/standalone/TerminationSignal.h"
#include "framework/ui/KeelLookAndFeel.h"

#include <memory>

namespace qlk::standalone
{
// What the product tells the application about itself: the name is also the window title, the
// settings folder and file name.
struct ApplicationIdentity
{
    juce::String name;
    juce::String version;
};

// The standalone program: one plug-in instance against an audio device, its editor in a
// NativeChromeWindow with the "Audio" menu, and the plug-in state, device setup and window
// position kept in the per-user settings file between runs. A close request, Ctrl+Q in the window
// and SIGTERM, SIGINT or SIGHUP all save the state and quit. Without a display to open the window
// on, it says so and ends at once with status 1.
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
    // Why no window can be opened, or empty when one can.
    juce::String whyNoDisplay() const;
    // Reports one line on standard error, under the program's name.
    void tell (const juce::String& line) const;

    qlk::ui::KeelLookAndFeel lookAndFeel;
    // The per-user settings, after checkSettingsFile: a file that cannot be read is never written.
    // Outlives the window, which writes its position into it as it goes.
    std::unique_ptr<SettingsFile> settings;
    // Holds the application's own commands, so their default keys (Ctrl+Q for quit) work in the
    // main window whichever of its components has the keyboard focus. Outlives the window.
    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<NativeChromeWindow> mainWindow;
    std::unique_ptr<juce::MenuBarModel> menuModel;
    const ApplicationIdentity identity;
    // From initialise until the application object goes: SIGTERM asks for an orderly quit, and a
    // second one while shutdown saves cannot cut it short.
    std::unique_ptr<TerminationSignal> terminationSignal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeelStandaloneApp)
};
} // namespace qlk::standalone
