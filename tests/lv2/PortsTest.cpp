// How a host sets the parameters: each is a control input port, which the plug-in reads every
// block. A port the host moves sets its parameter; one it leaves where it was leaves the parameter
// to the editor or to a restored state. What the plug-in has is read from the state it saves.

#include "CorvidBundle.h"
#include "StateString.h"

#include "source/processor/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using lv2test::kAwayFromDefaults;
using lv2test::kDefaults;
using lv2test::Setting;

constexpr double kSampleRate = 48000.0;
constexpr int kBlockLength = 64;

const lv2host::Signal kSilence (2, std::vector<float> (kBlockLength, 0.0f));

class Lv2PortsTest : public lv2test::Lv2BundleTest
{
protected:
    void SetUp() override
    {
        lv2test::Lv2BundleTest::SetUp();
        if (! HasFatalFailure())
            instance = instantiate (kSampleRate, kBlockLength);
        ASSERT_NE (instance, nullptr);
    }

    std::map<std::string, float> valuesAfterABlock (const std::vector<Setting>& settings = {})
    {
        instance->process (kSilence, kBlockLength, lv2test::asPortValues (settings));
        return lv2test::processorValues (*instance, file ("state-" + std::to_string (++saves) + ".lv2"));
    }

    std::unique_ptr<lv2host::Lv2Instance> instance;
    int saves = 0;
};

TEST_F (Lv2PortsTest, AFreshInstanceHasTheDefaultsItsPortsStartAt)
{
    EXPECT_TRUE (lv2test::haveValues (valuesAfterABlock(), kDefaults));
    for (const auto& expected : kDefaults)
        EXPECT_EQ (instance->controlInput (expected.id), lv2test::hostValueOf (expected)) << expected.id;
}

TEST_F (Lv2PortsTest, APortTheHostMovesSetsItsParameterFromThePanelsNumbers)
{
    EXPECT_TRUE (lv2test::haveValues (valuesAfterABlock (kAwayFromDefaults), kAwayFromDefaults));

    // Back to the defaults the same way, one block later.
    EXPECT_TRUE (lv2test::haveValues (valuesAfterABlock (kDefaults), kDefaults));
}

// A project saved before the parameters were ports restores a state while the host's ports stay
// at the defaults; the restored values must stand until the host moves a port.
TEST_F (Lv2PortsTest, ARestoredStateStandsUntilTheHostMovesAPort)
{
    auto other = instantiate (kSampleRate, kBlockLength);
    ASSERT_NE (other, nullptr);
    other->process (kSilence, kBlockLength, lv2test::asPortValues (kAwayFromDefaults));
    ASSERT_EQ (other->saveState (file ("other.lv2"), "state.ttl"), "");
    const auto saved = lv2test::stateStringIn (file ("other.lv2/state.ttl"));
    ASSERT_FALSE (saved.empty());

    instance->process (kSilence, kBlockLength);
    ASSERT_EQ (instance->restoreStringProperty (std::string (lv2test::kPluginUri) + ":StateString", saved),
               LV2_STATE_SUCCESS);
    EXPECT_TRUE (lv2test::haveValues (valuesAfterABlock(), kAwayFromDefaults));

    auto moved = kAwayFromDefaults;
    moved[0] = { crvd::ids::cutoff, 800.0f };
    EXPECT_TRUE (lv2test::haveValues (valuesAfterABlock ({ moved[0] }), moved)) << "only the port moved changes";
}

// A NaN or an infinity sent by the host's automation leaves the parameter where it was, and the
// state the plug-in saves holds the value it had.
TEST_F (Lv2PortsTest, ANonFiniteValueFromTheHostLeavesTheParameterWhereItWas)
{
    ASSERT_TRUE (lv2test::haveValues (valuesAfterABlock (kAwayFromDefaults), kAwayFromDefaults));
    for (const float sent : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (sent);
        std::vector<lv2host::PortValue> hostile;
        for (const auto& s : kAwayFromDefaults)
            hostile.push_back ({ s.id, sent });
        instance->process (kSilence, kBlockLength, hostile);
        EXPECT_TRUE (lv2test::haveValues (valuesAfterABlock(), kAwayFromDefaults));
    }
}
} // namespace
