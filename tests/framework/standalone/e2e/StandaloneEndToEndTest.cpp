// The real standalone program under a private Xvfb display and, where audio matters, a private
// JACK server on the dummy driver. Each test starts what it needs and fails, saying why, when a
// server cannot start.
#include "ProcessorState.h"
#include "Screenshot.h"
#include "SessionSteps.h"
#include "StandaloneSession.h"

#include "source/processor/parameters/ParameterIds.h"

#include "support/CaseTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <thread>

namespace e2e
{
namespace
{
using testsupport::describeWaitStatus;
using testsupport::exitedCleanly;

constexpr const char* kDialogTitle = "Audio/MIDI Settings";
// Rows are counted by pixels of exactly these colours, so a change of the notice's colours in the
// program has to be made here as well.
const juce::Colour kNoticeFill = juce::Colours::lightgoldenrodyellow;
const juce::Colour kNoticeLine = juce::Colours::darkgoldenrod;

// What a first run saves when it ends as a close does: every key, input muted, the window where it
// was and the default state.
void expectFirstRunSaved (StandaloneSession& session, const WindowInfo& window)
{
    // Checked before the settings are opened, so a run that saved nothing fails on the missing
    // file and not on a row of missing values.
    ASSERT_TRUE (session.settingsFile().existsAsFile()) << session.settingsFile().getFullPathName();
    auto settings = session.openSettings();
    EXPECT_EQ (missingKeys (*settings), "");
    // The fallback is the opposite of what is expected, so a missing key can't pass for a saved
    // true.
    EXPECT_TRUE (settings->getBoolValue ("shouldMuteInput", false));
    EXPECT_EQ (settings->getIntValue ("windowX"), window.x);
    EXPECT_EQ (settings->getIntValue ("windowY"), window.y);
    expectDefaultState (settings->getValue ("filterState"));
}

// The text to store under "audioSetup": an XML element on a single line, with one device name for
// both directions so that input and output open on the same JACK client.
juce::String jackSetup (const juce::String& deviceName)
{
    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", "JACK");
    setup.setAttribute ("audioInputDeviceName", deviceName);
    setup.setAttribute ("audioOutputDeviceName", deviceName);
    return setup.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// Asks for the connections afresh every 50 ms and stops at the first match. The other port has to
// match by its full name, client included. The deadline is tested before each look, so a timeout
// of zero returns false without looking.
bool waitForConnection (JackProbeClient& probe, const std::string& ourPort, const std::string& theirPort,
                        std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        for (const auto& name : probe.connectionsOf (ourPort))
            if (name == theirPort)
                return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    return false;
}

// Amplitude of one frequency in a stretch of samples (single-bin DFT).
double toneAmplitude (const std::vector<float>& samples, size_t begin, size_t end, double frequency, double sampleRate)
{
    // Correlates the samples with a cosine and a sine, so the result doesn't depend on the tone's
    // phase and a delay through the audio path does no harm. The range must not be empty, since
    // its length is the divisor.
    double re = 0.0, im = 0.0;
    for (size_t i = begin; i < end; ++i)
    {
        const auto phase = 2.0 * M_PI * frequency * static_cast<double> (i) / sampleRate;
        re += samples[i] * std::cos (phase);
        im += samples[i] * std::sin (phase);
    }
    // The sum for a tone of amplitude A over N samples comes to A * N / 2, hence the factor 2 / N.
    // With A = 0.25 and N = 24000 the sum is 3000, and 2 * 3000 / 24000 gives 0.25 again. This
    // holds for whole cycles in the range; a part of a cycle would let other tones leak in.
    return 2.0 * std::hypot (re, im) / static_cast<double> (end - begin);
}

// A full JACK port name is the client's name, a colon and the port's own name. The suffix is the
// last part, such as "in_1".
std::string programPort (const char* suffix) { return kProgramName.toStdString() + ":" + suffix; }
} // namespace

// Each test gets its own session, named after the test, so settings and servers don't carry over
// from one test to the next. Tests that need prepared settings or an audio server start the parts
// themselves; those that need an untouched first run go through firstStart().
class StandaloneEndToEnd : public testing::Test
{
protected:
    // The program's first start (no settings file yet) on a display of the session's own: its main
    // window, or nothing with the failure reported.
    std::optional<WindowInfo> firstStart()
    {
        if (const auto displayFailure = session.startDisplay(); ! displayFailure.empty())
        {
            ADD_FAILURE() << displayFailure;
            return std::nullopt;
        }
        // Tests built on this take whatever the file holds afterwards as saved by the run. A file
        // that was already there would make those checks meaningless, so it stops the test before
        // the launch.
        if (session.settingsFile().exists())
        {
            ADD_FAILURE() << "a settings file exists before the first start: "
                          << session.settingsFile().getFullPathName();
            return std::nullopt;
        }
        return launchAndWaitForMainWindow (session);
    }

    StandaloneSession session { currentTestName() };
};

TEST_F (StandaloneEndToEnd, FirstStartShowsTheCentredWindowAndTheAudioSettingsDialogWithoutAnyAudioDevice)
{
    // No JACK server and no sound card: the window and the dialog must work regardless.
    const auto window = firstStart();
    // The rectangle is the base for the clicks and pixel checks below and for the position
    // expected in the settings at the end.
    ASSERT_TRUE (window);
    std::string failure;
    EXPECT_EQ (window->name, kProgramName.toStdString());
    EXPECT_EQ (window->x, VirtualDesktop::kWidth / 2 - window->width / 2);
    EXPECT_EQ (window->y, VirtualDesktop::kHeight / 2 - window->height / 2);

    const auto shotPath = session.screenshotPath ("window");
    ASSERT_TRUE (session.display().screenshot (shotPath, failure)) << failure;
    const auto shot = Screenshot::load (shotPath);
    ASSERT_TRUE (shot) << "cannot read " << shotPath;
    // A blank window has one or two colours, so 100 leaves a wide margin without tying the test to
    // one exact look.
    EXPECT_GT (shot->distinctColours (*window), 100) << "the window looks blank: " << shotPath;

    // The feedback notice: a light golden-rod band closed by one dark golden-rod line, right under
    // the menu bar, across the window.
    const auto noticeRows = shot->rowsMostly (*window, kNoticeFill, 0.5f);
    // Needed before front() and back(), which must not be called on an empty list.
    ASSERT_FALSE (noticeRows.empty()) << "no feedback notice in " << shotPath;
    const int noticeTop = noticeRows.front();
    const int noticeBottom = noticeRows.back();
    // The band is unbroken when the number of rows equals the span from first to last. Rows 24 to
    // 47 span 47 - 24 + 1 = 24 rows; with one missing in between there would be 23.
    EXPECT_EQ (static_cast<int> (noticeRows.size()), noticeBottom - noticeTop + 1) << "the notice band has gaps";
    EXPECT_GE (noticeBottom - noticeTop + 1, 20);
    EXPECT_LE (noticeBottom - noticeTop + 1, 29);
    const auto lineRows = shot->rowsMostly (*window, kNoticeLine, 0.9f);
    // A single row at nine tenths of the width: a thicker line gives two rows or more, and a line
    // that stops short gives none.
    ASSERT_EQ (lineRows.size(), 1u);
    EXPECT_LE (lineRows.front() - noticeBottom, 3);
    // Rows count from the window's top, so the first row of the notice is also the height of what
    // lies above it.
    EXPECT_GE (noticeTop, 16) << "no menu bar above the notice";

    // The menu bar's "Audio" menu opens the audio settings dialog.
    session.display().click (window->x + 20, window->y + noticeTop / 2);
    const auto popup = session.display().waitForPopup (std::chrono::seconds (5));
    ASSERT_TRUE (popup) << "clicking \"Audio\" opened no menu\n" << session.diagnostics();
    ASSERT_TRUE (session.display().screenshot (session.screenshotPath ("audio-menu"), failure)) << failure;
    // The middle of the popup has to fall on the item that opens the dialog. An item added to this
    // menu can move it away from there, and the wait for the dialog then fails.
    session.display().click (popup->x + popup->width / 2, popup->y + popup->height / 2);
    const auto dialog = session.display().waitForSettledWindow (kDialogTitle, std::chrono::seconds (10));
    ASSERT_TRUE (dialog) << "the menu item opened no \"" << kDialogTitle << "\" window\n" << session.diagnostics();

    const auto dialogShotPath = session.screenshotPath ("settings-dialog");
    ASSERT_TRUE (session.display().screenshot (dialogShotPath, failure)) << failure;
    const auto dialogShot = Screenshot::load (dialogShotPath);
    ASSERT_TRUE (dialogShot);
    // A lower bound than for the main window, since a plain dialog has fewer colours.
    EXPECT_GT (dialogShot->distinctColours (*dialog), 20) << "the dialog looks blank: " << dialogShotPath;

    // The operating system's quit request while the dialog is open: the dialog goes, the state is
    // saved and the program ends by itself.
    session.app().sendSignal (SIGTERM);
    const auto status = session.app().waitForExit (std::chrono::seconds (15));
    ASSERT_TRUE (status) << "the program ignored SIGTERM\n" << session.diagnostics();
    EXPECT_TRUE (exitedCleanly (*status)) << describeWaitStatus (*status) << "\n" << session.diagnostics();

    // Compared with the rectangle seen at the start, so opening the menu and the dialog must not
    // have moved the window.
    expectFirstRunSaved (session, *window);
}

TEST_F (StandaloneEndToEnd, AudioSentIntoTheProgramsJackInputComesBackFiltered)
{
    const auto displayFailure = session.startDisplay();
    ASSERT_TRUE (displayFailure.empty()) << displayFailure;
    // The server has to run before the launch, because the program opens its audio device from the
    // settings as it starts.
    const auto audioFailure = session.startAudioServer();
    ASSERT_TRUE (audioFailure.empty()) << audioFailure;
    {
        // The block ends the life of this settings object before the program starts, so the test
        // and the program don't hold the same file at once.
        auto settings = session.openSettings();
        // A first run mutes the input, and a muted input would give silence here whatever the
        // filter does.
        settings->setValue ("shouldMuteInput", false);
        settings->setValue ("audioSetup", jackSetup ("system"));
        ASSERT_TRUE (settings->save());
    }

    session.launch();
    std::string failure;
    const auto window = session.waitForMainWindow (failure);
    ASSERT_TRUE (window) << failure;

    auto& probe = session.probe();
    // The ports appear some time after the window, when the device has opened. Connecting earlier
    // would fail on names the server doesn't know yet.
    ASSERT_TRUE (probe.waitForPort (programPort ("out_2"), std::chrono::seconds (10)))
        << "the program registered no JACK ports\n"
        << session.diagnostics();
    // Closes the loop for both channels: probe output to program input, program output to probe
    // input. Channels count from 0 and port names from 1, so channel 0 uses in_1 and out_1.
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto index = std::to_string (channel + 1);
        ASSERT_TRUE (probe.connect (JackProbeClient::outputPort (channel), programPort (("in_" + index).c_str())));
        ASSERT_TRUE (probe.connect (programPort (("out_" + index).c_str()), JackProbeClient::inputPort (channel)));
    }

    // Two tones at -12 dBFS each: one far below the default 500 Hz cutoff, one far above it.
    const double rate = probe.sampleRate();
    constexpr double low = 200.0, high = 6000.0, level = 0.25;
    // Two seconds of signal: 96000 samples at 48000 Hz. At 0.25 each, the two tones together stay
    // within 0.5 of either side of zero, so the signal itself can't clip.
    std::vector<float> signal (static_cast<size_t> (rate * 2.0));
    for (size_t i = 0; i < signal.size(); ++i)
    {
        const auto t = static_cast<double> (i) / rate;
        signal[i] = static_cast<float> (level * (std::sin (2.0 * M_PI * low * t) + std::sin (2.0 * M_PI * high * t)));
    }
    const auto recorded = probe.playAndRecord (signal, std::chrono::seconds (15));
    ASSERT_FALSE (recorded[0].empty()) << "the JACK server did not run the probe";

    // The last half second: the onset envelope has closed again and the device latency is past.
    const auto begin = signal.size() - static_cast<size_t> (rate / 2.0);
    for (size_t channel = 0; channel < 2; ++channel)
    {
        // Divided by the level that was sent, the amplitude becomes a gain: 0.2 measured for 0.25
        // sent is 0.8.
        const auto lowGain = toneAmplitude (recorded[channel], begin, signal.size(), low, rate) / level;
        const auto highGain = toneAmplitude (recorded[channel], begin, signal.size(), high, rate) / level;
        EXPECT_GT (lowGain, 0.3) << "channel " << channel << ": the pass band does not come back (muted input?)";
        // The limit is relative to the low tone, so the overall output level doesn't matter. With
        // a low gain of 0.8 the high gain must stay under 0.024, about 30 dB below it.
        EXPECT_LT (highGain, 0.03 * lowGain)
            << "channel " << channel << ": " << high << " Hz is not filtered out (gain " << highGain << ")";
    }

    const auto status = session.closeAndWait (*window);
    ASSERT_TRUE (status) << "the program did not end after the close request\n" << session.diagnostics();
    EXPECT_TRUE (exitedCleanly (*status)) << describeWaitStatus (*status);
}

TEST_F (StandaloneEndToEnd, CloseRequestSavesTheSettingsAndRelaunchRestoresStateDeviceAndPosition)
{
    const auto displayFailure = session.startDisplay();
    ASSERT_TRUE (displayFailure.empty()) << displayFailure;
    const auto audioFailure = session.startAudioServer();
    ASSERT_TRUE (audioFailure.empty()) << audioFailure;

    // This launch has no prepared settings. It leaves a complete file behind, in which the test
    // then changes four values and keeps the rest as the program wrote them.
    session.launch();
    std::string failure;
    const auto firstWindow = session.waitForMainWindow (failure);
    ASSERT_TRUE (firstWindow) << failure;
    const auto firstStatus = session.closeAndWait (*firstWindow);
    ASSERT_TRUE (firstStatus) << "the program did not end after the close request\n" << session.diagnostics();
    EXPECT_TRUE (exitedCleanly (*firstStatus)) << describeWaitStatus (*firstStatus);
    {
        auto settings = session.openSettings();
        EXPECT_EQ (missingKeys (*settings), "");
        expectDefaultState (settings->getValue ("filterState"));
    }

    // A state, a device (the probe client rather than the default "system") and a position that
    // a first launch would not choose by itself.
    const ParameterValues chosenState { { crvd::ids::cutoff, 2000.0f },
                                        { crvd::ids::outputLevel, -6.0f },
                                        { crvd::ids::bit12, 0.0f },
                                        { crvd::ids::monoSum, 1.0f } };
    const int chosenX = 100, chosenY = 80;
    {
        auto settings = session.openSettings();
        // Parameters not named in the chosen state are encoded at their defaults.
        settings->setValue ("filterState", encodedStateWith (chosenState));
        settings->setValue ("audioSetup", jackSetup (JackProbeClient::kClientName));
        settings->setValue ("windowX", chosenX);
        settings->setValue ("windowY", chosenY);
        ASSERT_TRUE (settings->save());
    }

    // The second launch reads what the test wrote; the third what the second saved on closing.
    for (int launch = 2; launch <= 3; ++launch)
    {
        SCOPED_TRACE ("launch " + std::to_string (launch));
        session.launch();
        const auto window = session.waitForMainWindow (failure);
        ASSERT_TRUE (window) << failure;
        EXPECT_EQ (window->x, chosenX);
        EXPECT_EQ (window->y, chosenY);

        auto& probe = session.probe();
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto index = std::to_string (channel + 1);
            // The test makes no connection itself here. The links between the probe and the
            // program can come about because the program opened the probe as its device, which is
            // what the saved setup asks for.
            EXPECT_TRUE (waitForConnection (probe, JackProbeClient::outputPort (channel),
                                            programPort (("in_" + index).c_str()), std::chrono::seconds (10)))
                << "the program did not open the chosen device\n"
                << session.diagnostics();
            // The inputs are already connected at this point, so the other direction gets a
            // shorter wait.
            EXPECT_TRUE (waitForConnection (probe, JackProbeClient::inputPort (channel),
                                            programPort (("out_" + index).c_str()), std::chrono::seconds (2)));
        }

        const auto status = session.closeAndWait (*window);
        ASSERT_TRUE (status) << "the program did not end after the close request\n" << session.diagnostics();
        EXPECT_TRUE (exitedCleanly (*status)) << describeWaitStatus (*status);

        auto settings = session.openSettings();
        EXPECT_EQ (missingKeys (*settings), "");
        EXPECT_EQ (settings->getIntValue ("windowX"), chosenX);
        EXPECT_EQ (settings->getIntValue ("windowY"), chosenY);
        const auto setup = settings->getXmlValue ("audioSetup");
        // The value is null when the saved text doesn't parse as XML, and the next line
        // dereferences it.
        ASSERT_NE (setup, nullptr);
        EXPECT_EQ (setup->getStringAttribute ("audioOutputDeviceName"), JackProbeClient::kClientName);
        const auto saved = decodeState (settings->getValue ("filterState"));
        ASSERT_TRUE (saved.has_value());
        // Compares the four chosen values. The tolerance allows for the conversion to the 0 to 1
        // range and back.
        for (const auto& [id, value] : chosenState)
            EXPECT_NEAR (saved->at (id), value, 1.0e-3) << id << " in " << describe (*saved);
    }
}

TEST_F (StandaloneEndToEnd, CloseRequestEndsTheProgramWithoutAnyFurtherEvent)
{
    // The request arrives while the program waits for a reply of its own: JUCE's check
    // of the input focus runs on a timer, at most 1.731 s apart, outside the X event callback.
    // Holding the server for longer than that keeps the program waiting when the request comes,
    // so Xlib reads the request into its queue. After that the bare display sends nothing at
    // all: no pointer motion, no focus change.
    const auto displayFailure = session.startDisplay();
    ASSERT_TRUE (displayFailure.empty()) << displayFailure;

    // Whether the request falls into the program's wait is a matter of timing, so the sequence is
    // repeated. One launch that fails to end in time ends the whole test.
    constexpr int launches = 20;
    for (int launch = 1; launch <= launches; ++launch)
    {
        SCOPED_TRACE ("launch " + std::to_string (launch) + " of " + std::to_string (launches));
        session.launch();
        std::string failure;
        const auto window = session.waitForMainWindow (failure);
        ASSERT_TRUE (window) << failure;

        // The order of these four steps makes the case. The hold has to last beyond 1.731 s, so
        // that a focus check falls into it and waits; 2 s does. The request has to be sent before
        // the release, so that it is already there when the awaited reply arrives.
        session.display().holdOtherClients();
        std::this_thread::sleep_for (std::chrono::seconds (2));
        session.display().sendCloseRequest (*window);
        session.display().releaseOtherClients();

        // Kept short on purpose, where other tests allow 15 s. A program that noticed the request
        // at its next focus check could take up to 1.731 s, and a longer limit would let that
        // pass.
        const auto status = session.app().waitForExit (std::chrono::seconds (1));
        ASSERT_TRUE (status) << "the program still runs 1 s after the close request\n" << session.diagnostics();
        EXPECT_TRUE (exitedCleanly (*status)) << describeWaitStatus (*status) << "\n" << session.diagnostics();
    }
}

TEST_F (StandaloneEndToEnd, CtrlQInTheFocusedWindowQuitsAndSavesAsACloseRequestDoes)
{
    // A first start, so everything in the settings file afterwards was saved by the quit.
    const auto window = firstStart();
    ASSERT_TRUE (window);
    std::string failure;

    // Key presses go to the window that has the input focus, so it is set first.
    session.display().focus (*window);
    const auto status = session.pressCtrlQAndWait (failure);
    ASSERT_TRUE (status) << failure;
    EXPECT_TRUE (exitedCleanly (*status)) << describeWaitStatus (*status) << "\n" << session.diagnostics();

    // The same checks as after SIGTERM, so both ways of quitting have to save the same things.
    expectFirstRunSaved (session, *window);
}

TEST_F (StandaloneEndToEnd, CtrlQWhileAnEditorSwitchHasTheKeyboardFocusQuitsWithTheStateOfThatMoment)
{
    const auto displayFailure = session.startDisplay();
    ASSERT_TRUE (displayFailure.empty()) << displayFailure;
    const int chosenX = 100, chosenY = 80;
    {
        // Writes the position and nothing else, so the file has no state in it and the parameters
        // start at their defaults.
        auto settings = session.openSettings();
        settings->setValue ("windowX", chosenX);
        settings->setValue ("windowY", chosenY);
        ASSERT_TRUE (settings->save());
    }

    session.launch();
    std::string failure;
    const auto window = session.waitForMainWindow (failure);
    ASSERT_TRUE (window) << failure;
    // Shows that the prepared file was read. Otherwise the position found after the quit would say
    // nothing about what was kept.
    ASSERT_EQ (window->x, chosenX);

    // Clicking the mono-sum switch turns it on and gives it the keyboard focus, which it keeps.
    clickSwitch (session, *window, crvd::panel::kMonoSumSwitch);

    const auto status = session.pressCtrlQAndWait (failure);
    ASSERT_TRUE (status) << failure;
    EXPECT_TRUE (exitedCleanly (*status)) << describeWaitStatus (*status) << "\n" << session.diagnostics();

    auto settings = session.openSettings();
    EXPECT_EQ (missingKeys (*settings), "");
    EXPECT_EQ (settings->getIntValue ("windowX"), chosenX);
    EXPECT_EQ (settings->getIntValue ("windowY"), chosenY);
    // All defaults with the one switch changed, so a click that hit another control fails on that
    // control's value as well as on the missing change.
    auto expected = defaultParameterValues();
    expected[crvd::ids::monoSum] = 1.0f;
    expectState (settings->getValue ("filterState"), expected, " (did the click miss the switch?)");
}

// The name becomes the last part of the test's name, and with it of the session's.
struct TerminationCase
{
    const char* name;
    int signal;
    friend void PrintTo (const TerminationCase& c, std::ostream* os) { *os << c.name; }
};

using StandaloneTermination = testsupport::ForEachCase<StandaloneEndToEnd, TerminationCase>;

// The system's request (logout, shutdown, kill), Ctrl-C in the terminal and the terminal closing:
// each ends the program as a close request does, saving what the run changed.
TEST_P (StandaloneTermination, SavesWhatTheRunChangedAndQuitsCleanly)
{
    const auto window = firstStart();
    ASSERT_TRUE (window);
    // A signal doesn't travel with the display's events and could overtake the click. Waiting for
    // the lamp makes sure the change is in the program before it is told to quit.
    ASSERT_TRUE (
        toggleSwitchAndWaitForItsLamp (session, *window, crvd::panel::kMonoSumSwitch, crvd::panel::kMonoSumLamp))
        << "the mono-sum switch's lamp did not change on a click\n"
        << session.diagnostics();

    session.app().sendSignal (GetParam().signal);
    const auto status = session.app().waitForExit (std::chrono::seconds (15));
    ASSERT_TRUE (status) << "the program still runs 15 s after the signal\n" << session.diagnostics();
    EXPECT_TRUE (exitedCleanly (*status)) << describeWaitStatus (*status) << "\n" << session.diagnostics();

    // The run began without a settings file, so one that exists now was saved by this run.
    ASSERT_TRUE (session.settingsFile().existsAsFile()) << "nothing saved\n" << session.diagnostics();
    auto settings = session.openSettings();
    EXPECT_EQ (missingKeys (*settings), "");
    EXPECT_EQ (settings->getIntValue ("windowX"), window->x);
    auto expected = defaultParameterValues();
    expected[crvd::ids::monoSum] = 1.0f;
    expectState (settings->getValue ("filterState"), expected);
}

INSTANTIATE_TEST_SUITE_P (Signals, StandaloneTermination,
                          testing::Values (TerminationCase { "Terminate", SIGTERM },
                                           TerminationCase { "Interrupt", SIGINT },
                                           TerminationCase { "HangUp", SIGHUP }),
                          testsupport::CaseName());

// A position to put in the settings before the launch, with a label for the test's name.
struct SavedPosition
{
    const char* label;
    int x, y;
    friend void PrintTo (const SavedPosition& p, std::ostream* os) { *os << p.label; }
};

// Takes its parameter straight from gtest, so the instantiation below has to supply the function
// that names the cases.
class StandaloneWindowPosition : public testing::TestWithParam<SavedPosition>
{
protected:
    StandaloneSession session { currentTestName() };
};

TEST_P (StandaloneWindowPosition, SavedOffScreenIsPulledBackOntoTheScreen)
{
    const auto saved = GetParam();
    const auto displayFailure = session.startDisplay();
    ASSERT_TRUE (displayFailure.empty()) << displayFailure;
    {
        auto settings = session.openSettings();
        settings->setValue ("windowX", saved.x);
        settings->setValue ("windowY", saved.y);
        ASSERT_TRUE (settings->save());
    }

    session.launch();
    std::string failure;
    const auto window = session.waitForMainWindow (failure);
    ASSERT_TRUE (window) << failure;
    // The expected place is the saved one moved as little as needed. On a desktop 1280 wide, a
    // window of 900 may start at 0 to 380: 5000 becomes 380, -3000 becomes 0 and 1000 becomes 380.
    // The inner maximum keeps the upper limit from falling below the lower one when the window is
    // larger than the desktop.
    EXPECT_EQ (window->x, juce::jlimit (0, std::max (0, VirtualDesktop::kWidth - window->width), saved.x));
    EXPECT_EQ (window->y, juce::jlimit (0, std::max (0, VirtualDesktop::kHeight - window->height), saved.y));
    // Not a mere repeat of the two checks above: for a window larger than the desktop those would
    // accept position 0, while the limits on the right and bottom edges fail.
    EXPECT_GE (window->x, 0);
    EXPECT_GE (window->y, 0);
    EXPECT_LE (window->x + window->width, VirtualDesktop::kWidth);
    EXPECT_LE (window->y + window->height, VirtualDesktop::kHeight);

    const auto status = session.closeAndWait (*window);
    ASSERT_TRUE (status) << "the program did not end after the close request\n" << session.diagnostics();
    auto settings = session.openSettings();
    // The corrected position must replace the off-screen one in the file, so the next start
    // doesn't begin from the bad values again.
    EXPECT_EQ (settings->getIntValue ("windowX"), window->x);
    EXPECT_EQ (settings->getIntValue ("windowY"), window->y);
}

INSTANTIATE_TEST_SUITE_P (OffScreen, StandaloneWindowPosition,
                          testing::Values (SavedPosition { "BeyondBottomRight", 5000, 4000 },
                                           SavedPosition { "BeyondTopLeft", -3000, -2000 },
                                           SavedPosition { "PartlyOffTheRightEdge", 1000, 20 }),
                          [] (const testing::TestParamInfo<SavedPosition>& paramInfo)
                          { return std::string (paramInfo.param.label); });

// One way to spoil the settings file. The writer is a plain function pointer, so the lambdas in
// the table can't capture anything and get the session as their argument.
struct CorruptSettings
{
    const char* label;
    void (*write) (StandaloneSession&);
    bool setAside; // the file is unusable as a whole, not only a value in it
    friend void PrintTo (const CorruptSettings& c, std::ostream* os) { *os << c.label; }
};

namespace
{
// Goes through the settings object, so the file around the value stays well formed and just the
// state text is bad.
void writeFilterState (StandaloneSession& session, const juce::String& filterState)
{
    auto settings = session.openSettings();
    settings->setValue ("filterState", filterState);
    settings->save();
}

// Well-formed base64 around arbitrary bytes gets past the text decoder, so the fault lies in the
// decoded block and not in its encoding.
juce::String encodedBytes (const void* data, size_t size) { return juce::MemoryBlock (data, size).toBase64Encoding(); }
} // namespace

class StandaloneCorruptSettings : public testing::TestWithParam<CorruptSettings>
{
protected:
    StandaloneSession session { currentTestName() };
};

TEST_P (StandaloneCorruptSettings, AreIgnoredAndTheProgramStartsWithDefaults)
{
    const auto displayFailure = session.startDisplay();
    ASSERT_TRUE (displayFailure.empty()) << displayFailure;
    // No run has made this folder yet, and the cases that replace the file as a whole write
    // straight into it.
    session.settingsFile().getParentDirectory().createDirectory();
    GetParam().write (session);
    // The file's exact bytes before the launch. The program replaces the file on closing, so the
    // comparison with the kept copy needs them from here.
    juce::MemoryBlock written;
    ASSERT_TRUE (session.settingsFile().loadFileAsData (written));

    // A failed ASSERT inside the helper returns from the helper alone. This wrapper stops the test
    // as well, before it judges a file that no finished run has saved.
    ASSERT_NO_FATAL_FAILURE (startCentredAndCloseCleanly (session));

    auto settings = session.openSettings();
    EXPECT_EQ (missingKeys (*settings), "");
    expectDefaultState (settings->getValue ("filterState"));

    // An unusable file is kept beside the new one, as it was, and the program says so.
    const auto bad = session.settingsFile().getSiblingFile (session.settingsFile().getFileName() + ".bad");
    // A large limit, so that a message logged early in the run is still within the tail.
    const auto log = session.app().logTail (1 << 20);
    // Both outcomes are checked in full: a file set aside must be kept byte for byte and named in
    // the log, and a usable one must leave neither a copy nor a word about the settings file.
    if (GetParam().setAside)
    {
        juce::MemoryBlock kept;
        ASSERT_TRUE (bad.loadFileAsData (kept)) << bad.getFullPathName() << " is missing";
        EXPECT_TRUE (kept == written) << bad.getFullPathName() << " does not hold what the settings file held";
        EXPECT_NE (log.find ("kept as " + bad.getFullPathName().toStdString()), std::string::npos) << log;
    }
    else
    {
        EXPECT_FALSE (bad.exists()) << "a usable file was set aside";
        EXPECT_EQ (log.find ("settings file"), std::string::npos) << log;
    }
}

// The cases go from the outside in and back: text that doesn't decode, counts that don't fit the
// data, bytes that are no state, half a state, a state with another root element, and last a file
// that can't be read as settings at all.
INSTANTIATE_TEST_SUITE_P (
    Ignored, StandaloneCorruptSettings,
    testing::Values (
        CorruptSettings { "FilterStateNotBase64",
                          [] (StandaloneSession& s) { writeFilterState (s, "%%% this is not base64 %%%"); }, true },
        // JUCE 7.0.5's decoder takes these counts for sizes: std::bad_alloc ends the program.
        CorruptSettings { "FilterStateOfNegativeLength", [] (StandaloneSession& s) { writeFilterState (s, "-5.AAAA"); },
                          true },
        CorruptSettings { "FilterStateOfAbsurdLength",
                          [] (StandaloneSession& s) { writeFilterState (s, "4000000000.AAAA"); }, true },
        CorruptSettings { "FilterStateOfForeignBytes",
                          [] (StandaloneSession& s)
                          {
                              // Begins with the four characters that mark JUCE's binary form of
                              // XML, but no length and XML text follow them. A check of the mark
                              // alone would accept it. The size includes the string's closing
                              // zero.
                              const char bytes[] = "VC2!not a state block of this processor at all";
                              writeFilterState (s, encodedBytes (bytes, sizeof (bytes)));
                          },
                          true },
        CorruptSettings { "FilterStateOfTruncatedBlock",
                          [] (StandaloneSession& s)
                          {
                              // Starts from a real state and keeps the first half of its bytes, so
                              // 400 would become 200. The mark at the front survives and the XML
                              // behind it breaks off.
                              juce::MemoryBlock block;
                              block.fromBase64Encoding (encodedStateWith ({ { crvd::ids::cutoff, 3000.0f } }));
                              writeFilterState (s, encodedBytes (block.getData(), block.getSize() / 2));
                          },
                          true },
        // A whole state block, of some other processor: the processor ignores it.
        CorruptSettings { "FilterStateOfAnotherProcessor",
                          [] (StandaloneSession& s)
                          {
                              // Decodes without error and differs in the name of its root element.
                              // That makes the value useless but not the file, so the defaults
                              // apply and nothing is set aside.
                              juce::MemoryBlock block;
                              juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OTHER_PROCESSOR"), block);
                              writeFilterState (s, block.toBase64Encoding());
                          },
                          false },
        CorruptSettings { "FileOfRandomBytes",
                          [] (StandaloneSession& s)
                          {
                              // The fixed seed gives the same bytes on each run, so a failure can
                              // be repeated.
                              juce::Random random (1234);
                              juce::MemoryBlock bytes (4096);
                              random.fillBitsRandomly (bytes.getData(), bytes.getSize());
                              s.settingsFile().replaceWithData (bytes.getData(), bytes.getSize());
                          },
                          true },
        CorruptSettings {
            "FileOfTruncatedXml",
            [] (StandaloneSession& s)
            {
                // Breaks off inside the state's attribute, with the quote and the closing tags
                // missing. The window position of 5 before it is complete, yet it must not be
                // used: the start is expected to be centred, so a file that can't be read in full
                // counts for nothing.
                s.settingsFile().replaceWithText (
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"windowX\" val=\"5\"/>\n"
                    "  <VALUE name=\"filterState\" val=\"427.VMjLgHZ....O+fWarAhckI2bo8la8HR");
            },
            true }),
    [] (const testing::TestParamInfo<CorruptSettings>& paramInfo) { return std::string (paramInfo.param.label); });
} // namespace e2e
