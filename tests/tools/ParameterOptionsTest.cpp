/*
 * Runs corvid-render with --set and --list and checks what each spelling of a parameter value
 * does. Refused spellings are judged by exit code, error text and the absence of new files.
 * Accepted ones are judged by sound, where the render must hold the samples an in-process
 * processor makes from the same input, or by state, where the value saved with --state-out must
 * equal that of a processor set directly. Each test that renders writes its own input first, so
 * none depends on another having run.
 */
#include "RenderFixtures.h"

#include "source/processor/CorvidAudioProcessor.h"
#include "support/CaseTable.h"
#include "tools/offline-host/OfflineHost.h"

#include <sstream>

namespace rendertest
{
namespace
{
struct BadSetting
{
    const char* name;
    const char* argument;
    // Each must occur somewhere in the error output; a text may stop early, such as "cutoff takes
    // 20 to 20000 Hz" without the panel's range.
    std::vector<const char*> expectedTexts;
};

void PrintTo (const BadSetting& c, std::ostream* os) { *os << c.name; }

// Text that cannot be read as a number or a readout, nan and inf among it, gets a different
// message from a number outside the range. 1e309 is past the largest double, about 1.8e308, yet
// still counts as a number out of range. Where the panel uses another scale, a number must miss
// both ranges to be refused: envelopeAmount=101 is above 1 and above 100, and resonance=0.5 falls
// in the gap between 0.2 and 1.0.
const BadSetting kBadSettings[] = {
    { "CutoffBelowRange",
      "cutoff=5",
      { "--set cutoff=5: out of range; cutoff takes 20 to 20000 Hz, or 20.0 Hz to 20.0 KHz as the panel shows it" } },
    { "CutoffAboveRange", "cutoff=20000.5", { "out of range; cutoff takes 20 to 20000 Hz" } },
    { "CutoffAboveRangeAsThePanelShowsIt",
      "cutoff=20.1k",
      { "--set cutoff=20.1k: out of range; cutoff takes 20 to 20000 Hz" } },
    { "CutoffInAnotherUnit", "cutoff=1 dB", { "'1 dB' is not a value; cutoff takes 20 to 20000 Hz" } },
    { "CutoffInAnUnknownUnit", "cutoff=1.2 kilo", { "'1.2 kilo' is not a value; cutoff takes 20 to 20000 Hz" } },
    { "ResonanceNotANumber", "resonance=abc", { "'abc' is not a value; resonance takes 0.01 to 0.2, or 1.0 to 20.0" } },
    { "ResonanceNan", "resonance=nan", { "is not a value; resonance takes 0.01 to 0.2" } },
    { "OutputLevelInfinite", "outputLevel=inf", { "is not a value; outputLevel takes -48 to 12 dB" } },
    { "ThresholdAboveRange", "threshold=-5", { "out of range; threshold takes -80 to -10 dB" } },
    { "ThresholdAboveRangeAsThePanelShowsIt",
      "threshold=-5 dB",
      { "out of range; threshold takes -80 to -10 dB, or -80.0 dB to -10.0 dB as the panel shows it" } },
    { "EnvelopeAmountNegative", "envelopeAmount=-0.1", { "out of range; envelopeAmount takes 0 to 1, or OFF to 100" } },
    { "EnvelopeAmountAboveThePanel",
      "envelopeAmount=101",
      { "out of range; envelopeAmount takes 0 to 1, or OFF to 100" } },
    { "EnvelopeAmountHalfAWord", "envelopeAmount=of", { "'of' is not a value; envelopeAmount takes 0 to 1" } },
    // Numbers all the same, beyond what a double holds.
    { "CutoffBeyondEveryNumber", "cutoff=1e309", { "--set cutoff=1e309: out of range; cutoff takes 20 to 20000 Hz" } },
    { "ThresholdBeyondEveryNegativeNumber", "threshold=-1e999", { "out of range; threshold takes -80 to -10 dB" } },
    { "SwitchBeyondEveryNumber", "bypass=+1e400", { "out of range; bypass takes 0 or 1" } },
    { "EmptyValue", "outputLevel=", { "'' is not a value; outputLevel takes -48 to 12 dB" } },
    { "SwitchTwo", "bypass=2", { "out of range; bypass takes 0 or 1" } },
    { "SwitchHalf", "noise=0.5", { "out of range; noise takes 0 or 1" } },
    { "SwitchWord", "bit12=on", { "'on' is not a number; bit12 takes 0 or 1" } },
    { "UnknownId", "wobble=1", { "unknown parameter 'wobble'", "cutoff, resonance, envelopeAmount" } },
    { "IdCaseMatters", "Cutoff=500", { "unknown parameter 'Cutoff'" } },
    { "NoEquals", "cutoff", { "--set expects ID=VALUE, got 'cutoff'" } },
    { "NoId", "=5", { "--set expects ID=VALUE, got '=5'" } },
    // Between the parameter's range and the panel's, and beyond the panel's.
    { "ResonanceBetweenTheUnits",
      "resonance=0.5",
      { "out of range; resonance takes 0.01 to 0.2, or 1.0 to 20.0 as the panel shows it" } },
    { "ResonanceAboveThePanel", "resonance=20.5", { "out of range; resonance takes 0.01 to 0.2, or 1.0 to 20.0" } },
};

class BadSettings : public RenderTest, public testing::WithParamInterface<BadSetting>
{
};

TEST_P (BadSettings, AreUsageErrorsNamingTheParameterAndItsRange)
{
    const auto input = writeFixture ("in.wav", 1, 1000);
    const auto output = file ("out.wav");
    // A valid setting comes first, so each case also shows that one bad --set refuses the whole
    // command.
    const auto run = runRender ({ "--set", "cutoff=800", "--set", GetParam().argument, path (input), path (output) });

    EXPECT_EQ (run.exitCode, 2);
    EXPECT_EQ (run.out, "");
    // Exactly one newline: the message is a single line, with no usage text after it.
    EXPECT_EQ (std::count (run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    for (const auto* text : GetParam().expectedTexts)
        EXPECT_NE (run.err.find (text), std::string::npos) << "missing \"" << text << "\" in: " << run.err;
    EXPECT_FALSE (output.exists());
    EXPECT_TRUE (strayFiles ({ "in.wav" }).empty());
}

INSTANTIATE_TEST_SUITE_P (Cases, BadSettings, testing::ValuesIn (kBadSettings), testsupport::CaseName());

class ParameterSettings : public RenderTest
{
protected:
    // Renders one stereo input with the given --set arguments and requires the samples of a
    // processor in this process given the `effective` settings. The two lists are separate so that
    // a caller can state what a spelling or a repeated ID comes to. Calls within one test reuse
    // the names in.wav and out.wav.
    void expectRenderEqualsProcessor (const std::vector<std::string>& setArgs, const std::vector<Setting>& effective)
    {
        const auto input = writeFixture ("in.wav", 2, 12000);
        const auto output = file ("out.wav");
        auto arguments = setArgs;
        arguments.push_back (path (input));
        arguments.push_back (path (output));
        const auto run = runRender (arguments);
        // Leaves this helper on failure, before out.wav is read, as that file could still hold the
        // render of an earlier call. The calling test itself goes on.
        ASSERT_EQ (run.exitCode, 0) << run.err;
        EXPECT_TRUE (
            sameSamples (readAudioFile (output).channels, processInProcess (readAudioFile (input), effective)));
    }
};

TEST_F (ParameterSettings, AcceptTheEndsOfEachRange)
{
    expectRenderEqualsProcessor ({ "--set", "cutoff=20000", "--set", "resonance=0.2", "--set", "threshold=-80", "--set",
                                   "outputLevel=-48", "--set", "envelopeAmount=0" },
                                 { { "cutoff", 20000.0f },
                                   { "resonance", 0.2f },
                                   { "threshold", -80.0f },
                                   { "outputLevel", -48.0f },
                                   { "envelopeAmount", 0.0f } });
    // The opposite end of each range, with two more ways to write a number: a leading plus sign,
    // and an exponent, where 1e0 is 1.
    expectRenderEqualsProcessor ({ "--set", "cutoff=20", "--set", "resonance=0.01", "--set", "threshold=-10", "--set",
                                   "outputLevel=+12", "--set", "envelopeAmount=1e0" },
                                 { { "cutoff", 20.0f },
                                   { "resonance", 0.01f },
                                   { "threshold", -10.0f },
                                   { "outputLevel", 12.0f },
                                   { "envelopeAmount", 1.0f } });
}

// A number nearer zero than any double is zero, as it is nearer zero than any float the parameter holds.
TEST_F (ParameterSettings, NumbersTooSmallForADoubleAreZero)
{
    // Both are too small even for a subnormal double, the least of which is about 4.9e-324. The
    // negative one must count as 0, not as a number below the switch's range.
    expectRenderEqualsProcessor ({ "--set", "envelopeAmount=1e-400", "--set", "noise=-1e-999" },
                                 { { "envelopeAmount", 0.0f }, { "noise", 0.0f } });
}

// The README and the panel give resonance as 1.0 to 20.0; those numbers mean the same setting.
TEST_F (ParameterSettings, ResonanceTakesThePanelsReadoutToo)
{
    // Each readout is a hundred times the parameter's own value: 3.2 / 100 = 0.032. All four lie
    // above 0.2, the top of the parameter's own range, so they cannot be taken for values in its
    // own units.
    const std::pair<const char*, float> cases[] = {
        { "3.2", 0.032f }, { "1", 0.01f }, { "20", 0.2f }, { "12.5", 0.125f }
    };
    for (const auto& [readout, value] : cases)
    {
        SCOPED_TRACE (readout);
        expectRenderEqualsProcessor ({ "--set", std::string ("resonance=") + readout }, { { "resonance", value } });
    }
}

// What one --set spelling sets, in the parameter's own units.
struct Spelling
{
    const char* name;
    const char* id;
    const char* value;
    // In the parameter's own units even where `value` is a readout: 37 for envelopeAmount is 0.37
    // here.
    float setsTo;
};

void PrintTo (const Spelling& c, std::ostream* os) { *os << c.id << "=" << c.value; }

// The value the render saved in its state for the parameter, read back by a fresh processor, and
// the value that processor holds when set directly: the parameter rounds both the same way.
using Spellings = testsupport::ForEachCase<RenderTest, Spelling>;

TEST_P (Spellings, SetTheValueThePanelsReadoutWould)
{
    const auto& c = GetParam();
    const auto state = file ("out.state");
    // --state-out saves the parameters the render used, so the value itself can be checked;
    // comparing sound could miss a setting that has little effect on this input.
    const auto run = runRender ({ "--quiet", "--set", std::string (c.id) + "=" + c.value, "--state-out", path (state),
                                  path (writeFixture ("in.wav", 1, 1000)), path (file ("out.wav")) });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.err, "");

    juce::MemoryBlock saved;
    ASSERT_TRUE (state.loadFileAsData (saved));
    crvd::CorvidAudioProcessor rendered, expected;
    rendered.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    // Checked because a setting that failed here would leave `expected` at its default, and the
    // comparison below would then be against the wrong number.
    ASSERT_TRUE (crvd::offline::setParameter (expected, c.id, c.setsTo));
    EXPECT_EQ (rendered.parameters.getRawParameterValue (c.id)->load(),
               expected.parameters.getRawParameterValue (c.id)->load());
}

// A number in the parameter's own range is taken as it stands, and one outside it is tried as a
// readout. For envelopeAmount, 1 lies within 0 to 1 and sets 1.0, not 0.01, while 37 does not and
// sets 37 / 100 = 0.37. For resonance, 0.15 is kept, but 1e1 is 10, above 0.2, and sets 0.1.
INSTANTIATE_TEST_SUITE_P (Cases, Spellings,
                          testing::Values (
                              // As the panel's readouts show them and take them typed.
                              Spelling { "CutoffKiloShort", "cutoff", "1.2k", 1200.0f },
                              Spelling { "CutoffKiloSpaced", "cutoff", "1.2 kHz", 1200.0f },
                              Spelling { "CutoffAsShown", "cutoff", "1.2 KHz", 1200.0f },
                              Spelling { "CutoffHertz", "cutoff", "750 Hz", 750.0f },
                              Spelling { "CutoffHertzJoined", "cutoff", "750hz", 750.0f },
                              Spelling { "CutoffTop", "cutoff", "20.0 KHz", 20000.0f },
                              Spelling { "CutoffSpacesAround", "cutoff", " 750 ", 750.0f },
                              Spelling { "OutputLevelDecibels", "outputLevel", "-6 dB", -6.0f },
                              Spelling { "OutputLevelAsShown", "outputLevel", "-6.0 dB", -6.0f },
                              Spelling { "OutputLevelPlusJoined", "outputLevel", "+3db", 3.0f },
                              Spelling { "ThresholdDecibels", "threshold", "-24 dB", -24.0f },
                              Spelling { "AttackOff", "envelopeAmount", "OFF", 0.0f },
                              Spelling { "AttackOffLowerCase", "envelopeAmount", "off", 0.0f },
                              Spelling { "AttackReadout", "envelopeAmount", "37", 0.37f },
                              Spelling { "AttackReadoutTop", "envelopeAmount", "100", 1.0f },
                              Spelling { "ResonanceReadout", "resonance", "15", 0.15f },
                              Spelling { "ResonanceReadoutLow", "resonance", "1.0", 0.01f },
                              Spelling { "ResonanceReadoutTop", "resonance", "20.0", 0.2f },
                              // As before: the parameter's own units, which win where both readings are in range.
                              Spelling { "CutoffOwn", "cutoff", "1200.5", 1200.5f },
                              Spelling { "CutoffOwnExponent", "cutoff", "1e3", 1000.0f },
                              Spelling { "ThresholdOwn", "threshold", "-52.5", -52.5f },
                              Spelling { "ResonanceOwnNotReadout", "resonance", "0.15", 0.15f },
                              Spelling { "ResonanceReadoutExponent", "resonance", "1e1", 0.1f },
                              Spelling { "AttackOwnHalf", "envelopeAmount", "0.5", 0.5f },
                              Spelling { "AttackOwnOneIsThePanelsHundred", "envelopeAmount", "1", 1.0f },
                              Spelling { "SwitchOn", "monoSum", "1", 1.0f }),

                          testsupport::CaseName());

TEST_F (ParameterSettings, LaterValueForTheSameIdWins)
{
    // The two cutoff values stand on either side of another parameter, so the rule is shown for
    // repeats that are not neighbours: 4000 replaces 300.
    expectRenderEqualsProcessor ({ "--set", "cutoff=300", "--set", "bit12=0", "--set", "cutoff=4000" },
                                 { { "bit12", 0.0f }, { "cutoff", 4000.0f } });
}

// The --list table with the plug-in's parameters as users and hosts know them.
TEST (ParameterList, ShowsEveryParameterWithNameRangeDefaultAndUnit)
{
    const auto run = runRender ({ "--list" });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_EQ (run.err, "");

    std::vector<std::vector<std::string>> rows;
    std::istringstream lines (run.out);
    for (std::string line; std::getline (lines, line);)
    {
        // Columns are separated by at least two spaces; names may hold single spaces.
        std::vector<std::string> cells;
        std::size_t start = 0;
        while (start < line.size())
        {
            // With no gap left this is npos; gap - start is then still longer than the rest of the
            // line, and substr stops at the line's end. The last cell is taken this way.
            const auto gap = line.find ("  ", start);
            cells.push_back (line.substr (start, gap - start));
            if (gap == std::string::npos)
                break;
            // Skips padding of any width. If only spaces follow, this gives npos, which is not
            // below the line's size, so the loop ends without adding an empty cell.
            start = line.find_first_not_of (' ', gap);
        }
        rows.push_back (cells);
    }

    // The comparison covers the heading and the order and number of rows, so adding, renaming or
    // moving a parameter needs a change here. Defaults are in the parameter's own units:
    // resonance's 0.032 is 3.2 on the panel.
    const std::vector<std::vector<std::string>> expected {
        { "ID", "NAME", "RANGE", "DEFAULT", "UNIT" },
        { "cutoff", "Cutoff", "20 to 20000", "500", "Hz" },
        { "resonance", "Resonance", "0.01 to 0.2", "0.032", "-" },
        { "envelopeAmount", "Attack", "0 to 1", "1", "-" },
        { "threshold", "Threshold", "-80 to -10", "-35", "dB" },
        { "outputLevel", "Output Level", "-48 to 12", "0", "dB" },
        { "bypass", "Bypass", "0 or 1", "0", "switch" },
        { "bit12", "12bit", "0 or 1", "1", "switch" },
        { "monoSum", "Mono Sum", "0 or 1", "0", "switch" },
        { "saturation", "Saturation", "0 or 1", "1", "switch" },
        { "noise", "Noise", "0 or 1", "1", "switch" },
    };
    EXPECT_EQ (rows, expected) << run.out;
}
} // namespace
} // namespace rendertest
