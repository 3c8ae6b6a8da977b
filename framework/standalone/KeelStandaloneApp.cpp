#include "KeelStandaloneApp.h"

#include "framework/standalone/CommandLine.h"
#include "framework/standalone/SettingsFileCheck.h"
#include "framework/standalone/SettingsLocation.h"
#include "framework/standalone/AudioSettingsMenu.h"
#include "framework/files/RegularFileRead.h"

#include <cstdlib>
#include <iostream>

namespace qlk::standalone
{
namespace
{
juce::File settingsFileOf (const juce::String& applicationName, bool commonToAllUsers = false)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
#if JUCE_LINUX || JUCE_BSD
    const char* xdgConfigHome = std::getenv ("XDG_CONFIG_HOME");
    options.folderName = xdgSettingsFolder (applicationName.toStdString(),
                                            xdgConfigHome != nullptr ? xdgConfigHome : "");
#endif
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = commonToAllUsers;
    return options.getDefaultFile();
}

#if ! (JUCE_LINUX || JUCE_BSD)
// The all-users settings, read and never written: the fallback of what the user's file does not
// hold. Anything but a readable file of settings counts as empty.
std::unique_ptr<juce::PropertySet> allUsersSettings (const juce::String& applicationName)
{
    auto fallback = std::make_unique<juce::PropertySet>();
    const auto read = files::readRegularFile (settingsFileOf (applicationName, true), kMaxSettingsBytes);
    if (read.outcome != files::RegularFileRead::Outcome::read)
        return fallback;
    if (const auto values = parseSettingsText (read.text()))
        for (const auto& [key, value] : *values)
            fallback->setValue (fromUtf8 (key), fromUtf8 (value));
    return fallback;
}
#endif
} // namespace

KeelStandaloneApp::KeelStandaloneApp (ApplicationIdentity identityToUse) : identity (std::move (identityToUse)) {}

KeelStandaloneApp::~KeelStandaloneApp() = default;

const juce::String KeelStandaloneApp::getApplicationName() { return identity.name; }
const juce::String KeelStandaloneApp::getApplicationVersion() { return identity.version; }
// Otherwise JUCE's start-up hands a second start's arguments to the running instance
// (anotherInstanceStarted) and ends it at once: `--version` beside an open window would print nothing.
bool KeelStandaloneApp::moreThanOneInstanceAllowed() { return true; }
void KeelStandaloneApp::anotherInstanceStarted (const juce::String&) {}

void KeelStandaloneApp::tell (const juce::String& line) const
{
    std::cerr << identity.name << ": " << line << std::endl;
}

juce::String KeelStandaloneApp::whyNoDisplay() const
{
#if JUCE_LINUX || JUCE_BSD
    // JUCE would try ":0.0" in its place, someone else's display if any.
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == '\0')
        return display == nullptr ? "no display: DISPLAY is not set" : "no display: DISPLAY is empty";
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return "cannot open display \"" + juce::String (display) + "\"";
#else
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return "no display to open the window on";
#endif
    return {};
}

bool KeelStandaloneApp::answeredCommandLine()
{
    // The arguments one by one: the joined line that initialise gets cannot tell "a b" from a and b.
    const auto request = readCommandLine (getCommandLineParameterArray(), identity.command);
    using Action = CommandLineRequest::Action;
    switch (request.action)
    {
        case Action::run: return false;
        case Action::printHelp:
            std::cout << helpText (identity, settingsFileOf (identity.name).getFullPathName()) << std::flush;
            break;
        case Action::printVersion: std::cout << versionText (identity) << std::flush; break;
        case Action::refuse: tell (request.refusal); break;
    }
    setApplicationReturnValue (request.action == Action::refuse ? kExitUsage : kExitQuit);
    quit();
    return true;
}

void KeelStandaloneApp::initialise (const juce::String&)
{
    // Answering the command line needs no display, no settings and no audio device.
    if (answeredCommandLine())
        return;

    if (const auto why = whyNoDisplay(); why.isNotEmpty())
    {
        tell (why);
        setApplicationReturnValue (kExitNoDisplay);
        quit();
        return;
    }

    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    terminationSignal = std::make_unique<TerminationSignal> ([this] { systemRequestedQuit(); });

    const auto file = settingsFileOf (identity.name);
    const auto check = checkSettingsFile (file);
    if (check.notice.isNotEmpty())
        tell (check.notice);
    settings = std::make_unique<SettingsFile> (file, check);
#if ! (JUCE_LINUX || JUCE_BSD)
    // On Linux the per-user folder is absolute, so the framework's all-users file would be this
    // very file; elsewhere it is the machine's own defaults.
    fallbackSettings = allUsersSettings (identity.name);
    settings->setFallbackPropertySet (fallbackSettings.get());
#endif

    const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (
        juce::ResizableWindow::backgroundColourId);
    mainWindow = std::make_unique<NativeChromeWindow> (identity.name, background, settings.get(), false, juce::String(),
                                                       nullptr, juce::Array<NativeChromeWindow::PluginInOuts>(), false);
    menuModel = std::make_unique<AudioSettingsMenu> (mainWindow->getPluginHolder(), identity.presets);
    mainWindow->setMenuBarKeepingContentSize (menuModel.get());
    // A key press travels from the focused component up to the window, so a listener there sees
    // every key that no control inside used. Quit ends in systemRequestedQuit, which saves as a
    // close request does.
    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    commandManager->registerAllCommandsForTarget (this);
    mainWindow->addKeyListener (commandManager->getKeyMappings());
    mainWindow->setVisible (true);

    // What this run starts with, as it would save it now; a change after this is the user's.
    auto* holder = mainWindow->getPluginHolder();
    holder->savePluginState();
    holder->saveAudioDeviceState();
    mainWindow->savePlacement();
    settings->markStart();
}

void KeelStandaloneApp::shutdown()
{
    // Nothing to undo when initialise ended before making the window; even resetting the default
    // look and feel would bring up JUCE's Desktop.
    if (mainWindow == nullptr)
        return;

    mainWindow->savePlacement();
    mainWindow->setMenuBarKeepingContentSize (nullptr);
    menuModel = nullptr;
    mainWindow = nullptr;
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    if (settings != nullptr)
        if (const auto notice = settings->save(); notice.isNotEmpty())
            tell (notice);
}

void KeelStandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->getPluginHolder()->savePluginState();

    // Dismissing the modal components (lowest first) lets their callbacks run before the quit.
    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100,
                                     []
                                     {
                                         if (auto* app = juce::JUCEApplicationBase::getInstance())
                                             app->systemRequestedQuit();
                                     });
        return;
    }

    quit();
}
} // namespace qlk::standalone
