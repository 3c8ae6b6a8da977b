// How a host reads the parameter values back: it sends patch:Get (for one property, or for all)
// and shows what the plug-in answers with patch:Set, as when a session loads or a generic UI opens.

#include "CorvidBundle.h"

#include "source/processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using lv2test::parameterUri;
using lv2test::Setting;

constexpr double kSampleRate = 48000.0;
constexpr int kBlockLength = 64;

const lv2host::Signal kSilence (2, std::vector<float> (kBlockLength, 0.0f));

struct Expected
{
    const char* id;
    float value;
};

// A fresh instance's values: the defaults, none of them 0 where the default is not.
constexpr Expected kDefaults[] = {
    { crvd::ids::cutoff, 500.0f },      { crvd::ids::resonance, 0.032f }, { crvd::ids::envelopeAmount, 1.0f },
    { crvd::ids::threshold, -35.0f },   { crvd::ids::outputLevel, 0.0f }, { crvd::ids::bypass, 0.0f },
    { crvd::ids::bit12, 1.0f },         { crvd::ids::monoSum, 0.0f },     { crvd::ids::saturation, 1.0f },
    { crvd::ids::noise, 1.0f },
};

class Lv2PatchGetTest : public lv2test::Lv2BundleTest
{
protected:
    void SetUp() override
    {
        lv2test::Lv2BundleTest::SetUp();
        if (! HasFatalFailure())
            instance = instantiate (kSampleRate, kBlockLength);
        ASSERT_NE (instance, nullptr);
        // The first block reports nothing the host did not ask for; what follows is the answer alone.
        instance->process (kSilence, kBlockLength);
    }

    // The answers to the Gets sent with one block, by property URI; a property answered twice fails.
    std::map<std::string, lv2host::PropertyValue> answersTo (const std::vector<std::string>& gets,
                                                             const std::vector<Setting>& settings = {})
    {
        for (const auto& property : gets)
            instance->askForValues (property);
        instance->process (kSilence, kBlockLength, lv2test::asPatchSets (settings));
        std::map<std::string, lv2host::PropertyValue> answers;
        for (const auto& reported : instance->reported())
            EXPECT_TRUE (answers.emplace (reported.property, reported).second) << reported.property << " answered twice";
        return answers;
    }

    std::unique_ptr<lv2host::Lv2Instance> instance;
};

TEST_F (Lv2PatchGetTest, AGetForAllIsAnsweredWithEveryCurrentValue)
{
    const auto answers = answersTo ({ "" });
    ASSERT_EQ (answers.size(), std::size (kDefaults));
    for (const auto& expected : kDefaults)
    {
        SCOPED_TRACE (expected.id);
        const auto it = answers.find (parameterUri (expected.id));
        ASSERT_NE (it, answers.end());
        EXPECT_FLOAT_EQ (it->second.value, expected.value);
    }

    // Nothing changed and nobody asked: the next block is quiet again.
    instance->process (kSilence, kBlockLength);
    EXPECT_TRUE (instance->reported().empty());
}

TEST_F (Lv2PatchGetTest, AGetForOnePropertyIsAnsweredWithThatValueAlone)
{
    // Set in an earlier block, so the answer is the Get's and not the change's own report.
    instance->process (kSilence, kBlockLength, lv2test::asPatchSets ({ { crvd::ids::cutoff, 1234.5f } }));

    const auto answers = answersTo ({ parameterUri (crvd::ids::cutoff) });
    ASSERT_EQ (answers.size(), 1u);
    EXPECT_FLOAT_EQ (answers.at (parameterUri (crvd::ids::cutoff)).value, 1234.5f);

    const auto threshold = answersTo ({ parameterUri (crvd::ids::threshold) });
    ASSERT_EQ (threshold.size(), 1u);
    EXPECT_FLOAT_EQ (threshold.at (parameterUri (crvd::ids::threshold)).value, -35.0f);
}

TEST_F (Lv2PatchGetTest, AGetForAPropertyTheHostDoesNotKnowGetsNoAnswer)
{
    EXPECT_TRUE (answersTo ({ parameterUri ("noSuchParameter") }).empty());
}

TEST_F (Lv2PatchGetTest, SwitchesSetAsBoolsAreAnsweredAsFloatsOfZeroOrOne)
{
    // Switches set the way hosts set an atom:Bool property, and as a float from an older host.
    instance->process (kSilence, kBlockLength,
                       { { parameterUri (crvd::ids::monoSum), 1.0f, true }, { parameterUri (crvd::ids::noise), 0.0f } });

    // Answers travel as atom:Float, the one number type Ardour 7 takes from a plug-in's patch:Set.
    const auto answers = answersTo ({ "" });
    ASSERT_EQ (answers.size(), std::size (kDefaults));
    for (const auto& answer : answers)
        EXPECT_FALSE (answer.second.isBool) << answer.first;
    EXPECT_EQ (answers.at (parameterUri (crvd::ids::monoSum)).value, 1.0f);
    EXPECT_EQ (answers.at (parameterUri (crvd::ids::noise)).value, 0.0f);
    EXPECT_EQ (answers.at (parameterUri (crvd::ids::bit12)).value, 1.0f);
}
} // namespace
