/*
 * Checks how the renderer saves the processor's state with --state-out and takes it back with
 * --state-in, through whole runs of the program on files in the test's folder. Good states are
 * judged by sound: a render from a state file must match, sample for sample, one made with the
 * same settings by other means. Two tables cover the failures: state files that must be refused
 * with a given message and without output, and state targets that cannot be written, where an
 * older output must survive.
 */
#include "RenderFixtures.h"

#include "source/processor/CorvidAudioProcessor.h"
#include "support/CaseTable.h"

#include <sys/stat.h>
#include <unistd.h>

namespace rendertest
{
namespace
{
class StateFiles : public RenderTest
{
protected:
    // A file that cannot be read fails the test but not the caller, which then goes on with an
    // empty block.
    juce::MemoryBlock load (const juce::File& f)
    {
        juce::MemoryBlock data;
        EXPECT_TRUE (f.loadFileAsData (data)) << f.getFullPathName();
        return data;
    }

    // Shared by the tests that save a state; it mixes fractional and negative values with switches
    // given as 0 or 1, so a loss of precision or sign would show.
    const std::vector<Setting> settings { { "cutoff", 1234.5f },    { "resonance", 0.17f }, { "threshold", -52.5f },
                                          { "outputLevel", -3.0f }, { "monoSum", 1.0f },    { "noise", 0.0f } };
};

TEST_F (StateFiles, StateOutHoldsTheSettingsAndStateInRestoresThem)
{
    const auto input = writeFixture ("in.wav");
    const auto state = file ("settings.state");

    // The first run takes its settings from the command line and leaves both a.wav and the state
    // they produced.
    auto arguments = setArguments (settings);
    for (const auto& a : { std::string ("--state-out"), path (state), path (input), path (file ("a.wav")) })
        arguments.push_back (a);
    auto run = runRender (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.err;

    // The block is the processor's own: a fresh processor takes the values back from it.
    crvd::CorvidAudioProcessor restored;
    const auto saved = load (state);
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    // EXPECT_FLOAT_EQ accepts a difference of up to 4 units in the last place, which leaves room
    // for rounding on the way through the saved block.
    for (const auto& s : settings)
        EXPECT_FLOAT_EQ (restored.parameters.getRawParameterValue (s.id)->load(), s.value) << s.id;

    // This run has no --set, so b.wav can match a.wav only if the state file carried the settings.
    // Saving again in the same run shows that restoring and saving gives back the same bytes.
    run = runRender ({ "--state-in", path (state), "--state-out", path (file ("again.state")), path (input),
                       path (file ("b.wav")) });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_TRUE (sameSamples (readAudioFile (file ("b.wav")).channels, readAudioFile (file ("a.wav")).channels));
    EXPECT_EQ (load (file ("again.state")), saved);
}

TEST_F (StateFiles, SetValuesApplyOnTopOfTheRestoredState)
{
    const auto input = writeFixture ("in.wav");
    const auto state = file ("settings.state");
    auto arguments = setArguments (settings);
    for (const auto& a : { std::string ("--state-out"), path (state), path (input), path (file ("a.wav")) })
        arguments.push_back (a);
    ASSERT_EQ (runRender (arguments).exitCode, 0);

    // --set stands before --state-in on purpose: the outcome must not depend on the order of the
    // options. The state brings a cutoff of 1234.5, and 800 has to replace it while the other
    // saved values stay.
    const auto run = runRender (
        { "--set", "cutoff=800", "--state-in", path (state), path (input), path (file ("b.wav")) });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto saved = load (state);
    // processInProcess loads the state first and applies its settings afterwards, so it gives the
    // expected result for this rule.
    EXPECT_TRUE (sameSamples (readAudioFile (file ("b.wav")).channels,
                              processInProcess (readAudioFile (input), { { "cutoff", 800.0f } }, 512, &saved)));
}

struct BadState
{
    const char* name;
    std::function<void (const juce::File&)> write; // null: no file at all
    // Part of the message, not all of it: the test searches for it anywhere in standard error.
    const char* expectedText;
};

void PrintTo (const BadState& c, std::ostream* os) { *os << c.name; }

using BadStates = testsupport::ForEachCase<StateFiles, BadState>;

// The processor ignores a block it cannot use; the renderer must not turn that into a render
// with default settings that looks like success.
TEST_P (BadStates, AreRefusedBeforeAnythingIsWritten)
{
    const auto input = writeFixture ("in.wav", 1, 1000);
    const auto state = file ("bad.state");
    // An empty std::function throws when called, so the case without a file skips this step.
    if (GetParam().write)
        GetParam().write (state);

    // --state-out is given too, so that the test can show that neither the audio nor a new state
    // was written.
    const auto run = runRender ({ "--state-in", path (state), "--state-out", path (file ("out.state")), path (input),
                                  path (file ("out.wav")) });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_NE (run.err.find (GetParam().expectedText), std::string::npos) << run.err;
    EXPECT_FALSE (file ("out.wav").exists());
    EXPECT_FALSE (file ("out.state").exists());
}

// A state block as the framework writes one (magic, text length, text, NUL) around any text;
// `declaredLength` replaces the true length when given.
std::function<void (const juce::File&)> block (std::string text, long long declaredLength = -1)
{
    // The text is captured by value because the returned function runs long after this call, when
    // the test that uses the case starts.
    return [text, declaredLength] (const juce::File& f)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        // The length leaves out the closing NUL. In the CutShort case the text has 49 bytes, so 50
        // follow the header with the NUL, while the header claims 4000; that is where the 50 in
        // the expected message comes from.
        out.writeInt (static_cast<int> (declaredLength >= 0 ? declaredLength : static_cast<long long> (text.size())));
        out.write (text.data(), text.size());
        out.writeByte (0);
        f.replaceWithData (out.getData(), out.getDataSize());
    };
}

std::string nestedElements (int depth)
{
    // A depth of 2 gives "<a><a></a></a>": the tags are balanced, so only the nesting can be the
    // reason for a refusal.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// A file of `size` zero bytes that takes no room on the disk.
void sparseFile (const juce::File& f, long long size)
{
    ASSERT_TRUE (f.create());
    // truncate to a larger size extends the file with a hole that reads as zeros, so even the 3 GB
    // case writes no data.
    ASSERT_EQ (::truncate (f.getFullPathName().toRawUTF8(), size), 0);
}

// The cases run from texts the XML checks refuse, through values a parameter cannot take, to
// things that are no ordinary state file. Infinite puts a valid resonance first, so checking only
// the first parameter would miss it. (1 << 20) + 1 is 1048577, a single byte over the limit, and
// 3000000000 is more than a 32-bit int can hold, so its message also shows that the size is not
// cut down on the way.
INSTANTIATE_TEST_SUITE_P (
    Cases, BadStates,
    testing::Values (
        // Texts that crashed or overran JUCE's XML reader.
        BadState { "EntityExpandingIntoItself",
                   block (R"(<!DOCTYPE Corvid [<!ENTITY a "&.a;">]><Corvid><PARAM id="cutoff" value="&a;"/></Corvid>)"),
                   "bad.state' declares a document type, which a saved state never has" },
        BadState { "DeeplyNested", block ("<Corvid>" + nestedElements (30000) + "</Corvid>"),
                   "bad.state' nests elements more than 32 deep" },
        BadState { "EndsInsideACharacterReference", block (R"(<Corvid><PARAM id="cutoff" value="1&#x1F)"),
                   "bad.state' is not well-formed XML: an attribute value is not closed" },
        BadState { "EndsInsideAUtf8Sequence", block ("<Corvid><PARAM id=\"cutoff\" value=\"800\"/>\xE2\x82"),
                   "bad.state' holds text that is not UTF-8" },
        BadState { "CutShort", block (R"(<Corvid><PARAM id="cutoff" value="800"/></Corvid>)", 4000),
                   "bad.state' is cut short: its header names 4000 bytes of text and 50 follow it" },
        // Well-formed, but the processor would not take it.
        BadState { "NotANumber", block (R"(<Corvid><PARAM id="cutoff" value="nan"/></Corvid>)"),
                   "bad.state' is refused: parameter 'cutoff' has the value 'nan'" },
        BadState {
            "Infinite",
            block (R"(<Corvid><PARAM id="resonance" value="0.1"/><PARAM id="outputLevel" value="-inf"/></Corvid>)"),
            "bad.state' is refused: parameter 'outputLevel' has the value '-inf'" },
        BadState { "Missing", nullptr, "bad.state': no such file" },
        // Read without a bound, these ran the program out of memory or waited for a writer forever.
        BadState { "LinkToAnEndlessDevice",
                   [] (const juce::File& f) { ::symlink ("/dev/zero", f.getFullPathName().toRawUTF8()); },
                   "bad.state' is a device, not a saved state file" },
        BadState { "Fifo", [] (const juce::File& f) { ::mkfifo (f.getFullPathName().toRawUTF8(), 0644); },
                   "bad.state' is a pipe or FIFO, not a saved state file" },
        BadState {
            "JustOverAMebibyte", [] (const juce::File& f) { sparseFile (f, (1 << 20) + 1); },
            "bad.state' is 1048577 bytes; a saved state is a few hundred bytes, and files over 1 MiB are refused" },
        BadState { "ThreeGigabytes", [] (const juce::File& f) { sparseFile (f, 3000000000LL); },
                   "bad.state' is 3000000000 bytes; a saved state is a few hundred bytes" },
        BadState { "Folder", [] (const juce::File& f) { f.createDirectory(); }, "is a folder" },
        BadState { "Empty", [] (const juce::File& f) { f.create(); }, "is not a saved Corvid state" },
        BadState { "Text", [] (const juce::File& f) { f.replaceWithText ("<Corvid/>"); },
                   "is not a saved Corvid state" },
        BadState { "OtherRoot",
                   [] (const juce::File& f)
                   {
                       juce::MemoryBlock block;
                       // JUCE's own function writes this block, so its header is right and the
                       // root element's name is what sets it apart from a usable state.
                       juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomethingElse"), block);
                       f.replaceWithData (block.getData(), block.getSize());
                   },
                   "is not a saved Corvid state" }),
    testsupport::CaseName());

// The guard refuses only what it must: a hand-written block of plain values is used.
TEST_F (StateFiles, HandWrittenBlockIsUsed)
{
    const auto input = writeFixture ("in.wav", 2, 6000);
    const auto state = file ("hand.state");
    // block only returns a function; the second pair of parentheses calls it and writes the file.
    block (R"(<Corvid><PARAM id="cutoff" value="1500"/><PARAM id="noise" value="0"/></Corvid>)") (state);

    const auto run = runRender ({ "--state-in", path (state), path (input), path (file ("out.wav")) });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto saved = load (state);
    // No settings are passed, so whatever differs from the defaults comes from the block alone.
    const auto expected = processInProcess (readAudioFile (input), {}, 512, &saved);
    EXPECT_TRUE (sameSamples (readAudioFile (file ("out.wav")).channels, expected));
    EXPECT_FALSE (sameSamples (expected, processInProcess (readAudioFile (input), {})))
        << "the block changes nothing, so this test cannot tell whether it was used";
}

// A state file named by bytes that are not UTF-8 is found by them.
TEST_F (StateFiles, StateInNamedByBytesThatAreNotUtf8)
{
    const auto input = writeFixture ("in.wav", 2, 6000);
    auto arguments = setArguments (settings);
    // This run uses plain names relative to the working folder; the state gets its unusual name
    // afterwards, so saving does not depend on it.
    for (const auto& a :
         { std::string ("--state-out"), std::string ("saved.state"), std::string ("in.wav"), std::string ("a.wav") })
        arguments.push_back (a);
    ASSERT_EQ (runRender (arguments, { path (folder), false }).exitCode, 0);
    // Byte E9 opens a three-byte UTF-8 sequence and the letter g cannot continue it, so the name
    // is not valid UTF-8. The path stays in a std::string and goes straight to rename, because
    // juce::File works with Unicode text. The hex escape ends before the g, which is not a hex
    // digit.
    const auto name = path (folder) + "/r\xe9glage.state";
    ASSERT_EQ (::rename (path (file ("saved.state")).c_str(), name.c_str()), 0);

    const auto run = runRender ({ "--state-in", "r\xe9glage.state", "in.wav", "b.wav" }, { path (folder), false });
    EXPECT_EQ (run.exitCode, 0) << run.err;
    EXPECT_TRUE (sameSamples (readAudioFile (file ("b.wav")).channels, readAudioFile (file ("a.wav")).channels));
    // Removing the file by its raw bytes means that TearDown does not have to name it through
    // juce::File.
    EXPECT_EQ (::unlink (name.c_str()), 0);
}

struct StateOutFailure
{
    const char* name;
    // Gets the running test because a target may have to be made in that test's folder. The
    // functions stand outside the class, so they can use only the public members of RenderTest.
    std::function<juce::File (RenderTest&)> target;
    const char* reason;
};

void PrintTo (const StateOutFailure& c, std::ostream* os) { *os << c.name; }

using StateOutFailures = testsupport::ForEachCase<StateFiles, StateOutFailure>;

// After a good render, a state file that cannot be written must leave the old OUTPUT in place.
TEST_P (StateOutFailures, ReplaceNothingAndSayWhy)
{
    const auto input = writeFixture ("in.wav", 1, 3000);
    const auto output = file ("out.wav");
    // Plain text is enough for the old output: it only has to be recognisable afterwards, not
    // playable.
    ASSERT_TRUE (output.replaceWithText ("an older render"));
    const auto stateOut = GetParam().target (*this);
    // Taken after the target is made and before the run. For a device this holds its type and
    // number; for a path that does not exist both are 0, and the comparison after the run then
    // shows that nothing was created there.
    const auto before = identityOf (stateOut);

    const auto run = runRender ({ "--state-out", path (stateOut), path (input), path (output) });
    EXPECT_EQ (run.exitCode, 1);
    // Here the whole of standard error has to match, so an additional warning would fail the test
    // as well.
    EXPECT_EQ (run.err,
               "corvid-render: --state-out: cannot write '" + path (stateOut) + "': " + GetParam().reason + "\n");
    EXPECT_EQ (output.loadFileAsString(), "an older render");
    EXPECT_EQ (identityOf (stateOut), before);
    std::vector<std::string> expected { "in.wav", "out.wav" };
    // The target lies in the test's folder only when characterDevice made a node there, which
    // happens for root; /dev/full and the /proc path lie elsewhere and need no entry.
    if (stateOut.getParentDirectory() == folder)
        expected.push_back (stateOut.getFileName().toStdString());
    EXPECT_TRUE (strayFiles (expected).empty());
}

// /dev/full can be opened but fails each write with ENOSPC, whereas the path in /proc cannot even
// be created. The reasons are the system's texts for these two errors.
INSTANTIATE_TEST_SUITE_P (
    Cases, StateOutFailures,
    testing::Values (StateOutFailure { "DiskFull", [] (RenderTest& test) { return test.characterDevice ("full"); },
                                       "No space left on device" },
                     // No one, not even root, creates files at the top of /proc.
                     StateOutFailure { "Unwritable",
                                       [] (RenderTest&) { return juce::File ("/proc/corvid-render-test.state"); },
                                       "No such file or directory" }),
    testsupport::CaseName());

// A missing parent folder can be noticed without writing anything, unlike a full disk, so here not
// even the audio output may appear.
TEST_F (StateFiles, UnwritableStateOutFailsBeforeRendering)
{
    const auto input = writeFixture ("in.wav", 1, 1000);
    const auto run = runRender (
        { "--state-out", path (file ("missing-folder/out.state")), path (input), path (file ("out.wav")) });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_NE (run.err.find ("missing-folder' does not exist"), std::string::npos) << run.err;
    EXPECT_FALSE (file ("out.wav").exists());
}
} // namespace
} // namespace rendertest
