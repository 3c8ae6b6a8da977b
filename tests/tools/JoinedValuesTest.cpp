#include "RenderFixtures.h"

namespace rendertest
{
namespace
{
// Every option that takes a value, with a value it takes: `--option value` and `--option=value`
// must mean the same. "%" in a value is the name of the run, for outputs that each run needs
// its own of.
struct ValueOption
{
    const char* option;
    const char* value;
    bool changesTheRender; // false: the render is the same as with no options at all
};

void PrintTo (const ValueOption& c, std::ostream* os) { *os << c.option << ' ' << c.value; }

const ValueOption kValueOptions[] = {
    { "--set", "cutoff=1000", true },    { "--block-size", "64", false }, { "--state-in", "preset.state", true },
    { "--state-out", "%.state", false }, { "--bit-depth", "16", true },
};

// The same options with values they refuse: both forms must give the same message, which shows
// the joined value was read as the option's value and not as part of its name.
const ValueOption kRefusedValues[] = {
    { "--set", "cutoff", false },          { "--set", "cutoff=5", false }, { "--set", "=5", false },
    { "--block-size", "0", false },        { "--block-size", "", false },  { "--state-in", "", false },
    { "--state-in", "none.state", false }, { "--state-out", "", false },   { "--bit-depth", "20", false },
};

class JoinedValues : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        input = writeFixture ("in.wav", 2, 6000);
        // A state that differs from the defaults, for --state-in to have something to show.
        const auto saved = runRender ({ "--set", "cutoff=2500", "--set", "noise=0", "--state-out",
                                        path (file ("preset.state")), path (input), path (file ("preset.wav")) });
        ASSERT_EQ (saved.exitCode, 0) << saved.err;
    }

    // Runs in the test's folder, so that relative names in the table land there.
    ProcessResult renderWith (std::vector<std::string> options, const std::string& output)
    {
        options.push_back ("in.wav");
        options.push_back (output);
        return runRender (options, { path (folder), false });
    }

    static std::string valueFor (const ValueOption& c, const std::string& run)
    {
        return juce::String (c.value).replace ("%", run).toStdString();
    }

    juce::MemoryBlock contentOf (const std::string& name) const
    {
        juce::MemoryBlock data;
        EXPECT_TRUE (file (name).loadFileAsData (data)) << name;
        return data;
    }

    juce::File input;
};

class AcceptedValues : public JoinedValues, public testing::WithParamInterface<ValueOption>
{
};

TEST_P (AcceptedValues, MeanTheSameJoinedWithEquals)
{
    const auto& c = GetParam();
    const auto separate = renderWith ({ c.option, valueFor (c, "separate") }, "separate.wav");
    ASSERT_EQ (separate.exitCode, 0) << separate.err;
    const auto joined = renderWith ({ std::string (c.option) + "=" + valueFor (c, "joined") }, "joined.wav");
    ASSERT_EQ (joined.exitCode, 0) << joined.err;
    const auto plain = renderWith ({}, "plain.wav");
    ASSERT_EQ (plain.exitCode, 0) << plain.err;

    EXPECT_TRUE (contentOf ("joined.wav") == contentOf ("separate.wav"));
    EXPECT_EQ (contentOf ("joined.wav") == contentOf ("plain.wav"), ! c.changesTheRender);
    if (std::string (c.option) == "--state-out")
    {
        EXPECT_GT (contentOf ("joined.state").getSize(), 0u);
        EXPECT_TRUE (contentOf ("joined.state") == contentOf ("separate.state"));
    }
}

INSTANTIATE_TEST_SUITE_P (Options, AcceptedValues, testing::ValuesIn (kValueOptions),
                          [] (const auto& paramInfo)
                          { return juce::String (paramInfo.param.option).removeCharacters ("-").toStdString(); });

class RefusedValues : public JoinedValues, public testing::WithParamInterface<ValueOption>
{
};

TEST_P (RefusedValues, GiveTheSameErrorJoinedWithEquals)
{
    const auto& c = GetParam();
    const auto separate = renderWith ({ c.option, c.value }, "out.wav");
    const auto joined = renderWith ({ std::string (c.option) + "=" + c.value }, "out.wav");

    EXPECT_NE (separate.exitCode, 0);
    EXPECT_EQ (joined.exitCode, separate.exitCode);
    EXPECT_NE (separate.err.find (c.option), std::string::npos) << separate.err;
    EXPECT_EQ (joined.err, separate.err);
    EXPECT_FALSE (file ("out.wav").exists());
}

INSTANTIATE_TEST_SUITE_P (Options, RefusedValues, testing::ValuesIn (kRefusedValues));

// A joined value counts as the option given, like a separate one.
TEST_F (JoinedValues, CountTowardsAnOptionGivenTwice)
{
    const auto run = renderWith ({ "--bit-depth=16", "--bit-depth", "24" }, "out.wav");
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_NE (run.err.find ("--bit-depth is given more than once"), std::string::npos) << run.err;
}

// The value is everything after the first '=', so a --set value keeps its own.
TEST_F (JoinedValues, SetSplitsAtTheFirstEqualsSignOnly)
{
    const auto run = renderWith ({ "--set=cutoff=1000", "--set=resonance=0.1" }, "out.wav");
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_TRUE (
        sameSamples (readAudioFile (file ("out.wav")).channels,
                     processInProcess (readAudioFile (input), { { "cutoff", 1000.0f }, { "resonance", 0.1f } })));
}

struct FlagWithValue
{
    const char* argument;
    const char* expectedText;
};

void PrintTo (const FlagWithValue& c, std::ostream* os) { *os << c.argument; }

class FlagsWithValues : public JoinedValues, public testing::WithParamInterface<FlagWithValue>
{
};

// Every option that takes no value.
TEST_P (FlagsWithValues, AreUsageErrors)
{
    const auto run = renderWith ({ GetParam().argument }, "out.wav");
    EXPECT_EQ (run.exitCode, 2);
    EXPECT_EQ (run.out, "");
    EXPECT_NE (run.err.find (GetParam().expectedText), std::string::npos) << run.err;
    EXPECT_EQ (std::count (run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE (file ("out.wav").exists());
}

INSTANTIATE_TEST_SUITE_P (Flags, FlagsWithValues,
                          testing::Values (FlagWithValue { "--quiet=1", "--quiet takes no value, got '--quiet=1'" },
                                           FlagWithValue { "--quiet=", "--quiet takes no value, got '--quiet='" },
                                           FlagWithValue { "--list=all", "--list takes no value, got '--list=all'" },
                                           FlagWithValue { "--help=yes", "--help takes no value, got '--help=yes'" },
                                           FlagWithValue { "--version=2",
                                                           "--version takes no value, got '--version=2'" },
                                           // Short options have no joined form.
                                           FlagWithValue { "-q=1", "unknown option '-q=1'" }));
} // namespace
} // namespace rendertest
