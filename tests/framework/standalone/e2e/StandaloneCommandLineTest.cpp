// The real program's own options, as a user types them in a terminal: answered on standard output
// or refused on standard error, at once, with or without a display, and without leaving anything
// in the home folder (no settings, no dconf cache from JUCE's dark-mode query).
#include "SessionSteps.h"
#include "StandaloneSession.h"

#include "support/CaseTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace e2e
{
namespace
{
// The first line of the version file, trimmed, so the expected answers follow the file and need no
// edit when the version changes.
const juce::String kVersion =
    juce::File (CORVID_VERSION_FILE).loadFileAsString().upToFirstOccurrenceOf ("\n", false, false).trim();

// Picks the set of checks for a case: the exit code, which stream must stay empty and what the
// other must hold.
enum class Answer
{
    help,
    version,
    refusal,
};

struct CommandLineCase
{
    const char* name;
    std::vector<std::string> arguments;
    bool onADisplay; // the session's display, as in a desktop's terminal; otherwise DISPLAY is not set
    Answer answer;
    const char* named = ""; // for a refusal: the argument its line names
    friend void PrintTo (const CommandLineCase& c, std::ostream* os) { *os << c.name; }
};

// Shared by the table of cases and the single test at the end. The session is a member, so each
// test gets a new one named after itself.
class CommandLine : public testing::Test
{
protected:
    StandaloneSession session { currentTestName() };

    // Runs the program; its wait status, or nothing when it did not end.
    std::optional<int> run (bool onADisplay, const StandaloneSession::Extras& extras)
    {
        // Without a display the launch follows directly, since the options must be answered there
        // too. A display that fails to start ends the run here, so its failure isn't taken for the
        // program's.
        if (onADisplay)
            if (const auto failure = session.startDisplay(); ! failure.empty())
            {
                ADD_FAILURE() << failure;
                return std::nullopt;
            }
        session.launch (std::nullopt, extras);
        return session.app().waitForExit (std::chrono::seconds (15));
    }

    std::vector<std::string> homeContents() const
    {
        // Searches subfolders as well and keeps paths relative to the home folder, so a failed
        // comparison prints the names of what was left behind.
        std::vector<std::string> names;
        for (const auto& entry :
             juce::RangedDirectoryIterator (session.homeFolder(), true, "*", juce::File::findFilesAndDirectories))
            names.push_back (entry.getFile().getRelativePathFrom (session.homeFolder()).toStdString());
        return names;
    }
};

using StandaloneCommandLine = testsupport::ForEachCase<CommandLine, CommandLineCase>;

TEST_P (StandaloneCommandLine, AnswersOrRefusesAtOnceAndTouchesNothing)
{
    const auto& c = GetParam();
    // The second member of the extras holds environment settings, and these cases need none.
    const auto status = run (c.onADisplay, { c.arguments, {} });
    ASSERT_TRUE (status) << "the program still runs 15 s later\n" << session.diagnostics();

    const auto out = session.standardOutput();
    const auto err = session.app().logText();
    // The streams must not mix: an answer leaves standard error empty, and a refusal leaves
    // standard output empty.
    switch (c.answer)
    {
        case Answer::version:
            EXPECT_EQ (testsupport::describeWaitStatus (*status), "exited with code 0") << err;
            EXPECT_EQ (out, "corvid " + kVersion.toStdString() + "\n");
            EXPECT_EQ (err, "");
            break;
        case Answer::help:
        {
            EXPECT_EQ (testsupport::describeWaitStatus (*status), "exited with code 0") << err;
            // Searching backwards from position 0 can match at the very start and nowhere else, so
            // this tests for a prefix. Any output before the usage line makes it fail.
            EXPECT_EQ (out.rfind ("Usage: corvid [--help | --version]\n", 0), 0u) << out;
            // The help has to name the settings file of this session, so the path is taken from
            // the session and not written out here.
            const auto settingsPath = session.settingsFile().getFullPathName().toStdString();
            for (const std::string& expected :
                 { "Corvid " + kVersion.toStdString() + ": ", std::string ("  -h, --help "),
                   std::string ("  --version "), "  " + settingsPath + "\n", std::string ("Exit status:\n  0  "),
                   std::string ("\n  1  there is no display"), std::string ("\n  2  an unknown option") })
                EXPECT_NE (out.find (expected), std::string::npos) << "no \"" << expected << "\" in:\n" << out;
            EXPECT_EQ (err, "");
            break;
        }
        case Answer::refusal:
            EXPECT_EQ (testsupport::describeWaitStatus (*status), "exited with code 2") << err;
            EXPECT_EQ (out, "");
            // One line feed means one line, also when the refused argument contains a line feed
            // itself. The program has to replace that character, so "two\nlines" is looked for as
            // "two?lines".
            EXPECT_EQ (std::count (err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_EQ (err.rfind (kProgramName.toStdString() + ": ", 0), 0u) << err;
            EXPECT_NE (err.find ("\"" + std::string (c.named) + "\""), std::string::npos) << err;
            EXPECT_NE (err.find ("corvid --help"), std::string::npos) << err;
            break;
    }
    // Looked at after the exit, so a file written while shutting down counts too.
    EXPECT_EQ (homeContents(), std::vector<std::string>()) << "the run left files in its home folder";
}

// Help wins over an unknown option and over --version, whichever comes first. A value attached to
// --version makes it an unknown option, and the refusal names the whole argument, "--version=2".
INSTANTIATE_TEST_SUITE_P (
    Options, StandaloneCommandLine,
    testing::Values (CommandLineCase { "Version", { "--version" }, false, Answer::version },
                     CommandLineCase { "VersionOnADisplay", { "--version" }, true, Answer::version },
                     CommandLineCase { "Help", { "--help" }, false, Answer::help },
                     CommandLineCase { "ShortHelpOnADisplay", { "-h" }, true, Answer::help },
                     CommandLineCase { "HelpBeatsAnUnknownOption", { "--frobnicate", "--help" }, false, Answer::help },
                     CommandLineCase { "HelpBeatsTheVersion", { "--version", "-h" }, false, Answer::help },
                     CommandLineCase { "UnknownOption", { "--frobnicate" }, false, Answer::refusal, "--frobnicate" },
                     CommandLineCase { "UnknownOptionOnADisplay", { "-x" }, true, Answer::refusal, "-x" },
                     CommandLineCase { "VersionWithAValue", { "--version=2" }, false, Answer::refusal, "--version=2" },
                     CommandLineCase { "AnArgument", { "song.wav" }, true, Answer::refusal, "song.wav" },
                     CommandLineCase { "ArgumentWithANewline", { "two\nlines" }, false, Answer::refusal, "two?lines" }),
    testsupport::CaseName());

TEST_F (CommandLine, HelpNamesTheSettingsFileUnderXdgConfigHome)
{
    // A folder beside the home folder, so a path still built from the home folder can't match the
    // expected one.
    const auto config = session.homeFolder().getSiblingFile ("config-home");
    const auto status = run (false, { { "--help" }, { "XDG_CONFIG_HOME=" + config.getFullPathName().toStdString() } });
    ASSERT_TRUE (status) << session.diagnostics();
    EXPECT_EQ (testsupport::describeWaitStatus (*status), "exited with code 0");
    // The file lies in a folder with the program's name under XDG_CONFIG_HOME and carries that
    // name again with ".settings" added.
    const auto expected =
        config.getChildFile (kProgramName).getChildFile (kProgramName + ".settings").getFullPathName();
    EXPECT_NE (session.standardOutput().find ("  " + expected.toStdString() + "\n"), std::string::npos)
        << session.standardOutput();
    // Naming the path must not create it. The folder was absent before the run, as nothing in this
    // test makes it.
    EXPECT_FALSE (config.exists()) << "--help made the settings folder";
}
} // namespace
} // namespace e2e
