/*
 * Runs the built standalone program as a child process in a temporary folder, with a home folder,
 * display and JACK server of its own. A test calls startDisplay first, then startAudioServer if it
 * wants one, then launch. Both launch and launchAnother go through start, which builds the child's
 * environment from whichever servers exist at that moment. Waiting for a window or closing it goes
 * through the display and the program, so both must have been started by then. The launches
 * counter ties each start to its own log and output file.
 */
#include "StandaloneSession.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace e2e
{
StandaloneSession::StandaloneSession (const std::string& name) : testName (name)
{
    // mkdtemp writes the unique suffix over the X's, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/standalone-e2e-XXXXXX";
    if (const char* created = ::mkdtemp (pattern))
        folder = juce::File (created);
    home = folder.getChildFile ("home");
    home.createDirectory();
}

// The prefix check confines the recursive delete to a folder the constructor made: had mkdtemp
// failed, the path would be empty and nothing would be removed.
StandaloneSession::~StandaloneSession()
{
    another.reset();
    program.reset();
    jackProbe.reset();
    jack.reset();
    xvfb.reset();
    if (folder.getFullPathName().startsWith ("/tmp/standalone-e2e-"))
        folder.deleteRecursively();
}

std::string StandaloneSession::startDisplay (int width, int height)
{
    std::string failure;
    xvfb = VirtualDesktop::start (folder.getFullPathName().toStdString(), failure, width, height);
    return xvfb != nullptr ? std::string() : failure;
}

std::string StandaloneSession::startAudioServer()
{
    std::string failure;
    jack = JackServer::start (folder.getFullPathName().toStdString(), failure);
    if (jack == nullptr)
        return failure;
    // The probe connects by the new server's name, so the server must be up first. If only the
    // probe fails, the server keeps running until the session ends.
    jackProbe = JackProbeClient::open (jack->serverName(), failure);
    return jackProbe != nullptr ? std::string() : failure;
}

juce::File StandaloneSession::settingsFile() const
{
    return home.getChildFile (".config").getChildFile (kProgramName).getChildFile (kProgramName + ".settings");
}

std::unique_ptr<juce::PropertiesFile> StandaloneSession::openSettings() const
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // A negative delay turns timed saving off: values are written on save(), or when the object is
    // destroyed with changes pending.
    options.millisecondsBeforeSaving = -1;
    settingsFile().getParentDirectory().createDirectory();
    return std::make_unique<juce::PropertiesFile> (settingsFile(), options);
}

juce::File StandaloneSession::outputFile (int launch) const
{
    return folder.getChildFile ("program-" + juce::String (launch) + ".out");
}

std::string StandaloneSession::standardOutput() const { return outputFile (launches).loadFileAsString().toStdString(); }

std::unique_ptr<testsupport::ChildProcess> StandaloneSession::start (const std::optional<std::string>& display,
                                                                     const Extras& extras)
{
    testsupport::ChildProcess::Options options;
    options.arguments = { CORVID_STANDALONE_EXECUTABLE };
    options.arguments.insert (options.arguments.end(), extras.arguments.begin(), extras.arguments.end());
    options.environment = testsupport::baseEnvironment();
    options.environment->insert (options.environment->end(), extras.environment.begin(), extras.environment.end());
    options.environment->push_back ("HOME=" + home.getFullPathName().toStdString());
    if (display.has_value())
        options.environment->push_back ("DISPLAY=" + *display);
    else if (xvfb != nullptr)
        options.environment->push_back ("DISPLAY=" + xvfb->displayName());
    // Without a server of its own the program must not find anybody else's.
    options.environment->push_back ("JACK_DEFAULT_SERVER="
                                    + (jack != nullptr ? jack->serverName() : "absent-" + std::to_string (::getpid())));
    options.environment->push_back ("JACK_NO_START_SERVER=1");
    // The counter goes up here, before outputFile uses it below, so the first start writes
    // program-1.log and program-1.out and the second program-2.log and program-2.out.
    options.logFile =
        folder.getChildFile ("program-" + juce::String (++launches) + ".log").getFullPathName().toStdString();
    const int output = ::open (outputFile (launches).getFullPathName().toRawUTF8(),
                               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    options.standardOutput = output;
    auto child = std::make_unique<testsupport::ChildProcess> (options);
    if (output >= 0)
        ::close (output);
    return child;
}

void StandaloneSession::launch (const std::optional<std::string>& display, const Extras& extras)
{
    // Both old instances are stopped first; assigning start's result alone would bring up the new
    // program while the old one still ran.
    another.reset();
    program.reset();
    program = start (display, extras);
}

testsupport::ChildProcess& StandaloneSession::launchAnother()
{
    // This counts as a launch too, so standardOutput() now reads the second instance's file while
    // app() still means the first.
    another = start (std::nullopt, {});
    return *another;
}

std::optional<WindowInfo> StandaloneSession::waitForMainWindow (std::string& failure)
{
    if (auto window = xvfb->waitForSettledWindow (kProgramName.toStdString(), std::chrono::seconds (20)))
        return window;

    failure = "no window titled \"" + kProgramName.toStdString() + "\" appeared within 20 s; the program "
              + (program->isRunning() ? std::string ("still runs") : program->describeExit()) + "\n" + diagnostics();
    return std::nullopt;
}

std::optional<int> StandaloneSession::closeAndWait (const WindowInfo& window)
{
    xvfb->sendCloseRequest (window);
    return program->waitForExit (std::chrono::seconds (15));
}

std::optional<int> StandaloneSession::pressCtrlQAndWait (std::string& failure)
{
    if (! xvfb->pressKeys ({ "Control_L", "q" }))
    {
        failure = "the display's keyboard has no Control_L or q key";
        return std::nullopt;
    }
    if (auto status = program->waitForExit (std::chrono::seconds (15)))
        return status;

    failure = "the program still runs 15 s after Ctrl+Q\n" + diagnostics();
    return std::nullopt;
}

std::string StandaloneSession::screenshotPath (const std::string& label) const
{
    const auto artefacts = juce::File (CORVID_E2E_ARTEFACTS_DIR);
    artefacts.createDirectory();
    return artefacts.getChildFile (testName + "-" + label + ".png").getFullPathName().toStdString();
}

// Tests each process pointer before using it, so a failure message can call this at any stage,
// even before the first launch.
std::string StandaloneSession::diagnostics() const
{
    std::string text = program != nullptr ? program->logTail() : std::string ("(program not launched)");
    if (another != nullptr)
        text += "\nthe other instance: " + another->logTail();
    if (jack != nullptr)
        text += "\nJACK server " + jack->serverName() + ":\n" + jack->logTail();
    return text;
}
} // namespace e2e
