#pragma once

// Corvid in a real DAW: Debian's Ardour 7 run headless on its Dummy backend (lua/corvid-session.lua).
// A session holds a stereo track with a test signal and Corvid on it; each step runs in a process
// of its own, as a user's sessions are made, reopened and exported one after another.

#include "ArdourSandbox.h"

#include "lv2/CorvidBundle.h"
#include "lv2/host/Lv2Instance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace daw
{
// A control of the plug-in as Ardour describes it.
struct Control
{
    double value = 0.0;
    bool toggled = false, logarithmic = false;
    double lower = 0.0, upper = 0.0, normal = 0.0;
    std::string printFormat; // from the unit, "%.1f Hz"; empty for none
};
using Controls = std::map<std::string, Control>; // by name

// The name Ardour gives the control of a parameter (its port's name), and the settings as
// "Name=value" in the numbers Ardour shows (lv2test::hostValueOf).
std::string controlNameOf (const std::string& id);
std::vector<std::string> asControlSettings (const std::vector<lv2test::Setting>& settings);

// The plug-in as Ardour lists it.
struct PluginListing
{
    std::string category, maker;
};

class ArdourSessionTest : public testing::Test
{
protected:
    static constexpr std::size_t kLeadIn = 4800; // the signal's silent lead-in, where Ardour fades in
    static constexpr std::size_t kSignalLength = 96000;
    static constexpr double kSampleRate = 48000.0;

    void SetUp() override { ASSERT_EQ (sandbox.problem(), ""); }

    std::filesystem::path sessionDir() const { return sandbox.path ("session"); }

    // Makes the session with Corvid's `format` build ("none" for no plug-in), its controls set
    // ("Name=value", in the numbers Ardour shows), and returns them as Ardour describes them. A VST3
    // build is scanned first: headless Ardour loads one only once its scanner indexed it.
    Controls createSession (const std::string& format, bool hostBypass, const std::vector<std::string>& controls);
    Controls reopenAndSave();
    // Chooses the plug-in's preset with this label, as a user does from Ardour's preset list.
    Controls choosePreset (const std::string& label);
    // Of these labels, those Ardour's preset list of the plug-in holds.
    std::vector<std::string> listedPresets (const std::vector<std::string>& labels);
    // Copies a session an earlier build saved (with Corvid and no audio on its track Signal) into
    // the sandbox, puts the test signal on the track and saves it as Ardour 7 reopens it.
    Controls adoptSession (const std::filesystem::path& savedSession, const std::string& name);
    // The plug-in's category and maker as the last session step listed them.
    PluginListing pluginListing() const;

    // Ardour's export of the session's master output; empty channels when it failed.
    lv2host::Signal exportSession (const std::string& fileName);
    // The export after the lead-in, compared with what it must be (made twice before it fails:
    // Ardour 7.3 has once exported a bypassed LV2 session off by its lead-in).
    bool exportAfterLeadInEquals (const std::string& fileName, const lv2host::Signal& expected, float tolerance = 0.0f);

    // The audio the track holds, as one stereo file; and corvid-render's output on it.
    std::string trackAudioFile();
    lv2host::Signal trackAudio();
    lv2host::Signal corvidRender (const std::vector<lv2test::Setting>& settings, const std::string& preset = {});

    static lv2host::Signal fromLeadIn (const lv2host::Signal& signal);

    ArdourSandbox sandbox;

private:
    Controls runStep (const std::vector<std::string>& arguments, const std::string& report);
    // Says which session a failing or crashing tool had open, so that Ardour's own crashes are
    // told apart from the plug-in's faults; a crash survived on the second try is noted.
    void check (const ToolRun& run, const std::string& tool);

    std::string sessionName = "corvid-test";
    std::string sessionHolds = "nothing yet";
    std::filesystem::path lastReport;
};
} // namespace daw
