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
juce::PropertiesFile::Options settingsFileOptions (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
   #if JUCE_LINUX || JUCE_BSD
    const char* xdgConfigHome = std::getenv ("XDG_CONFIG_HOME");
    options.folderName = xdgSettingsFolder (applicationName.toStdString(), xdgConfigHome != nullptr ? xdgConfigHome : "");
   #else
    options.folderName = "";
   #endif
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}
} // namespace

KeelStandaloneApp::KeelStandaloneApp (ApplicationIdentity identityToUse) : identity (std::move (identityToUse))
{
    appProperties.setStorageParameters (settingsFileOptions (identity.name));
}

KeelStandaloneApp::~KeelStandaloneApp() = default;

const juce::String KeelStandaloneApp::getApplicationName() { return identity.name; }
const juce::String KeelStandaloneApp::getApplicationVersion() { return identity.version; }
bool KeelStandaloneApp::moreThanOneInstanceAllowed() { return true; }
void KeelStandaloneApp::anotherInstanceStarted (const juce::String&) {}

void KeelStandaloneApp::initialise (const juce::String&)
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    terminationSignal = std::make_unique<TerminationSignal> ([this] { systemRequestedQuit(); });

    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;

    auto* settings = openSettings();
   #if JUCE_LINUX || JUCE_BSD
    // The per-user folder is absolute here, so the framework's all-users file resolves to this very
    // file; reading a file as its own fallback would only bring back values it no longer holds.
    settings->setFallbackPropertySet (nullptr);
   #endif

    const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (
        juce::ResizableWindow::backgroundColourId);
    mainWindow = std::make_unique<NativeChromeWindow> (identity.name, background, settings, false, juce::String(),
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
}

juce::PropertiesFile* KeelStandaloneApp::openSettings()
{
    auto options = settingsFileOptions (identity.name);
    const auto check = checkSettingsFile (options.getDefaultFile(), options);
    if (check.notice.isNotEmpty())
        std::cerr << identity.name << ": " << check.notice << std::endl;

    if (! check.mayWrite)
    {
        options.doNotSave = true;
        appProperties.setStorageParameters (options);
    }
    return appProperties.getUserSettings();
}

void KeelStandaloneApp::shutdown()
{
    if (mainWindow != nullptr)
        mainWindow->setMenuBarKeepingContentSize (nullptr);

    menuModel = nullptr;
    mainWindow = nullptr;
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    appProperties.saveIfNeeded();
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
