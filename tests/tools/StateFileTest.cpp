#include "RenderFixtures.h"

#include "source/processor/CorvidAudioProcessor.h"

namespace rendertest
{
namespace
{
class StateFiles : public RenderTest
{
protected:
    juce::MemoryBlock load (const juce::File& f)
    {
        juce::MemoryBlock data;
        EXPECT_TRUE (f.loadFileAsData (data)) << f.getFullPathName();
        return data;
    }

    const std::vector<Setting> settings { { "cutoff", 1234.5f }, { "resonance", 0.17f }, { "threshold", -52.5f },
                                          { "outputLevel", -3.0f }, { "monoSum", 1.0f }, { "noise", 0.0f } };
};

TEST_F (StateFiles, StateOutHoldsTheSettingsAndStateInRestoresThem)
{
    const auto input = writeFixture ("in.wav");
    const auto state = file ("settings.state");

    auto arguments = setArguments (settings);
    for (const auto& a : { std::string ("--state-out"), path (state), path (input), path (file ("a.wav")) })
        arguments.push_back (a);
    auto run = runRender (arguments);
    ASSERT_EQ (run.exitCode, 0) << run.err;

    // The block is the processor's own: a fresh processor takes the values back from it.
    crvd::CorvidAudioProcessor restored;
    const auto saved = load (state);
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    for (const auto& s : settings)
        EXPECT_FLOAT_EQ (restored.parameters.getRawParameterValue (s.id)->load(), s.value) << s.id;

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

    const auto run = runRender ({ "--set", "cutoff=800", "--state-in", path (state), path (input), path (file ("b.wav")) });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    const auto saved = load (state);
    EXPECT_TRUE (sameSamples (readAudioFile (file ("b.wav")).channels,
                              processInProcess (readAudioFile (input), { { "cutoff", 800.0f } }, 512, &saved)));
}

struct BadState
{
    const char* name;
    std::function<void (const juce::File&)> write; // null: no file at all
    const char* expectedText;
};

void PrintTo (const BadState& c, std::ostream* os) { *os << c.name; }

class BadStates : public StateFiles, public testing::WithParamInterface<BadState>
{
};

// The processor ignores a block it cannot use; the renderer must not turn that into a render
// with default settings that looks like success.
TEST_P (BadStates, AreRefusedBeforeAnythingIsWritten)
{
    const auto input = writeFixture ("in.wav", 1, 1000);
    const auto state = file ("bad.state");
    if (GetParam().write)
        GetParam().write (state);

    const auto run = runRender ({ "--state-in", path (state), "--state-out", path (file ("out.state")), path (input),
                                  path (file ("out.wav")) });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_NE (run.err.find (GetParam().expectedText), std::string::npos) << run.err;
    EXPECT_FALSE (file ("out.wav").exists());
    EXPECT_FALSE (file ("out.state").exists());
}

INSTANTIATE_TEST_SUITE_P (
    Cases, BadStates,
    testing::Values (
        BadState { "Missing", nullptr, "bad.state': no such file" },
        BadState { "Folder", [] (const juce::File& f) { f.createDirectory(); }, "is a folder" },
        BadState { "Empty", [] (const juce::File& f) { f.create(); }, "is not a saved Corvid state" },
        BadState { "Text", [] (const juce::File& f) { f.replaceWithText ("<Corvid/>"); }, "is not a saved Corvid state" },
        BadState { "OtherRoot",
                   [] (const juce::File& f)
                   {
                       juce::MemoryBlock block;
                       juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SomethingElse"), block);
                       f.replaceWithData (block.getData(), block.getSize());
                   },
                   "is not a saved Corvid state" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (StateFiles, UnwritableStateOutFailsBeforeRendering)
{
    const auto input = writeFixture ("in.wav", 1, 1000);
    const auto run = runRender ({ "--state-out", path (file ("missing-folder/out.state")), path (input),
                                  path (file ("out.wav")) });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_NE (run.err.find ("missing-folder' does not exist"), std::string::npos) << run.err;
    EXPECT_FALSE (file ("out.wav").exists());
}
} // namespace
} // namespace rendertest
