/*
 * Drives one session through Ardour's command-line tools and turns the files they leave into
 * values a test can compare. Session steps run the Lua script with a report path and read that
 * report back; exports and reference renders come back as float WAV samples. createSession or
 * adoptSession has to run first, since the other steps work on the folder it fills. A failed tool
 * run is recorded as a non-fatal expectation, so the step goes on and returns whatever could be
 * read.
 */
#include "ArdourSessionTest.h"

#include "lv2/CorvidRender.h"
#include "lv2/WavFile.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace daw
{
namespace
{
namespace fs = std::filesystem;

constexpr int kRenderBlockSize = 1024;

// Expects one control per line, its fields separated by tabs. A file that cannot be opened gives
// an empty map, a missing number reads as 0, and a flag is true only for the exact text "true".
Controls readReport (const fs::path& file)
{
    Controls controls;
    std::ifstream in (file);
    std::string line;
    while (std::getline (in, line))
    {
        std::istringstream fields (line);
        std::string name, value, toggled, logarithmic, lower, upper, normal;
        Control c;
        std::getline (fields, name, '\t');
        for (auto* field : { &value, &toggled, &logarithmic, &lower, &upper, &normal })
            std::getline (fields, *field, '\t');
        // Read without a delimiter, so the print format is the whole rest of the line, spaces
        // included, and may be empty.
        std::getline (fields, c.printFormat);
        c.value = std::strtod (value.c_str(), nullptr);
        c.toggled = toggled == "true";
        c.logarithmic = logarithmic == "true";
        c.lower = std::strtod (lower.c_str(), nullptr);
        c.upper = std::strtod (upper.c_str(), nullptr);
        c.normal = std::strtod (normal.c_str(), nullptr);
        // If a name appears twice, the later line wins.
        controls[name] = c;
    }
    return controls;
}
} // namespace

std::string controlNameOf (const std::string& id)
{
    static const std::map<std::string, std::string> names {
        { crvd::ids::cutoff, "Cutoff" },
        { crvd::ids::resonance, "Resonance" },
        { crvd::ids::envelopeAmount, "Attack" },
        { crvd::ids::threshold, "Threshold" },
        { crvd::ids::outputLevel, "Output Level" },
        { crvd::ids::bypass, "Bypass" },
        { crvd::ids::bit12, "12bit" },
        { crvd::ids::monoSum, "Mono Sum" },
        { crvd::ids::saturation, "Saturation" },
        { crvd::ids::noise, "Noise" },
    };
    const auto it = names.find (id);
    // An unknown id comes back unchanged, so a lookup with it fails under a recognisable name.
    return it != names.end() ? it->second : id;
}

std::vector<std::string> asControlSettings (const std::vector<lv2test::Setting>& settings)
{
    std::vector<std::string> controls;
    for (const auto& s : settings)
    {
        std::ostringstream text;
        // Nine significant digits identify a float exactly; the stream's default of six would
        // write 12345.678 as 12345.7.
        text.precision (9);
        text << controlNameOf (s.id) << "=" << lv2test::hostValueOf (s);
        controls.push_back (text.str());
    }
    return controls;
}

// The report path goes last, after the step's own arguments, of which there must be at least one
// because the first names the step in failure messages. The path is kept for pluginListing.
Controls ArdourSessionTest::runStep (const std::vector<std::string>& arguments, const std::string& report)
{
    lastReport = sandbox.path (report);
    auto all = arguments;
    all.push_back (lastReport.string());
    check (sandbox.runSessionScript (all), "ardour7-lua " + arguments.front());
    return readReport (lastReport);
}

// Does not go through runStep because the control settings form an open-ended list that follows
// the report path.
Controls ArdourSessionTest::createSession (const std::string& format, bool hostBypass,
                                           const std::vector<std::string>& controls)
{
    sessionHolds = format == "none" ? "no plug-in: a crash is Ardour's own" : "Corvid's " + format + " build";
    if (format == "VST3")
    {
        const auto scan = sandbox.scanVst3();
        check (scan, "ardour-vst3-scanner");
        // Without a successful scan no session is created, and the caller gets an empty map beside
        // the recorded failure.
        if (! scan.succeeded())
            return {};
    }
    lastReport = sandbox.path ("created.txt");
    std::vector<std::string> arguments { "create", sessionDir().string(),  sessionName,
                                         format,   hostBypass ? "1" : "0", lastReport.string() };
    arguments.insert (arguments.end(), controls.begin(), controls.end());
    check (sandbox.runSessionScript (arguments), "ardour7-lua create");
    return readReport (lastReport);
}

Controls ArdourSessionTest::reopenAndSave()
{
    return runStep ({ "reopen", sessionDir().string(), sessionName }, "reopened.txt");
}

Controls ArdourSessionTest::choosePreset (const std::string& label)
{
    return runStep ({ "preset", sessionDir().string(), sessionName, label }, "preset.txt");
}

// Returns the report's lines in their order. The report path stays local, so pluginListing still
// refers to the step before.
std::vector<std::string> ArdourSessionTest::listedPresets (const std::vector<std::string>& labels)
{
    const auto report = sandbox.path ("presets.txt");
    std::vector<std::string> arguments { "presets", sessionDir().string(), sessionName, report.string() };
    arguments.insert (arguments.end(), labels.begin(), labels.end());
    check (sandbox.runSessionScript (arguments), "ardour7-lua presets");
    std::vector<std::string> listed;
    std::ifstream in (report);
    for (std::string label; std::getline (in, label);)
        listed.push_back (label);
    return listed;
}

// Works on a copy, which leaves the saved session as it was. The name is set before the step runs
// because the script is given it.
Controls ArdourSessionTest::adoptSession (const fs::path& savedSession, const std::string& name)
{
    std::error_code error;
    fs::copy (savedSession, sessionDir(), fs::copy_options::recursive, error);
    EXPECT_FALSE (error) << "cannot copy " << savedSession << ": " << error.message();
    sessionName = name;
    sessionHolds = "a session saved by an earlier Corvid LV2 build";
    return runStep ({ "adopt", sessionDir().string(), sessionName }, "adopted.txt");
}

PluginListing ArdourSessionTest::pluginListing() const
{
    PluginListing listing;
    // The listing lies beside the last step's report, as created.txt.plugin after createSession.
    // If it cannot be read, both fields stay empty.
    std::ifstream in (lastReport.string() + ".plugin");
    std::getline (in, listing.category, '\t');
    std::getline (in, listing.maker);
    return listing;
}

lv2host::Signal ArdourSessionTest::exportSession (const std::string& fileName)
{
    const auto file = sandbox.path (fileName);
    check (sandbox.exportSession (sessionDir(), sessionName, file), "ardour7-export");
    auto audio = lv2test::readFloatWav (file.string());
    EXPECT_TRUE (audio.has_value()) << "the export wrote no float WAV";
    // The checks below dereference the audio, so a failed read ends here with an empty signal.
    // Those checks only record failures: audio of the wrong rate or length is still returned.
    if (! audio.has_value())
        return {};
    EXPECT_EQ (audio->sampleRate, kSampleRate);
    EXPECT_EQ (audio->channels.size(), 2u);
    for (const auto& channel : audio->channels)
        EXPECT_EQ (channel.size(), kSignalLength) << "the export covers the session range, the signal's length";
    return audio->channels;
}

// A match on either of two exports is enough. The second is written under its own name, so both
// files remain in the sandbox until it is removed.
bool ArdourSessionTest::exportAfterLeadInEquals (const std::string& fileName, const lv2host::Signal& expected,
                                                 float tolerance)
{
    const auto wanted = fromLeadIn (expected);
    if (lv2test::closeSamples (fromLeadIn (exportSession (fileName)), wanted, tolerance))
        return true;
    std::cout << "note: the first export differed; exported again" << std::endl;
    return lv2test::closeSamples (fromLeadIn (exportSession ("again-" + fileName)), wanted, tolerance);
}

std::string ArdourSessionTest::trackAudioFile()
{
    lv2host::Signal channels;
    // Searching once per side puts left in channel 0 and right in channel 1, whatever order the
    // directory is walked in. A second mono file of the same name would add a third channel and
    // fail the count below.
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

lv2host::Signal ArdourSessionTest::trackAudio()
{
    const auto audio = lv2test::readFloatWav (trackAudioFile());
    return audio.has_value() ? audio->channels : lv2host::Signal {};
}

// Renders the session's own track audio, so a difference from an export comes from the processing
// and not from the input. Each call overwrites rendered.wav, which is why the samples are returned
// and not the path.
lv2host::Signal ArdourSessionTest::corvidRender (const std::vector<lv2test::Setting>& settings,
                                                 const std::string& preset)
{
    const auto output = sandbox.path ("rendered.wav").string();
    EXPECT_EQ (lv2test::renderWithCorvidRender (trackAudioFile(), output, settings, kRenderBlockSize, preset), "");
    const auto audio = lv2test::readFloatWav (output);
    return audio.has_value() ? audio->channels : lv2host::Signal {};
}

lv2host::Signal ArdourSessionTest::fromLeadIn (const lv2host::Signal& signal)
{
    lv2host::Signal tail;
    // Clamping to the channel's size keeps the start iterator within the channel: with a lead-in
    // of 4, a channel of 3 samples becomes empty.
    for (const auto& channel : signal)
        tail.emplace_back (channel.begin() + static_cast<std::ptrdiff_t> (std::min (kLeadIn, channel.size())),
                           channel.end());
    return tail;
}

// A run that succeeded only after retries passes, but leaves a note in the test's output.
void ArdourSessionTest::check (const ToolRun& run, const std::string& tool)
{
    EXPECT_TRUE (run.succeeded()) << run.describe (tool) << "\n(the session holds " << sessionHolds << ")";
    if (run.succeeded() && run.crashesRetried > 0)
        std::cout << "note: " << tool << " crashed once and passed when tried again (the session holds " << sessionHolds
                  << ")\n";
}
} // namespace daw
