// Corvid.exe as a user meets it: started, its window shown and painted, ended by a close request
// or by Windows, its settings file left in the user's application data folder.
#include "ChildProgram.h"
#include "WindowCapture.h"
#include "WineDeliverables.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <windows.h>

namespace crvd::windows_test
{
namespace
{
constexpr int kStartTimeoutMs = 60000;
constexpr int kPaintTimeoutMs = 20000;
constexpr int kExitTimeoutMs = 30000;

// The front panel is photographic artwork; a window that shows nothing, or only a fill and a
// title, has a few dozen colours at most.
constexpr int kMinimumColoursOfAPaintedPanel = 1000;

juce::File shellFolder (int csidl)
{
    wchar_t path[MAX_PATH] {};
    if (FAILED (SHGetFolderPathW (nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return juce::File (juce::String (path));
}

juce::File userSettingsFile() { return shellFolder (CSIDL_APPDATA).getChildFile ("Corvid").getChildFile ("Corvid.settings"); }
juce::File allUsersSettingsFile() { return shellFolder (CSIDL_COMMON_APPDATA).getChildFile ("Corvid").getChildFile ("Corvid.settings"); }

// The values of a settings file, by key; empty when the file is missing or not a properties file.
juce::StringPairArray readSettings (const juce::File& file)
{
    juce::StringPairArray values;
    const auto xml = juce::parseXMLIfTagMatches (file, "PROPERTIES");
    if (xml != nullptr)
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            values.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));
    return values;
}

// The two ways a Windows program is asked to end: the title bar's close button, which JUCE's
// window turns into the application's close handling, and the end of the user's session, which
// reaches the application as a quit request from the system.
enum class CloseRequest
{
    closeButton,
    endOfSession
};

bool requestClose (HWND window, CloseRequest request)
{
    if (request == CloseRequest::closeButton)
        return PostMessageW (window, WM_CLOSE, 0, 0) != 0;

    DWORD_PTR mayEnd = FALSE;
    return SendMessageTimeoutW (window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, 5000, &mayEnd) != 0;
}

class StandaloneProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (standaloneProgram().existsAsFile()) << standaloneProgram().getFullPathName();
        ASSERT_NE (userSettingsFile(), juce::File()) << "no application data folder";
        removeSettings();
    }

    void TearDown() override { removeSettings(); }

    static void removeSettings()
    {
        userSettingsFile().getParentDirectory().deleteRecursively();
        allUsersSettingsFile().getParentDirectory().deleteRecursively();
    }

    // Starts the program, waits for its painted window, writes a screenshot of it to `screenshot`
    // (when given), and ends the program with the close request.
    static void runUntilClosed (CloseRequest request, const juce::File& screenshot = {})
    {
        ChildProgram program (standaloneProgram());
        ASSERT_TRUE (program.isRunning()) << "the program did not start";

        const auto window = program.waitForWindow (L"Corvid", kStartTimeoutMs);
        ASSERT_NE (window, nullptr) << "no visible window titled \"Corvid\" within " << kStartTimeoutMs << " ms";

        juce::Image capture;
        int colours = 0;
        const auto deadline = juce::Time::getMillisecondCounter() + kPaintTimeoutMs;
        while (colours < kMinimumColoursOfAPaintedPanel && juce::Time::getMillisecondCounter() < deadline)
        {
            Sleep (250);
            capture = captureClientArea (window);
            colours = capture.isValid() ? countDistinctColours (capture) : 0;
        }
        ASSERT_TRUE (capture.isValid()) << "the window's contents could not be read";
        if (screenshot != juce::File())
        {
            screenshot.deleteFile();
            juce::FileOutputStream out (screenshot);
            ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (capture, out))
                << screenshot.getFullPathName();
        }
        EXPECT_GE (colours, kMinimumColoursOfAPaintedPanel)
            << "the window looks blank (" << colours << " colours); see " << screenshot.getFullPathName();

        ASSERT_TRUE (requestClose (window, request));
        const auto exitCode = program.waitForExit (kExitTimeoutMs);
        ASSERT_TRUE (exitCode.has_value()) << "still running " << kExitTimeoutMs << " ms after the close request";
        EXPECT_EQ (*exitCode, 0u);
    }

    static void expectSettingsOfAFinishedRun()
    {
        ASSERT_TRUE (userSettingsFile().existsAsFile()) << userSettingsFile().getFullPathName();
        const auto settings = readSettings (userSettingsFile());
        for (const auto* key : { "filterState", "windowX", "windowY" })
            EXPECT_TRUE (settings.containsKey (key)) << key;

        juce::MemoryBlock state;
        EXPECT_TRUE (state.fromBase64Encoding (settings["filterState"]));
        EXPECT_GT (state.getSize(), 0u) << "the processor's state was not saved";
    }
};

TEST_F (StandaloneProgram, ShowsItsPanelAndSavesItsSettingsWhenClosed)
{
    runUntilClosed (CloseRequest::closeButton, screenshotFile());
    if (! HasFatalFailure())
        expectSettingsOfAFinishedRun();
}

TEST_F (StandaloneProgram, EndsAndSavesItsSettingsWhenTheSessionEnds)
{
    runUntilClosed (CloseRequest::endOfSession);
    if (! HasFatalFailure())
        expectSettingsOfAFinishedRun();
}

// The all-users file is the fallback of the user's: a processor state found only there is the one
// the program starts with, and then saves as the user's own. The program never writes the
// all-users file.
TEST_F (StandaloneProgram, StartsFromTheAllUsersSettingsWhenTheUserHasNone)
{
    constexpr float kCutoffHz = 2345.0f;
    testsupport::ProcessorHarness written;
    written.set (ids::cutoff, kCutoffHz);
    juce::MemoryBlock state;
    written.processor->getStateInformation (state);

    juce::XmlElement properties ("PROPERTIES");
    auto* value = properties.createNewChildElement ("VALUE");
    value->setAttribute ("name", "filterState");
    value->setAttribute ("val", state.toBase64Encoding());
    const auto allUsers = allUsersSettingsFile();
    ASSERT_TRUE (allUsers.getParentDirectory().createDirectory());
    ASSERT_TRUE (properties.writeTo (allUsers));
    const auto allUsersBefore = allUsers.loadFileAsString();

    runUntilClosed (CloseRequest::closeButton);
    if (HasFatalFailure())
        return;

    EXPECT_EQ (allUsers.loadFileAsString(), allUsersBefore);
    juce::MemoryBlock saved;
    ASSERT_TRUE (saved.fromBase64Encoding (readSettings (userSettingsFile())["filterState"]))
        << "no processor state in " << userSettingsFile().getFullPathName();
    testsupport::ProcessorHarness restored;
    restored.processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_NEAR (restored.get (ids::cutoff), kCutoffHz, 0.01f);
}
} // namespace
} // namespace crvd::windows_test
