// Parameters, units and programs as the host reads them from the loaded module's controller.

#include "source/processor/CorvidAudioProcessor.h"
#include "source/processor/parameters/ParameterIds.h"
#include "vst3/host/InstanceFixture.h"
#include "vst3/host/ParameterId.h"
#include "vst3/host/TestModule.h"
#include "vst3/host/Vst3Strings.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace Steinberg;
using vst3host::vst3ParameterId;

// Compares the loaded controller with a processor built directly in the test, which supplies the
// expected defaults and value mappings. Parameters are addressed by the hash of their string id,
// and plain values are normalised by the reference before they reach the controller. Later tests
// send values along two routes, directly to the controller and through a process call, and then
// carry the saved state into another instance. The table below drives both the listing and these
// value tests.
struct ExpectedParameter
{
    const char* stringId;
    const char* title;
    int32 stepCount; // 0 for continuous parameters, 1 for switches
};

// Row order is the index order the host sees. Look rows up by stringId, as the title can differ
// from it: envelopeAmount is shown as "Attack". A stepCount of 1 also selects the rows for the
// switch test.
constexpr ExpectedParameter kProcessorParameters[] = {
    { crvd::ids::cutoff, "Cutoff", 0 },
    { crvd::ids::resonance, "Resonance", 0 },
    { crvd::ids::envelopeAmount, "Attack", 0 },
    { crvd::ids::threshold, "Threshold", 0 },
    { crvd::ids::outputLevel, "Output Level", 0 },
    { crvd::ids::bypass, "Bypass", 1 },
    { crvd::ids::bit12, "12bit", 1 },
    { crvd::ids::monoSum, "Mono Sum", 1 },
    { crvd::ids::saturation, "Saturation", 1 },
    { crvd::ids::noise, "Noise", 1 },
};

class Vst3ParametersTest : public vst3host::InstanceTest
{
protected:
    Vst::IEditController& controller() const { return instance->controller(); }

    // The normalised value of `plain` for a parameter, as the processor itself maps it.
    double normalised (const char* stringId, float plain) const
    {
        // The id must be one the processor knows, because the returned pointer is used directly.
        return reference.parameters.getParameter (stringId)->convertTo0to1 (plain);
    }

    std::string text (const char* stringId, float plain) const
    {
        // This uses EXPECT because ASSERT cannot return from a function with a result. If the call
        // fails without writing, the zeroed buffer yields an empty string.
        Vst::String128 result {};
        EXPECT_EQ (
            controller().getParamStringByValue (vst3ParameterId (stringId), normalised (stringId, plain), result),
            kResultOk);
        return vst3host::toUtf8 (result);
    }

    // Never connected to the module under test, so it is an independent source for mappings and
    // defaults.
    crvd::CorvidAudioProcessor reference;
};

// Worked through: hashing the six characters with multiplier 31 gives 0xAF96EBED, and clearing the
// top bit gives 0x2F96EBED. VST3 reserves ids from 0x80000000 upwards for the host. Hosts store
// these ids with automation, so a different hash would detach existing projects from their
// parameters.
TEST (Vst3ParameterId, IsTheHashOfTheStringIdentifier) { EXPECT_EQ (vst3ParameterId ("cutoff"), 0x2F96EBEDu); }

TEST_F (Vst3ParametersTest, ListsTheTenProcessorParametersInOrderThenTheHostBypass)
{
    ASSERT_EQ (controller().getParameterCount(), 11);

    for (int32 index = 0; index < 10; ++index)
    {
        const auto& expected = kProcessorParameters[index];
        SCOPED_TRACE (expected.stringId);

        Vst::ParameterInfo info {};
        ASSERT_EQ (controller().getParameterInfo (index, info), kResultOk);
        EXPECT_EQ (info.id, vst3ParameterId (expected.stringId));
        EXPECT_EQ (vst3host::toUtf8 (info.title), expected.title);
        EXPECT_EQ (vst3host::toUtf8 (info.units), "");
        EXPECT_EQ (info.stepCount, expected.stepCount);
        // An exact match, so the processor's own "Bypass" at index 5 must not carry kIsBypass.
        EXPECT_EQ (info.flags, Vst::ParameterInfo::kCanAutomate);
        EXPECT_EQ (info.unitId, Vst::kRootUnitId);
        // Compared as float, the precision in which the processor holds its default, while the
        // host field is a double.
        EXPECT_FLOAT_EQ (static_cast<float> (info.defaultNormalizedValue),
                         reference.parameters.getParameter (expected.stringId)->getDefaultValue());
    }

    // Index 10 is a second parameter titled "Bypass". Its id and the kIsBypass flag tell it apart
    // from the processor's switch at index 5.
    Vst::ParameterInfo hostBypass {};
    ASSERT_EQ (controller().getParameterInfo (10, hostBypass), kResultOk);
    EXPECT_EQ (hostBypass.id, vst3host::kHostBypassId);
    EXPECT_EQ (vst3host::toUtf8 (hostBypass.title), "Bypass");
    EXPECT_EQ (hostBypass.flags, Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass);
    EXPECT_EQ (hostBypass.stepCount, 1);
    EXPECT_EQ (hostBypass.defaultNormalizedValue, 0.0);
    EXPECT_EQ (hostBypass.unitId, Vst::kRootUnitId);
}

TEST_F (Vst3ParametersTest, HalvesConnectedOnlyThroughMessagesStillShareTheParameters)
{
    std::string error;
    // Needs an instance of its own, since the kind of connection is chosen at creation. The count
    // and the first id show that the controller still reached the processor's parameters.
    auto proxied = vst3host::createInstance (error, vst3host::PluginInstance::Connection::throughProxies);
    ASSERT_NE (proxied, nullptr) << error;

    ASSERT_EQ (proxied->controller().getParameterCount(), 11);
    Vst::ParameterInfo first {};
    ASSERT_EQ (proxied->controller().getParameterInfo (0, first), kResultOk);
    EXPECT_EQ (first.id, vst3ParameterId (crvd::ids::cutoff));
}

TEST_F (Vst3ParametersTest, HostTextGoesThroughTheProcessorsConverters)
{
    // These two values straddle the change of unit: 999.9 stays in Hz, 1000.0 becomes "1.0 KHz".
    EXPECT_EQ (text (crvd::ids::cutoff, 1000.0f), "1.0 KHz");
    EXPECT_EQ (text (crvd::ids::cutoff, 999.9f), "999.9 Hz");
    EXPECT_EQ (text (crvd::ids::cutoff, 20000.0f), "20.0 KHz");
    // The text shows the plain value times 100, so 0.032 reads "3.2"; typing "3.2" below must lead
    // back to 0.032.
    EXPECT_EQ (text (crvd::ids::resonance, 0.032f), "3.2");
    EXPECT_EQ (text (crvd::ids::envelopeAmount, 0.0f), "OFF");
    EXPECT_EQ (text (crvd::ids::threshold, -35.0f), "-35.0 dB");

    struct Entry
    {
        const char* stringId;
        const char16_t* typed;
        float expectedPlain;
    };
    // The opposite direction, from typed text to value. Lower-case "off" must be understood
    // although the display writes "OFF".
    const Entry entries[] = {
        { crvd::ids::cutoff, u"1.5 KHz", 1500.0f },
        { crvd::ids::resonance, u"3.2", 0.032f },
        { crvd::ids::envelopeAmount, u"off", 0.0f },
        { crvd::ids::threshold, u"-35.0 dB", -35.0f },
    };
    for (const auto& entry : entries)
    {
        SCOPED_TRACE (entry.stringId);
        // A modifiable copy, because getParamValueByString takes a non-const character pointer.
        std::u16string typed (entry.typed);
        // Outside the normalised range of 0 to 1, so a value that was never written cannot pass,
        // not even where 0 is expected.
        Vst::ParamValue value = -1.0;
        ASSERT_EQ (controller().getParamValueByString (vst3ParameterId (entry.stringId),
                                                       reinterpret_cast<Vst::TChar*> (typed.data()), value),
                   kResultOk);
        // The tolerance absorbs rounding, as the expected value passes through float.
        EXPECT_NEAR (value, normalised (entry.stringId, entry.expectedPlain), 1e-6);
    }
}

TEST_F (Vst3ParametersTest, OneRootUnitCarriesTheFactoryProgramList)
{
    FUnknownPtr<Vst::IUnitInfo> units (&controller());
    ASSERT_NE (units, nullptr);

    ASSERT_EQ (units->getUnitCount(), 1);
    Vst::UnitInfo unit {};
    ASSERT_EQ (units->getUnitInfo (0, unit), kResultTrue);
    EXPECT_EQ (unit.id, Vst::kRootUnitId);
    EXPECT_EQ (unit.parentUnitId, Vst::kNoParentUnitId);
    EXPECT_EQ (vst3host::toUtf8 (unit.name), "Root Unit");

    ASSERT_EQ (units->getProgramListCount(), 1);
    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultTrue);
    // The unit refers to its program list by id, so the two must agree for a host to find the
    // programs.
    EXPECT_EQ (unit.programListId, list.id);
    EXPECT_EQ (vst3host::toUtf8 (list.name), "Factory Presets");
    EXPECT_EQ (list.programCount, 1);

    // A validator's program scan reports a program without a name as an error.
    Vst::String128 programName {};
    EXPECT_EQ (units->getProgramName (list.id, 0, programName), kResultTrue);
    EXPECT_EQ (vst3host::toUtf8 (programName), "Default");
}

// Automation curves and randomising hosts send switches values between off and on. A switch
// reports exactly 0 or 1 (on from one half), whether the host set it on the controller or in a
// process call, so that what the host reads is what a saved state gives back.
TEST_F (Vst3ParametersTest, SwitchesReportExactlyOffOrOnAndRestoreWhatTheHostRead)
{
    struct Case
    {
        double sent, reported;
    };
    // 0.4999 and 0.5 sit on either side of the switching point; 0.3 and 0.571 would show up
    // unchanged if the raw value were kept.
    constexpr Case kCases[] = {
        { 0.0, 0.0 }, { 0.3, 0.0 }, { 0.4999, 0.0 }, { 0.5, 1.0 }, { 0.571, 1.0 }, { 1.0, 1.0 }
    };

    for (const auto& parameter : kProcessorParameters)
    {
        if (parameter.stepCount != 1)
            continue;
        const auto id = vst3ParameterId (parameter.stringId);
        for (const auto& c : kCases)
        {
            SCOPED_TRACE (std::string (parameter.title) + " sent " + std::to_string (c.sent));
            ASSERT_EQ (controller().setParamNormalized (id, c.sent), kResultTrue);
            EXPECT_EQ (controller().getParamNormalized (id), c.reported);

            // The controller already reports the snapped value here, so this checks that the
            // process call does not replace it with the raw one: after 0.571 it must still read 1,
            // not 0.571.
            ASSERT_EQ (instance->flushParameters ({ { id, c.sent } }), kResultTrue);
            EXPECT_EQ (controller().getParamNormalized (id), c.reported);

            // A new instance has seen none of the values sent, so what it reports comes from the
            // state or its defaults. As the cases expect both 0 and 1, defaults alone cannot
            // satisfy them all.
            auto restored = vst3host::newInstance();
            ASSERT_NE (restored, nullptr);
            ASSERT_EQ (restored->setState (instance->getState()), kResultTrue);
            EXPECT_EQ (restored->controller().getParamNormalized (id), c.reported);
        }
    }
}

// A host's automation or a randomising validator may send a value that is not a number. Once such
// a value was kept, saved as value="nan", and the saved project then restored to defaults. Now the
// parameter stays where it was, on both halves, and the saved state restores elsewhere as it is.
TEST_F (Vst3ParametersTest, ANonFiniteValueFromTheHostLeavesTheParameterWhereItWas)
{
    std::vector<double> reported;
    for (const auto& parameter : kProcessorParameters)
    {
        const auto id = vst3ParameterId (parameter.stringId);
        // Both halves get the same finite starting value, so there is a known position to hold.
        ASSERT_EQ (controller().setParamNormalized (id, 0.75), kResultTrue);
        ASSERT_EQ (instance->flushParameters ({ { id, 0.75 } }), kResultTrue);
        // Recorded instead of assumed to be 0.75, because a switch reports 1 for it.
        reported.push_back (controller().getParamNormalized (id));
    }
    // Taken before the first non-finite value is sent, as the yardstick for the whole state.
    const auto saved = instance->getState();

    for (const double sent : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity() })
        for (std::size_t i = 0; i < std::size (kProcessorParameters); ++i)
        {
            const auto id = vst3ParameterId (kProcessorParameters[i].stringId);
            SCOPED_TRACE (std::string (kProcessorParameters[i].title) + " sent " + std::to_string (sent));
            // The result code is left open here and in the process call; only the value afterwards
            // counts. A NaN that was kept would fail the comparison, since NaN equals nothing,
            // itself included.
            controller().setParamNormalized (id, sent);
            EXPECT_EQ (controller().getParamNormalized (id), reported[i]);
            instance->flushParameters ({ { id, sent } });
            EXPECT_EQ (controller().getParamNormalized (id), reported[i]);
        }
    // Reaches beyond the controller's readings: the saved state must be identical after every
    // parameter has received all three values by both routes.
    EXPECT_EQ (instance->getState(), saved);

    auto restored = vst3host::newInstance();
    ASSERT_NE (restored, nullptr);
    ASSERT_EQ (restored->setState (instance->getState()), kResultTrue);
    // Saving again from the restored instance must give the same state, which would not hold if it
    // had fallen back to defaults.
    EXPECT_EQ (restored->getState(), saved);
}
} // namespace
