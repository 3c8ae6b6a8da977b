#include "KeelStandaloneApp.h"

#include "framework/standalone/AudioSettingsMenu.h"
#include "framework/standalone/SettingsFileCheck.h"
#include "framework/standalone/SettingsLocation.h"

#include <cstdlib>
#include <iostream>

namespace qlk::standalone
{
namespace
{
juce::File settingsFileOf (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
   #if JUCE_LINUX || JUCE_BSD
    const char* xdgConfigHome = std::getenv ("XDG_CONFIG_HOME");
    options.folderName = xdgSettingsFolder (applicationName.toStdString(), xdgConfigHome != nullptr ? xdgConfigHome : "");
   #endif
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    return options.getDefaultFile();
}
} // namespace

KeelStandaloneApp::KeelStandaloneApp (ApplicationIdentity identityToUse) : identity (std::move (identityToUse)) {}

KeelStandaloneApp::~KeelStandaloneApp() = default;

const juce::String KeelStandaloneApp::getApplicationName() { return identity.name; }
const juce::String KeelStandaloneApp::getApplicationVersion() { return identity.version; }
bool KeelStandaloneApp::moreThanOneInstanceAllowed() { return true; }
void KeelStandaloneApp::anotherInstanceStarted (const juce::String&) {}

void KeelStandaloneApp::tell (const juce::String& line) const { std::cerr << identity.name << ": " << line << std::endl; }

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

void KeelStandaloneApp::initialise (const juce::String&)
{
    // What answers without a window (the command line's own options) goes before this.
    if (const auto why = whyNoDisplay(); why.isNotEmpty())
    {
        tell (why);
        setApplicationReturnValue (1);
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

    const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (
        juce::ResizableWindow::backgroundColourId);
    mainWindow = std::make_unique<NativeChromeWindow> (identity.name, background, settings.get(), false, juce::String(),
                                                       nullptr, juce::Array<NativeChromeWindow::PluginInOuts>(),
                                                       false);
    menuModel = std::make_unique<AudioSettingsMenu> (mainWindow->getPluginHolder());
    mainWindow->setMenuBarKeepingContentSize (menuModel.get());
    // A key press travels from the focused component up to the window, so a listener there sees
    // every key that no control inside used. Quit ends in systemRequestedQuit, which saves as a
    // close request does.
    commandManager.registerAllCommandsForTarget (this);
    mainWindow->addKeyListener (commandManager.getKeyMappings());
    mainWindow->setVisible (true);

    // What this run starts with, as it would save it now; a change after this is the user's.
    auto* holder = mainWindow->getPluginHolder();
    holder->savePluginState();
    holder->saveAudioDeviceState();
    settings->setValue ("windowX", mainWindow->getX());
    settings->setValue ("windowY", mainWindow->getY());
    settings->markStart();
}

void KeelStandaloneApp::shutdown()
{
    if (mainWindow != nullptr)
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
        juce::Timer::callAfterDelay (100, [] {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
        return;
    }

    quit();
}
} // namespace qlk::standalone
