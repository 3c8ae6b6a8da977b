// Corvid.exe as a user meets it: started, its window shown and painted, ended by a close request
// or by Windows, its settings file left in the user's application data folder.
#include "ChildProgram.h"
#include "PanelOnScreen.h"
#include "SynthesisedInput.h"
#include "WindowCapture.h"
#include "WineDeliverables.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <windows.h>

#include <functional>

namespace crvd::windows_test
{
namespace
{
constexpr int kStartTimeoutMs = 60000;
constexpr int kPaintTimeoutMs = 20000;
constexpr int kExitTimeoutMs = 30000;
constexpr int kRedrawTimeoutMs = 1000;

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

juce::File userSettingsFile()
{
    return shellFolder (CSIDL_APPDATA).getChildFile ("Corvid").getChildFile ("Corvid.settings");
}
juce::File allUsersSettingsFile()
{
    return shellFolder (CSIDL_COMMON_APPDATA).getChildFile ("Corvid").getChildFile ("Corvid.settings");
}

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

// Between two captures of another process's window there is nothing to do but wait.
void sleepFor (int milliseconds) { Sleep (static_cast<DWORD> (milliseconds)); }

bool requestClose (HWND window, CloseRequest request)
{
    if (request == CloseRequest::closeButton)
        return PostMessageW (window, WM_CLOSE, 0, 0) != 0;

    DWORD_PTR mayEnd = FALSE;
    return SendMessageTimeoutW (window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, 5000, &mayEnd)
           != 0;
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

    struct PaintedWindow
    {
        HWND window = nullptr;
        juce::Image capture;
        int colours = 0;
    };

    // The program's window and its first capture that shows a painted panel (or the last one,
    // when the panel stays blank).
    static PaintedWindow waitForPaintedWindow (const ChildProgram& program)
    {
        PaintedWindow shown;
        shown.window = program.waitForWindow (L"Corvid", kStartTimeoutMs);
        const auto deadline = juce::Time::getMillisecondCounter() + kPaintTimeoutMs;
        while (shown.window != nullptr && shown.colours < kMinimumColoursOfAPaintedPanel
               && juce::Time::getMillisecondCounter() < deadline)
        {
            Sleep (250);
            shown.capture = captureClientArea (shown.window);
            shown.colours = shown.capture.isValid() ? countDistinctColours (shown.capture) : 0;
        }
        return shown;
    }

    static void closeAndExpectExit (ChildProgram& program, HWND window, CloseRequest request)
    {
        ASSERT_TRUE (requestClose (window, request));
        const auto exitCode = program.waitForExit (kExitTimeoutMs);
        ASSERT_TRUE (exitCode.has_value()) << "still running " << kExitTimeoutMs << " ms after the close request";
        EXPECT_EQ (*exitCode, 0u);
    }

    // Starts the program, waits for its painted window, writes a screenshot of it to `screenshot`
    // (when given), and ends the program with the close request.
    static void runUntilClosed (CloseRequest request, const juce::File& screenshot = {})
    {
        ChildProgram program (standaloneProgram());
        ASSERT_TRUE (program.isRunning()) << "the program did not start";

        const auto shown = waitForPaintedWindow (program);
        ASSERT_NE (shown.window, nullptr) << "no visible window titled \"Corvid\" within " << kStartTimeoutMs << " ms";
        ASSERT_TRUE (shown.capture.isValid()) << "the window's contents could not be read";
        if (screenshot != juce::File())
        {
            screenshot.deleteFile();
            juce::FileOutputStream out (screenshot);
            ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (shown.capture, out))
                << screenshot.getFullPathName();
        }
        EXPECT_GE (shown.colours, kMinimumColoursOfAPaintedPanel)
            << "the window looks blank (" << shown.colours << " colours); see " << screenshot.getFullPathName();

        closeAndExpectExit (program, shown.window, request);
    }

    // Restores `into` from the processor state the user's settings file holds; false when it holds none.
    static bool restoreSavedState (const testsupport::ProcessorHarness& into)
    {
        juce::MemoryBlock saved;
        if (! saved.fromBase64Encoding (readSettings (userSettingsFile())["filterState"]) || saved.isEmpty())
            return false;
        into.processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        return true;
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
    const testsupport::ProcessorHarness restored;
    ASSERT_TRUE (restoreSavedState (restored)) << "no processor state in " << userSettingsFile().getFullPathName();
    EXPECT_NEAR (restored.get (ids::cutoff), kCutoffHz, 0.01f);
}

// A change shows on the panel at once, whatever made it: Windows programs redraw when the display's
// refresh signals, and where the display gives none (under Wine, on some virtual displays) they
// must redraw all the same. In one run of the program, in turn: a drag on Cut-Off turns its cap
// and readout; the pointer moved off it, after which the program takes the knob's value tag away
// by itself, on a timer; a click on Bypass swaps its lamps. The saved settings then show that the
// drag and the click took effect, so a panel that stays the same is the window's fault, not the
// input's.
TEST_F (StandaloneProgram, RedrawsItsPanelAfterEachChange)
{
    ChildProgram program (standaloneProgram());
    ASSERT_TRUE (program.isRunning()) << "the program did not start";
    const auto shown = waitForPaintedWindow (program);
    ASSERT_NE (shown.window, nullptr) << "no visible window titled \"Corvid\" within " << kStartTimeoutMs << " ms";
    ASSERT_GE (shown.colours, kMinimumColoursOfAPaintedPanel) << "the panel was never painted";

    const auto window = shown.window;
    const auto onScreen = [client = shown.capture.getBounds()] (panel::Bounds element)
    {
        return panelArea (element, client);
    };
    const auto& knob = panel::kCutoffKnob;
    const auto cutoffKnob = onScreen (knob);
    const auto cutoffTag = onScreen ({ knob.x - 10, knob.y - 26, knob.width + 20, 24 }); // just above the knob
    const auto awayFromControls = onScreen ({ 460, 240, 1, 1 }).getPosition();

    struct Case
    {
        const char* change;
        std::function<bool()> make;
        juce::Rectangle<int> shownIn;
    };
    const Case cases[] {
        { "a drag up on Cut-Off", [&] { return dragUpwards (window, cutoffKnob.getCentre(), 60); },
          cutoffKnob.getUnion (onScreen (panel::kCutoffWindow)) },
        { "the pointer moved off Cut-Off, its value tag then hidden by the program's timer",
          [&] { return movePointerTo (window, awayFromControls); }, cutoffTag },
        { "a click on Bypass", [&] { return clickAt (window, onScreen (panel::kBypassSwitch).getCentre()); },
          onScreen (panel::kEffectOffLamp).getUnion (onScreen (panel::kEffectOnLamp)) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        const auto before = captureClientArea (window);
        ASSERT_TRUE (c.make()) << "the input was not sent";
        const auto after = captureUntilChangedInside (window, before, c.shownIn, kRedrawTimeoutMs, sleepFor);
        EXPECT_TRUE (differInside (before, after, c.shownIn))
            << "the panel inside " << c.shownIn.toString() << " looks the same " << kRedrawTimeoutMs << " ms later";
    }

    closeAndExpectExit (program, window, CloseRequest::closeButton);
    if (HasFatalFailure())
        return;
    const testsupport::ProcessorHarness restored, fresh;
    ASSERT_TRUE (restoreSavedState (restored)) << "no processor state in " << userSettingsFile().getFullPathName();
    EXPECT_GT (restored.get (ids::cutoff), fresh.get (ids::cutoff)) << "the drag did not raise Cut-Off";
    EXPECT_EQ (restored.get (ids::bypass), 1.0f) << "the click did not switch Bypass on";
}
} // namespace
} // namespace crvd::windows_test
