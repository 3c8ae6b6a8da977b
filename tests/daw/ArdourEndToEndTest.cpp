// Corvid in a real DAW: Debian's Ardour 7 run headless on its Dummy backend. A session holds a
// stereo track with a test signal and Corvid on it; Ardour's export of the session is compared
// with corvid-render on the track's own audio, then the session is reopened in a new process,
// saved and exported again.

#include "ArdourSandbox.h"

#include "lv2/CorvidRender.h"
#include "lv2/WavFile.h"

#include "source/processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace
{
namespace fs = std::filesystem;
using lv2test::Setting;

// The test signal's silent lead-in: Ardour fades its outputs in as the transport starts, so
// outputs are compared from here on, where the first burst begins.
constexpr std::size_t kLeadIn = 4800;
constexpr std::size_t kSignalLength = 96000;
constexpr double kSampleRate = 48000.0;
constexpr int kRenderBlockSize = 1024;

// A control of the plug-in as Ardour describes it.
struct Control
{
    double value = 0.0;
    bool toggled = false, logarithmic = false;
    double lower = 0.0, upper = 0.0;
};

std::map<std::string, Control> readReport (const fs::path& file)
{
    std::map<std::string, Control> controls;
    std::ifstream in (file);
    std::string line;
    while (std::getline (in, line))
    {
        std::istringstream fields (line);
        std::string name, toggled, logarithmic;
        Control c;
        std::getline (fields, name, '\t');
        fields >> c.value >> toggled >> logarithmic >> c.lower >> c.upper;
        c.toggled = toggled == "true";
        c.logarithmic = logarithmic == "true";
        controls[name] = c;
    }
    return controls;
}

lv2host::Signal fromLeadIn (const lv2host::Signal& signal)
{
    lv2host::Signal tail;
    for (const auto& channel : signal)
        tail.emplace_back (channel.begin() + static_cast<std::ptrdiff_t> (std::min (kLeadIn, channel.size())), channel.end());
    return tail;
}

class ArdourTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ (sandbox.problem(), ""); }

    fs::path sessionDir() const { return sandbox.path ("session"); }
    static constexpr const char* kName = "corvid-test";

    // Makes the session with Corvid's `format` build ("none" for no plug-in) and returns the
    // plug-in's controls as Ardour describes them.
    std::map<std::string, Control> createSession (const std::string& format, bool hostBypass,
                                                  const std::vector<std::string>& controls)
    {
        std::vector<std::string> arguments { "create", sessionDir().string(), kName, format, hostBypass ? "1" : "0",
                                             sandbox.path ("created.txt").string() };
        arguments.insert (arguments.end(), controls.begin(), controls.end());
        sessionHolds = format == "none" ? "no plug-in: a crash is Ardour's own" : "Corvid's " + format + " build";
        const auto run = sandbox.runSessionScript (arguments);
        check (run, "ardour7-lua create");
        return readReport (sandbox.path ("created.txt"));
    }

    std::map<std::string, Control> reopenAndSave()
    {
        const auto run = sandbox.runSessionScript ({ "reopen", sessionDir().string(), kName, sandbox.path ("reopened.txt").string() });
        check (run, "ardour7-lua reopen");
        return readReport (sandbox.path ("reopened.txt"));
    }

    // Ardour's export of the session's master output; empty channels when it failed.
    lv2host::Signal exportSession (const std::string& fileName)
    {
        const auto file = sandbox.path (fileName);
        const auto run = sandbox.exportSession (sessionDir(), kName, file);
        check (run, "ardour7-export");
        auto audio = lv2test::readFloatWav (file.string());
        EXPECT_TRUE (audio.has_value()) << "the export wrote no float WAV";
        if (! audio.has_value())
            return {};
        EXPECT_EQ (audio->sampleRate, kSampleRate);
        EXPECT_EQ (audio->channels.size(), 2u);
        for (const auto& channel : audio->channels)
            EXPECT_EQ (channel.size(), kSignalLength) << "the export covers the session range, the signal's length";
        return audio->channels;
    }

    // The export after the lead-in, compared with what it must be. Ardour 7.3 has once (on a loaded
    // machine) exported a bypassed LV2 session whose audio did not match the track from the
    // lead-in's first sample on; such an export is made once more, and only a second difference
    // fails, as a crashing tool is tried once more.
    bool exportAfterLeadInEquals (const std::string& fileName, const lv2host::Signal& expected)
    {
        const auto wanted = fromLeadIn (expected);
        if (lv2test::closeSamples (fromLeadIn (exportSession (fileName)), wanted))
            return true;
        std::cout << "note: the first export differed; exported again" << std::endl;
        return lv2test::closeSamples (fromLeadIn (exportSession ("again-" + fileName)), wanted);
    }

    // The audio the track holds: the region's two mono files, as one stereo file for corvid-render.
    std::string trackAudioFile()
    {
        lv2host::Signal channels;
        for (const auto* side : { "signal%L.wav", "signal%R.wav" })
        {
            for (const auto& entry : fs::recursive_directory_iterator (sessionDir() / "interchange"))
                if (entry.path().filename() == side)
                    if (auto audio = lv2test::readFloatWav (entry.path().string()); audio && audio->channels.size() == 1)
                        channels.push_back (audio->channels[0]);
        }
        EXPECT_EQ (channels.size(), 2u) << "the session holds no bounced test signal";
        const auto file = sandbox.path ("track.wav").string();
        EXPECT_TRUE (lv2test::writeFloatWav (file, kSampleRate, channels));
        return file;
    }

    lv2host::Signal trackAudio()
    {
        const auto audio = lv2test::readFloatWav (trackAudioFile());
        return audio.has_value() ? audio->channels : lv2host::Signal {};
    }

    lv2host::Signal corvidRender (const std::vector<Setting>& settings)
    {
        const auto output = sandbox.path ("rendered.wav").string();
        EXPECT_EQ (lv2test::renderWithCorvidRender (trackAudioFile(), output, settings, kRenderBlockSize), "");
        const auto audio = lv2test::readFloatWav (output);
        return audio.has_value() ? audio->channels : lv2host::Signal {};
    }

    // Corvid in Ardour sounds like corvid-render with the same settings, and the same again after
    // the session is reopened and saved in another process.
    void expectRenderedAndRestored (const std::vector<Setting>& settings)
    {
        const auto exported = exportSession ("export.wav");
        const auto expected = corvidRender (settings);
        ASSERT_FALSE (expected.empty());
        ASSERT_FALSE (lv2test::closeSamples (fromLeadIn (expected), fromLeadIn (trackAudio()), 0.01f))
            << "the settings leave the signal unchanged, so prove nothing";
        EXPECT_TRUE (lv2test::closeSamples (fromLeadIn (exported), fromLeadIn (expected)));

        reopenAndSave();
        EXPECT_TRUE (lv2test::closeSamples (exportSession ("reopened.wav"), exported))
            << "the reopened session sounds different: the plug-in's state was not restored";
    }

    // Says which session a failing or crashing tool had open, so that Ardour's own crashes are
    // told apart from the plug-in's faults; a crash survived on the second try is noted.
    void check (const daw::ToolRun& run, const std::string& tool)
    {
        EXPECT_TRUE (run.succeeded()) << run.describe (tool) << "\n(the session holds " << sessionHolds << ")";
        if (run.succeeded() && run.crashesRetried > 0)
            std::cout << "note: " << tool << " crashed once and passed when tried again (the session holds "
                      << sessionHolds << ")\n";
    }

    daw::ArdourSandbox sandbox;
    std::string sessionHolds = "nothing yet";
};

using ArdourLv2Test = ArdourTest;

TEST_F (ArdourLv2Test, ExportEqualsCorvidRenderAndAgainAfterReopening)
{
    const std::vector<Setting> settings { { crvd::ids::cutoff, 1200.0f },   { crvd::ids::resonance, 0.1f },
                                          { crvd::ids::threshold, -40.0f }, { crvd::ids::outputLevel, -3.0f },
                                          { crvd::ids::monoSum, 1.0f },     { crvd::ids::noise, 0.0f } };
    std::vector<std::string> controls;
    for (const auto& s : settings)
        controls.push_back (std::string (s.id) + "=" + std::to_string (s.value));
    const auto described = createSession ("LV2", false, controls);
    ASSERT_EQ (described.size(), 10u) << "Ardour does not see Corvid's ten parameters";
    expectRenderedAndRestored (settings);
}

TEST_F (ArdourLv2Test, ShowsTheSwitchesAsTogglesAndTheRestAsRanges)
{
    struct Expected
    {
        const char* id;
        bool toggled;
        double lower, upper;
    };
    const Expected parameters[] = {
        { crvd::ids::cutoff, false, 20.0, 20000.0 },     { crvd::ids::resonance, false, 0.01, 0.2 },
        { crvd::ids::envelopeAmount, false, 0.0, 1.0 }, { crvd::ids::threshold, false, -80.0, -10.0 },
        { crvd::ids::outputLevel, false, -48.0, 12.0 }, { crvd::ids::bypass, true, 0.0, 1.0 },
        { crvd::ids::bit12, true, 0.0, 1.0 },           { crvd::ids::monoSum, true, 0.0, 1.0 },
        { crvd::ids::saturation, true, 0.0, 1.0 },      { crvd::ids::noise, true, 0.0, 1.0 },
    };
    const auto described = createSession ("LV2", false, {});
    ASSERT_EQ (described.size(), std::size (parameters));
    for (const auto& expected : parameters)
    {
        SCOPED_TRACE (expected.id);
        const auto it = described.find (expected.id);
        ASSERT_NE (it, described.end());
        EXPECT_EQ (it->second.toggled, expected.toggled);
        EXPECT_NEAR (it->second.lower, expected.lower, 1e-6);
        EXPECT_NEAR (it->second.upper, expected.upper, 1e-6);
    }
}

using ArdourVst3Test = ArdourTest;

TEST_F (ArdourVst3Test, ExportEqualsCorvidRenderAndAgainAfterReopening)
{
    const auto scan = sandbox.scanVst3();
    ASSERT_TRUE (scan.succeeded()) << scan.describe ("ardour-vst3-scanner");

    // Ardour sets VST3 parameters normalised; half-way is, in the parameters' own units and on
    // their steps, what corvid-render is given.
    const auto described = createSession ("VST3", false,
                                          { "Cutoff=0.5", "Resonance=0.5", "Threshold=0.5", "Output Level=0.5", "Noise=0" });
    ASSERT_EQ (described.count ("Cutoff"), 1u) << "Ardour does not see Corvid's VST3 parameters";
    expectRenderedAndRestored ({ { crvd::ids::cutoff, 2002.3f },
                                 { crvd::ids::resonance, 0.105f },
                                 { crvd::ids::threshold, -45.0f },
                                 { crvd::ids::outputLevel, -18.0f },
                                 { crvd::ids::noise, 0.0f } });
}

// The host's own bypass (the plug-in deactivated in Ardour) passes the track through unchanged,
// with every colouring stage of Corvid's left on, noise included.
class ArdourHostBypassTest : public ArdourTest, public testing::WithParamInterface<const char*>
{
};

TEST_P (ArdourHostBypassTest, ExportIsTheTrackUnchanged)
{
    const std::string format = GetParam();
    if (format == "VST3")
    {
        const auto scan = sandbox.scanVst3();
        ASSERT_TRUE (scan.succeeded()) << scan.describe ("ardour-vst3-scanner");
    }
    createSession (format, true, {});
    EXPECT_TRUE (exportAfterLeadInEquals ("export.wav", trackAudio()));
}

INSTANTIATE_TEST_SUITE_P (Formats, ArdourHostBypassTest, testing::Values ("LV2", "VST3"));

// Without any plug-in the export is the track itself: what the comparisons above stand on.
TEST_F (ArdourTest, WithoutAPlugInTheExportIsTheTrackUnchanged)
{
    createSession ("none", false, {});
    EXPECT_TRUE (exportAfterLeadInEquals ("export.wav", trackAudio()));
}
} // namespace
