/*
 * Checks the plugin's parameters and the fixed facts it reports to a host, with new
 * ProcessorHarness objects in each test so that no state passes between them. The expected layout
 * is compared by index with the processor's own parameter list. The text tables then go through
 * the parameters' conversions, moving between own units and the normalised 0 to 1 that those calls
 * work in. Later tests cover the switches, including a save and restore through a second
 * processor, and then the program, bus and channel layout answers.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::ProcessorHarness;

// One expected parameter, in the units a user sees behind the normalised value. For a switch the
// test leaves the loop body before the range checks, so the 0, 1, 1, 1 in those rows only fill the
// fields.
struct ParameterRow
{
    const char* id;
    const char* name;
    bool isSwitch;
    float start, end, interval, skew, defaultValue;
};

// Row order is part of what is tested, since row i is matched with the processor's parameter i.
// Ids and visible names are separate and may differ, as envelopeAmount and Attack do. The cutoff's
// skew of 0.3 gives low frequencies more of the travel: halfway, 0.5^(1/0.3) is about 0.099, which
// lands near 2000 Hz instead of 10010 Hz.
constexpr ParameterRow kLayout[] = {
    { "cutoff", "Cutoff", false, 20.0f, 20000.0f, 0.1f, 0.3f, 500.0f },
    { "resonance", "Resonance", false, 0.01f, 0.2f, 0.001f, 1.0f, 0.032f },
    { "envelopeAmount", "Attack", false, 0.0f, 1.0f, 0.01f, 1.0f, 1.0f },
    { "threshold", "Threshold", false, -80.0f, -10.0f, 0.1f, 1.0f, -35.0f },
    { "outputLevel", "Output Level", false, -48.0f, 12.0f, 0.1f, 1.0f, 0.0f },
    { "bypass", "Bypass", true, 0, 1, 1, 1, 0.0f },
    { "bit12", "12bit", true, 0, 1, 1, 1, 1.0f },
    { "monoSum", "Mono Sum", true, 0, 1, 1, 1, 0.0f },
    { "saturation", "Saturation", true, 0, 1, 1, 1, 1.0f },
    { "noise", "Noise", true, 0, 1, 1, 1, 1.0f },
};

TEST (Parameters, LayoutMatchesTheTableInOrder)
{
    ProcessorHarness h;
    const auto& params = h.processor->getParameters();
    // Fatal because the loop takes its bound from the processor and indexes kLayout with it: an
    // eleventh parameter would read past the table.
    ASSERT_EQ (params.size(), 10);

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = kLayout[i];
        SCOPED_TRACE (row.id);
        // The list holds pointers to the framework's base class, so the id is reached through a
        // cast, and a null result has to end the test before it is dereferenced.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), row.id);
        EXPECT_EQ (ranged->getName (100), row.name);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());
        EXPECT_EQ (ranged->getLabel(), "");
        // Nothing has been set on this harness yet, so the value read, in the parameter's own
        // units, is the default.
        EXPECT_FLOAT_EQ (h.get (row.id), row.defaultValue);

        if (row.isSwitch)
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr);
            continue;
        }
        auto* floatParam = dynamic_cast<juce::AudioParameterFloat*> (ranged);
        ASSERT_NE (floatParam, nullptr);
        const auto& range = floatParam->range;
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_FLOAT_EQ (range.skew, row.skew);
        EXPECT_FALSE (range.symmetricSkew);
    }
}

struct ToTextCase
{
    const char* id;
    float value;
    const char* text;
};

TEST (Parameters, ValueToText)
{
    // The readout changes to KHz at 1000 and keeps one decimal in both units, so 999.9 stays in Hz
    // and 2345 reads 2.3. Resonance and envelopeAmount show a hundred times their value, 0.032 as
    // 3.2 and 0.37 as 37, and envelopeAmount spells its zero OFF.
    const ToTextCase cases[] = {
        { "cutoff", 1000.0f, "1.0 KHz" },  { "cutoff", 999.9f, "999.9 Hz" },    { "cutoff", 20000.0f, "20.0 KHz" },
        { "cutoff", 500.0f, "500.0 Hz" },  { "cutoff", 20.0f, "20.0 Hz" },      { "cutoff", 2345.0f, "2.3 KHz" },
        { "resonance", 0.032f, "3.2" },    { "resonance", 0.2f, "20.0" },       { "resonance", 0.01f, "1.0" },
        { "envelopeAmount", 0.0f, "OFF" }, { "envelopeAmount", 0.01f, "1" },    { "envelopeAmount", 1.0f, "100" },
        { "envelopeAmount", 0.37f, "37" }, { "threshold", -35.0f, "-35.0 dB" }, { "threshold", -80.0f, "-80.0 dB" },
        { "outputLevel", 0.0f, "0.0 dB" }, { "outputLevel", -6.5f, "-6.5 dB" }, { "outputLevel", 12.0f, "12.0 dB" },
    };

    ProcessorHarness h;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        auto& p = h.parameter (c.id);
        // getText takes a normalised value, so each case is converted first; the trip there and
        // back through the cutoff's skew must not change a shown digit.
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.value), 0), c.text);
    }
}

struct FromTextCase
{
    const char* id;
    const char* text;
    float value; // after the parameter's clamping and snapping
};

TEST (Parameters, TextToValueIsClampedAndSnapped)
{
    // These are the rules of the parameter's own getValueForText. They differ from
    // crvd::text::readTypedValue, tested in TypedValueTest.cpp, which accepts a bare number for
    // the cutoff as hertz. Resonance and envelopeAmount have no unit to strip and are divided by
    // 100: 50 becomes 0.5, which resonance then clamps to 0.2.
    const FromTextCase cases[] = {
        { "cutoff", "1.5 KHz", 1500.0f }, // unit stripped by length
        { "cutoff", "250 Hz", 250.0f },
        { "cutoff", "250", 20.0f },    // last three characters dropped: "" parses as 0
        { "cutoff", "1.5kHz", 20.0f }, // lower-case k is not the kilo unit: 1.5, clamped
        { "cutoff", "30.0 KHz", 20000.0f },
        { "resonance", "3.2", 0.032f },
        { "resonance", "50", 0.2f },
        { "envelopeAmount", "OFF", 0.0f },
        { "envelopeAmount", "off", 0.0f },
        { "envelopeAmount", "Off", 0.0f },
        { "envelopeAmount", "50", 0.5f },
        { "threshold", "-35.0 dB", -35.0f },
        { "threshold", "-35", -10.0f }, // parses as 0, clamped to the top of the range
        { "outputLevel", "-6.0 dB", -6.0f },
        { "outputLevel", "99.0 dB", 12.0f },
    };

    ProcessorHarness h;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " '" + c.text + "'");
        auto& p = h.parameter (c.id);
        // The result comes back normalised and is converted to own units before comparing. The
        // tolerance is relative above 1 and absolute below it: 2 Hz at 20000, 0.0001 at 0.032.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.text)), c.value,
                     1.0e-4f * std::max (1.0f, std::abs (c.value)));
    }
}

TEST (Parameters, SwitchesUseTheFrameworkTexts)
{
    ProcessorHarness h;
    auto& p = h.parameter ("bit12");
    EXPECT_EQ (p.getText (1.0f, 0), "On");
    EXPECT_EQ (p.getText (0.0f, 0), "Off");
    EXPECT_FLOAT_EQ (p.getValueForText ("Off"), 0.0f);
    EXPECT_FLOAT_EQ (p.getValueForText ("On"), 1.0f);
}

// A host may set a switch to any value in between; the switch then reads exactly where it stands,
// so a saved and restored state gives back what the host read.
TEST (Parameters, SwitchesReadExactlyOffOrOnAndRestoreSo)
{
    struct Case
    {
        float set, read;
    };
    // The boundary is 0.5 and belongs to On: 0.4999 reads 0 and 0.5 reads 1. Values such as 0.2
    // and 0.571 would expose a raw value handed back unsnapped.
    const Case cases[] = { { 0.0f, 0.0f },   { 0.2f, 0.0f },    { 0.4999f, 0.0f }, { 0.5f, 1.0f },
                           { 0.571f, 1.0f }, { 0.9999f, 1.0f }, { 1.0f, 1.0f } };
    for (const char* id : { "bypass", "bit12", "monoSum", "saturation", "noise" })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (id) + " set to " + juce::String (c.set));
            // A new pair for each case: the second processor starts at its defaults, so a value
            // that differs from the default can reach it only through the saved state.
            ProcessorHarness original, restored;
            auto& p = original.parameter (id);
            p.setValueNotifyingHost (1.0f - c.read); // from the other side, so that the value moves
            p.setValueNotifyingHost (c.set);
            // getValue is normalised and get uses the parameter's units; a switch runs from 0 to
            // 1, so both must give the same number exactly.
            EXPECT_EQ (p.getValue(), c.read);
            EXPECT_EQ (original.get (id), c.read);
            EXPECT_EQ (p.getCurrentValueAsText(), c.read == 1.0f ? "On" : "Off");

            juce::MemoryBlock state;
            original.processor->getStateInformation (state);
            restored.processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            EXPECT_EQ (restored.parameter (id).getValue(), p.getValue());
        }
}

TEST (Processor, FixedAnswersToTheHost)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    EXPECT_EQ (p.getName(), "Corvid");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getLatencySamples(), 0);
    // The layout has a switch with the id bypass, but it is not offered to the host as its bypass
    // parameter.
    EXPECT_EQ (p.getBypassParameter(), nullptr);
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());

    // Selecting or renaming the single program must change neither its name nor a parameter. The
    // margin of 0.05 is half the cutoff's 0.1 interval, which leaves room for snapping.
    h.set ("cutoff", 1234.0f);
    p.setCurrentProgram (0);
    p.changeProgramName (0, "renamed");
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_NEAR (h.get ("cutoff"), 1234.0f, 0.05f);
}

TEST (Processor, BusesAreNamedStereoInputAndOutput)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    // Fatal, since bus 0 of both directions is dereferenced below.
    ASSERT_EQ (p.getBusCount (true), 1);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (p.getBus (true, 0)->isEnabled());
}

struct LayoutCase
{
    juce::AudioChannelSet in, out;
    bool supported;
};

TEST (Processor, BusLayouts)
{
    using S = juce::AudioChannelSet;
    // Equal layouts on both sides are not enough, as the quadraphonic and 5.1 rows show, and a
    // disabled bus is refused on either side.
    const LayoutCase cases[] = {
        { S::stereo(), S::stereo(), true },
        { S::mono(), S::mono(), true },
        { S::mono(), S::stereo(), false },
        { S::stereo(), S::mono(), false },
        { S::create5point1(), S::create5point1(), false },
        { S::quadraphonic(), S::quadraphonic(), false },
        { S::disabled(), S::stereo(), false },
        { S::stereo(), S::disabled(), false },
    };

    ProcessorHarness h;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.in.getDescription() + " -> " + c.out.getDescription()).toStdString());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // This asks without applying the layout, so one harness serves every row. The framework
        // also refuses a layout whose bus counts differ from the processor's, hence one bus added
        // for each direction.
        EXPECT_EQ (h.processor->checkBusesLayoutSupported (layout), c.supported);
    }
}
} // namespace
