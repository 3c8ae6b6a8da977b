// The real program and its settings file where the file is not a plain one in a folder the user
// may write: links, FIFOs, read-only files and folders, and a second instance sharing the file.
#include "ProcessorState.h"
#include "SessionSteps.h"
#include "StandaloneSession.h"

#include "framework/standalone/PathEntry.h"
#include "framework/standalone/UnreadableFileFixture.h"
#include "source/processor/parameters/ParameterIds.h"
#include "support/CaseTable.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace e2e
{
namespace
{
using standalone_fixtures::entryAt;
using standalone_fixtures::PathEntry;
using testsupport::describeWaitStatus;
using testsupport::exitedCleanly;

// Off the screen, so that the run changes it: the window is pulled back onto the screen and its
// position saved on quitting.
constexpr int kOffScreenX = 5000;

// Also creates the folder, so a case can call it on an empty home. Saving explicitly lets a
// failure be asserted. That assertion only returns from this helper, so a caller that must stop
// needs ASSERT_NO_FATAL_FAILURE around the call.
void writeOffScreenSettings (const juce::File& file)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1;
    file.getParentDirectory().createDirectory();
    juce::PropertiesFile settings (file, options);
    settings.setValue ("windowX", kOffScreenX);
    settings.setValue ("windowY", 40);
    ASSERT_TRUE (settings.save());
}

// The mask can only be read by setting another, so it is set to 0 and put straight back.
mode_t currentUmask()
{
    const auto mask = ::umask (0);
    ::umask (mask);
    return mask;
}

void setMode (const juce::File& path, mode_t mode)
{
    ASSERT_EQ (::chmod (path.getFullPathName().toRawUTF8(), mode), 0) << path.getFullPathName();
}

// The settings file is <home>/.config/<name>/<name>.settings, so its parent is the program's own
// folder and two levels further up is the home folder.
juce::File configFolder (StandaloneSession& session) { return session.settingsFile().getParentDirectory(); }
juce::File homeOf (StandaloneSession& session)
{
    return configFolder (session).getParentDirectory().getParentDirectory();
}
juce::File dotfiles (StandaloneSession& session) { return homeOf (session).getChildFile ("dotfiles"); }

// The target is stored as given and need not exist. A relative one is resolved from the folder
// that holds the link, not from the working directory of whoever opens it.
void link (const juce::File& at, const std::string& pointingTo)
{
    at.getParentDirectory().createDirectory();
    ASSERT_EQ (::symlink (pointingTo.c_str(), at.getFullPathName().toRawUTF8()), 0) << at.getFullPathName();
}

// The names in a folder that contain `name`: the file itself and anything a save would leave
// beside it (a temporary file, a .bad), but not what other programs keep in a home folder.
juce::StringArray namesWith (const juce::File& folder, const juce::String& name)
{
    // Only the folder itself is listed, not its subfolders. For "Corvid.settings" both that file
    // and "Corvid.settings.bad" would be found.
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (entry.getFile().getFileName().contains (name))
            names.add (entry.getFile().getFileName());
    // Directory order is unspecified, so the names are sorted to make the result comparable with
    // an expected list.
    names.sort (false);
    return names;
}

// The window comes back through a reference because ASSERT macros need a function returning void.
// It is filled in before the close request, so it holds the position the program had on quitting,
// which the caller compares with the saved one.
void startAndQuit (StandaloneSession& session, WindowInfo& window)
{
    session.launch();
    std::string failure;
    const auto shown = session.waitForMainWindow (failure);
    ASSERT_TRUE (shown) << failure;
    window = *shown;
    const auto status = session.closeAndWait (window);
    ASSERT_TRUE (status) << "the program did not end after the close request\n" << session.diagnostics();
    EXPECT_TRUE (exitedCleanly (*status)) << describeWaitStatus (*status) << "\n" << session.diagnostics();
}
} // namespace

// Gives each test a session whose display is already up. The program is not launched here, since
// the tests first arrange the settings file it will find.
class SettingsSession : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto displayFailure = session.startDisplay();
        ASSERT_TRUE (displayFailure.empty()) << displayFailure;
    }

    // The session removes its folder, which a user other than root cannot do inside a read-only one.
    void TearDown() override
    {
        // This has to happen in TearDown because the session member, whose destructor deletes the
        // folder, is destroyed only afterwards. The three folders are the ones the cases make
        // read-only or leave in the way: <home>/.config/<name>, <home>/.config and the home
        // itself. A chmod on one that does not exist simply fails, and the result is not looked
        // at.
        for (const auto& folder :
             { configFolder (session), configFolder (session).getParentDirectory(), homeOf (session) })
            ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
    }

    StandaloneSession session { currentTestName() };
};

// -- Files that must not be read ---------------------------------------------------------------

struct UnreadableCase
{
    const char* name;
    // Creates the entry at the path and returns false if it could not, which the test asserts so
    // that a case never runs against a missing file.
    bool (*make) (const std::string& path);
    friend void PrintTo (const UnreadableCase& c, std::ostream* os) { *os << c.name; }
};

using StandaloneUnreadableSettings = testsupport::ForEachCase<SettingsSession, UnreadableCase>;

// Nothing is read from them, nothing waits on them, nothing is written there.
TEST_P (StandaloneUnreadableSettings, AreLeftAsTheyAreAndTheProgramRunsOnDefaults)
{
    const auto path = session.settingsFile().getFullPathName().toStdString();
    configFolder (session).createDirectory();
    ASSERT_TRUE (GetParam().make (path)) << path;
    // Taken after the entry is made and before the program starts, so that any difference later is
    // the program's doing.
    const auto before = entryAt (session.settingsFile());

    // Reaching a window and a clean exit shows that the program did not get stuck on the file: a
    // blocking open or an endless read would keep it from getting this far.
    ASSERT_NO_FATAL_FAILURE (startCentredAndCloseCleanly (session));

    EXPECT_TRUE (entryAt (session.settingsFile()) == before) << "the program replaced " << path;
    // The search is for the program's name, not the full file name, so a backup or temporary file
    // with another ending would show up as a second entry.
    EXPECT_EQ (namesWith (configFolder (session), kProgramName),
               juce::StringArray (session.settingsFile().getFileName()));
    // Running on defaults must not be silent: the log has to name the path it could not read.
    const auto log = session.app().logText();
    EXPECT_NE (log.find ("cannot read settings file " + path), std::string::npos) << log;
}

// The three entries fail in different ways: the first gives an error on reading, the FIFO blocks
// on opening, and the device never reaches an end of file, so reading it whole would not finish.
INSTANTIATE_TEST_SUITE_P (Files, StandaloneUnreadableSettings,
                          testing::Values (
                              // A link to a file whose reads fail even for root, who reads any file whatever its mode.
                              UnreadableCase { "LinkToAFileThatFailsToRead",
                                               standalone_fixtures::linkToUnreadableFile },
                              // Opening it for reading waits for a writer, deaf to SIGTERM.
                              UnreadableCase { "Fifo", standalone_fixtures::createFifoAt },
                              UnreadableCase { "LinkToAnEndlessDevice", standalone_fixtures::linkToEndlessDevice }),
                          testsupport::CaseName());

// -- Where the settings are written ------------------------------------------------------------

struct WriteCase
{
    const char* name;
    // Sets up the home folder before the launch. It reports failure through ASSERT macros, so the
    // test wraps the call in ASSERT_NO_FATAL_FAILURE.
    void (*prepare) (StandaloneSession&);
    juce::File (*written) (StandaloneSession&); // where the settings end up, or what must stay as it is
    bool saved;
    mode_t mode;        // of the file saved; 0: what the umask leaves a new file
    const char* saying; // part of the program's line on why it cannot save, when not saved
    friend void PrintTo (const WriteCase& c, std::ostream* os) { *os << c.name; }
};

using StandaloneSettingsWrite = testsupport::ForEachCase<SettingsSession, WriteCase>;

// One body serves both outcomes. Each case prepares the home, the program runs once and quits, and
// then either the new window position is found in the target with the right mode, or the target is
// unchanged and the log says why. In both outcomes a link stays a link and nothing extra is left
// beside the target.
TEST_P (StandaloneSettingsWrite, GoesThroughLinksKeepsTheModeAndSparesWhatTheUserMayNotWrite)
{
    const auto& c = GetParam();
    ASSERT_NO_FATAL_FAILURE (c.prepare (session));
    const auto file = c.written (session);
    // Two entries are recorded because they differ for links: this one is the file at the end of
    // the link, the next the link itself.
    const auto before = entryAt (file);
    const auto linkBefore = entryAt (session.settingsFile());

    WindowInfo window;
    ASSERT_NO_FATAL_FAILURE (startAndQuit (session, window));

    // Only a link has to be the same entry as before. A plain settings file may change in a save,
    // so for it the second half of the condition makes the check pass.
    EXPECT_TRUE (entryAt (session.settingsFile()) == linkBefore
                 || linkBefore.type != std::filesystem::file_type::symlink)
        << "the link at " << session.settingsFile().getFullPathName() << " was replaced";
    const auto log = session.app().logText();
    if (c.saved)
    {
        // For the link whose target did not exist, this is also the proof that the program created
        // the target. It is fatal because the checks after it read the file.
        ASSERT_EQ (entryAt (file).type, std::filesystem::file_type::regular) << file.getFullPathName() << "\n" << log;
        juce::PropertiesFile::Options options;
        // Opened only to look: without this flag the object could write to the file under test.
        options.doNotSave = true;
        juce::PropertiesFile saved (file, options);
        // The file started with windowX at 5000 or did not exist, so finding the x of the settled
        // window shows that this run wrote it.
        EXPECT_EQ (saved.getIntValue ("windowX"), window.x)
            << "the run's window position is not in " << file.getFullPathName();
        // A new file is asked for with 0666 and loses the bits in the umask: with a umask of 022
        // that leaves 0644. Cases that set a mode themselves expect exactly that mode back.
        const auto expectedMode = c.mode != 0 ? c.mode : 0666 & ~currentUmask();
        EXPECT_EQ (static_cast<mode_t> (entryAt (file).permissions), expectedMode)
            << std::oct << static_cast<int> (entryAt (file).permissions);
        // A successful save is quiet, so any message about the settings file counts as a failure.
        EXPECT_EQ (log.find ("settings file"), std::string::npos) << log;
    }
    else
    {
        EXPECT_TRUE (entryAt (file) == before) << file.getFullPathName() << " changed";
        // The message names the settings path the program uses, even where the read-only file is
        // the target of a link.
        EXPECT_NE (log.find ("cannot write settings file " + session.settingsFile().getFullPathName().toStdString()),
                   std::string::npos)
            << log;
        EXPECT_NE (log.find (c.saying), std::string::npos) << log;
    }
    // With a read-only home the program's folder is never created, so there is nothing to list and
    // the check is skipped.
    if (const auto folder = file.getParentDirectory(); folder.isDirectory())
    {
        // If the target does not exist, no similar name may exist either; otherwise the target
        // must be the only match.
        const auto expected = entryAt (file).type == std::filesystem::file_type::not_found
                                  ? juce::StringArray()
                                  : juce::StringArray (file.getFileName());
        EXPECT_EQ (namesWith (folder, file.getFileName()), expected)
            << "something was left beside " << file.getFullPathName() << ": "
            << namesWith (folder, file.getFileName()).joinIntoString (", ");
    }
}

// The link cases come first, then the modes a save must keep, then the places it must refuse. Each
// refusal lists a fragment of the reason expected in the log; the saved cases leave it empty
// because it is not looked at for them.
INSTANTIATE_TEST_SUITE_P (
    Targets, StandaloneSettingsWrite,
    testing::Values (
        // Dotfile managers link the settings file to where they keep it.
        WriteCase { "ThroughAnAbsoluteLink",
                    [] (StandaloneSession& s)
                    {
                        writeOffScreenSettings (dotfiles (s).getChildFile ("Corvid.settings"));
                        // Written first, linked second: writing through the link would leave it to
                        // the helper's own save to follow or replace it.
                        link (s.settingsFile(),
                              dotfiles (s).getChildFile ("Corvid.settings").getFullPathName().toStdString());
                    },
                    [] (StandaloneSession& s) { return dotfiles (s).getChildFile ("Corvid.settings"); }, true, 0, "" },
        WriteCase { "ThroughARelativeLink",
                    [] (StandaloneSession& s)
                    {
                        writeOffScreenSettings (dotfiles (s).getChildFile ("Corvid.settings"));
                        // Resolved from <home>/.config/<name>: one step up is .config, two steps
                        // up is the home, so this reaches <home>/dotfiles/Corvid.settings. A
                        // program that resolved it from its working directory would miss the file.
                        link (s.settingsFile(), "../../dotfiles/Corvid.settings");
                    },
                    [] (StandaloneSession& s) { return dotfiles (s).getChildFile ("Corvid.settings"); }, true, 0, "" },
        WriteCase {
            "ThroughAChainOfLinks",
            [] (StandaloneSession& s)
            {
                writeOffScreenSettings (dotfiles (s).getChildFile ("real/Corvid.settings"));
                // The chain mixes both kinds: the settings path points absolutely to
                // dotfiles/Corvid.settings, which points relatively to real/Corvid.settings
                // beneath dotfiles. Following only one step would end at the middle link, and a
                // save there would replace it with a file.
                link (dotfiles (s).getChildFile ("Corvid.settings"), "real/Corvid.settings");
                link (s.settingsFile(), dotfiles (s).getChildFile ("Corvid.settings").getFullPathName().toStdString());
            },
            [] (StandaloneSession& s) { return dotfiles (s).getChildFile ("real/Corvid.settings"); }, true, 0, "" },
        WriteCase { "ThroughALinkToAFileNotThereYet",
                    [] (StandaloneSession& s)
                    {
                        // Only the folder is made, so the link dangles. The program has to create
                        // the file at the far end and leave the link in place.
                        dotfiles (s).createDirectory();
                        link (s.settingsFile(),
                              dotfiles (s).getChildFile ("Corvid.settings").getFullPathName().toStdString());
                    },
                    [] (StandaloneSession& s) { return dotfiles (s).getChildFile ("Corvid.settings"); }, true, 0, "" },
        WriteCase { "PrivateFile",
                    [] (StandaloneSession& s)
                    {
                        writeOffScreenSettings (s.settingsFile());
                        // The mode is set after writing, since the file must exist first. 0600 is
                        // narrower than the usual 0644, so a save that replaced the file with one
                        // of default mode would be caught.
                        setMode (s.settingsFile(), 0600);
                    },
                    [] (StandaloneSession& s) { return s.settingsFile(); }, true, 0600, "" },
        WriteCase { "GroupReadableFile",
                    [] (StandaloneSession& s)
                    {
                        writeOffScreenSettings (s.settingsFile());
                        // 0640 sits between private and world-readable, which shows that the mode
                        // is carried over and not just narrowed to the owner.
                        setMode (s.settingsFile(), 0640);
                    },
                    [] (StandaloneSession& s) { return s.settingsFile(); }, true, 0640, "" },
        // The user made these read-only; root, whom the system lets write anyway, is refused too.
        WriteCase { "ReadOnlyFile",
                    [] (StandaloneSession& s)
                    {
                        writeOffScreenSettings (s.settingsFile());
                        // The file has to be written before it loses its write permission. The
                        // folder stays writable, so a save that put a new file in its place would
                        // succeed, and the test would see the change.
                        setMode (s.settingsFile(), 0444);
                    },
                    [] (StandaloneSession& s) { return s.settingsFile(); }, false, 0, "read-only, mode 444" },
        WriteCase { "ReadOnlyTargetOfALink",
                    [] (StandaloneSession& s)
                    {
                        writeOffScreenSettings (dotfiles (s).getChildFile ("Corvid.settings"));
                        // The mode belongs to the target, as chmod follows links, and it is the
                        // target's mode the message must quote.
                        setMode (dotfiles (s).getChildFile ("Corvid.settings"), 0444);
                        link (s.settingsFile(),
                              dotfiles (s).getChildFile ("Corvid.settings").getFullPathName().toStdString());
                    },
                    [] (StandaloneSession& s) { return dotfiles (s).getChildFile ("Corvid.settings"); }, false, 0,
                    "read-only, mode 444" },
        WriteCase { "ReadOnlyConfigFolder",
                    [] (StandaloneSession& s)
                    {
                        writeOffScreenSettings (s.settingsFile());
                        // The reverse of a read-only file: the file keeps its own mode, but the
                        // folder takes no new entries, so the message quotes the folder's 555.
                        setMode (configFolder (s), 0555);
                    },
                    [] (StandaloneSession& s) { return s.settingsFile(); }, false, 0, "read-only, mode 555" },
        WriteCase { "ReadOnlyHome", [] (StandaloneSession& s) { setMode (homeOf (s), 0555); },
                    [] (StandaloneSession& s) { return s.settingsFile(); }, false, 0, "read-only, mode 555" },
        WriteCase { "ConfigFolderIsAFile",
                    [] (StandaloneSession& s)
                    { ASSERT_TRUE (configFolder (s).getParentDirectory().replaceWithText ("not a folder")); },
                    [] (StandaloneSession& s) { return configFolder (s).getParentDirectory(); }, false, 0,
                    "is not a folder" }),
    testsupport::CaseName());

// The folder is made read-only while the program runs: the save on quitting fails, and says so.
TEST_F (SettingsSession, ASaveThatFailsOnQuittingIsReported)
{
    // The off-screen position guarantees something to save on quitting, because the window ends up
    // elsewhere than the file says.
    ASSERT_NO_FATAL_FAILURE (writeOffScreenSettings (session.settingsFile()));
    const auto before = entryAt (session.settingsFile());
    session.launch();
    std::string failure;
    const auto window = session.waitForMainWindow (failure);
    ASSERT_TRUE (window) << failure;
    // Done only once the window has settled, so the folder was still writable while the program
    // started and the failure belongs to the save on quitting.
    setMode (configFolder (session), 0555);

    const auto status = session.closeAndWait (*window);
    ASSERT_TRUE (status) << "the program did not end after the close request\n" << session.diagnostics();
    // A failed save must not turn into a failed exit: the program still ends cleanly and the old
    // file stays whole.
    EXPECT_TRUE (exitedCleanly (*status)) << describeWaitStatus (*status);
    EXPECT_TRUE (entryAt (session.settingsFile()) == before);
    const auto log = session.app().logText();
    // The wording differs from the "cannot write" expected when the place is read-only from the
    // start, so the two situations can be told apart in the log.
    EXPECT_NE (log.find ("cannot save settings file " + session.settingsFile().getFullPathName().toStdString()),
               std::string::npos)
        << log;
}

// -- Two instances sharing the file ------------------------------------------------------------

struct SecondInstanceCase
{
    const char* name;
    bool firstRun; // no settings file before; otherwise one of the defaults with the window on screen
    // What the user does in the second instance's window, which lies over the first one's.
    void (*act) (StandaloneSession&, const WindowInfo& second);
    // Lists only the parameters that differ from their defaults; the test fills in the rest.
    ParameterValues expectedState; // after both quit, the first having changed mono sum
    bool secondMoved;              // the saved position is the second window's
    bool conflict;                 // the second says it replaced the first's state
    friend void PrintTo (const SecondInstanceCase& c, std::ostream* os) { *os << c.name; }
};

using StandaloneTwoInstances = testsupport::ForEachCase<SettingsSession, SecondInstanceCase>;

// The first instance changes mono sum and quits, then the second quits after whatever the case had
// it do. What the file holds at the end shows whether the second kept the first's changes under
// the keys it had not touched itself.
TEST_P (StandaloneTwoInstances, TheLastToQuitKeepsTheOthersChanges)
{
    const auto& c = GetParam();
    if (! c.firstRun)
    {
        auto settings = session.openSettings();
        // The default state and an on-screen position give both instances the same starting point,
        // with nothing for either to correct on its own.
        settings->setValue ("filterState", encodedStateWith ({}));
        settings->setValue ("windowX", 100);
        settings->setValue ("windowY", 80);
        ASSERT_TRUE (settings->save());
    }
    session.launch();
    std::string failure;
    const auto first = session.waitForMainWindow (failure);
    ASSERT_TRUE (first) << failure;
    // Clicked before the second instance starts, because its window will cover this one. Waiting
    // for the lamp makes sure the program has taken the click.
    ASSERT_TRUE (
        toggleSwitchAndWaitForItsLamp (session, *first, crvd::panel::kMonoSumSwitch, crvd::panel::kMonoSumLamp))
        << session.diagnostics();

    auto& another = session.launchAnother();
    // Both windows have the same title, so the first one's id is passed along to tell the new
    // window from it.
    const auto second = session.display().waitForSettledWindow (kProgramName.toStdString(), std::chrono::seconds (20),
                                                                first->id);
    ASSERT_TRUE (second) << "the second instance shows no window\n" << session.diagnostics();
    ASSERT_NO_FATAL_FAILURE (c.act (session, *second));

    // The order decides the result: the first must have ended, and so have saved, before the
    // second is told to quit. Signalling both at once would leave open which of them wrote last.
    session.app().sendSignal (SIGTERM);
    const auto firstStatus = session.app().waitForExit (std::chrono::seconds (15));
    ASSERT_TRUE (firstStatus && exitedCleanly (*firstStatus)) << session.diagnostics();
    another.sendSignal (SIGTERM);
    const auto secondStatus = another.waitForExit (std::chrono::seconds (15));
    ASSERT_TRUE (secondStatus && exitedCleanly (*secondStatus)) << session.diagnostics();

    auto settings = session.openSettings();
    // An empty string means that no expected key is missing, so merging the two instances' values
    // dropped none.
    EXPECT_EQ (missingKeys (*settings), "");
    auto expected = defaultParameterValues();
    for (const auto& [id, value] : c.expectedState)
        expected[id] = value;
    expectState (settings->getValue ("filterState"), expected);
    // 40 and 30 are the coordinates the moving case gives the second window. In the other cases
    // the first window's position must have survived the second's quitting.
    EXPECT_EQ (settings->getIntValue ("windowX"), c.secondMoved ? 40 : first->x);
    EXPECT_EQ (settings->getIntValue ("windowY"), c.secondMoved ? 30 : first->y);

    const auto secondLog = another.logText();
    // Both fragments are required, so a message about another key, such as a window position, does
    // not count as the state conflict.
    const bool saidSo = secondLog.find ("was changed by another program") != std::string::npos
                        && secondLog.find ("filterState") != std::string::npos;
    EXPECT_EQ (saidSo, c.conflict) << secondLog;
}

// In the first two cases the second instance changes nothing, so mono sum stays at the first's 1.
// In the third it changes only the position, and the file ends with values from both: mono sum
// from the first, 40 and 30 from the second. Only in the last do both change the same key.
INSTANTIATE_TEST_SUITE_P (
    Changes, StandaloneTwoInstances,
    testing::Values (SecondInstanceCase { "OnlyTheFirstChanged",
                                          false,
                                          [] (StandaloneSession&, const WindowInfo&) {},
                                          { { crvd::ids::monoSum, 1.0f } },
                                          false,
                                          false },
                     // Both start with defaults and place their windows alike, which neither changes after.
                     SecondInstanceCase { "OnlyTheFirstChangedOnAFirstRun",
                                          true,
                                          [] (StandaloneSession&, const WindowInfo&) {},
                                          { { crvd::ids::monoSum, 1.0f } },
                                          false,
                                          false },
                     SecondInstanceCase { "TheSecondMovedItsWindow",
                                          false,
                                          [] (StandaloneSession& s, const WindowInfo& second)
                                          { s.display().move (second, 40, 30); },
                                          { { crvd::ids::monoSum, 1.0f } },
                                          true,
                                          false },
                     // One key holds the whole state: the last to quit wins it, and says whose it replaced.
                     SecondInstanceCase { "BothChangedTheState",
                                          false,
                                          [] (StandaloneSession& s, const WindowInfo& second) {
                                              // The second instance still has mono sum at its
                                              // default 0 and turns bit12 to 0. As its whole state
                                              // replaces the first's, the file ends with both at 0
                                              // and the first's mono sum of 1 is gone, which is
                                              // why a message is expected.
                                              ASSERT_TRUE (toggleSwitchAndWaitForItsLamp (
                                                  s, second, crvd::panel::kBit12Switch, crvd::panel::kBit12Lamp));
                                          },
                                          { { crvd::ids::monoSum, 0.0f }, { crvd::ids::bit12, 0.0f } },
                                          false,
                                          true }),
    testsupport::CaseName());
} // namespace e2e
