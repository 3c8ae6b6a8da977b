/*
 * Runs a table of typed texts through parseTypedValue, each with the parameter it is meant for,
 * and checks both which texts are refused and what value the others give.
 */
#include "support/ProcessorHarness.h"

#include "source/editor/TypedValue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using testsupport::ProcessorHarness;

// Typed text against the value it sets, in the parameter's own units; nullopt: not a value.
struct Case
{
    const char* id;
    const char* typed;
    std::optional<float> value;
};

// Numbers outside the range are clamped, so 99999 becomes 20000 and 5 becomes 20 for the cutoff.
// Case and outer spaces do not matter, but a unit belonging to another parameter refuses the text.
// Resonance and envelope are typed as percentages: 6.0 means 0.06.
const Case kCases[] = {
    { "cutoff", "1.2 KHz", 1200.0f },    { "cutoff", "1.2 khz", 1200.0f }, { "cutoff", "1.2k", 1200.0f },
    { "cutoff", "750 Hz", 750.0f },      { "cutoff", "750", 750.0f },      { "cutoff", " 750hz ", 750.0f },
    { "cutoff", "99999", 20000.0f },     { "cutoff", "5", 20.0f },         { "cutoff", "abc", std::nullopt },
    { "cutoff", "", std::nullopt },      { "cutoff", "12 dB", std::nullopt }, { "cutoff", "Hz", std::nullopt },
    { "resonance", "6.0", 0.06f },       { "resonance", "20", 0.2f },      { "resonance", "6 Hz", std::nullopt },
    { "envelopeAmount", "OFF", 0.0f },   { "envelopeAmount", "off", 0.0f }, { "envelopeAmount", "37", 0.37f },
    { "envelopeAmount", "of", std::nullopt },
    { "threshold", "-24.0 dB", -24.0f }, { "threshold", "-24db", -24.0f }, { "threshold", "-24", -24.0f },
    { "outputLevel", "-6.0 dB", -6.0f }, { "outputLevel", "+3 dB", 3.0f }, { "outputLevel", ".5", 0.5f },
    { "outputLevel", "-", std::nullopt }, { "outputLevel", "loud", std::nullopt },
};

TEST (TypedValue, ReadsTypedTextWithTheParametersOwnRule)
{
    ProcessorHarness harness;
    for (const auto& c : kCases)
    {
        auto& parameter = harness.parameter (c.id);
        const auto parsed = crvd::parseTypedValue (parameter, c.typed);
        // An assertion, because the code below dereferences the parsed value whenever the table
        // expects one.
        ASSERT_EQ (parsed.has_value(), c.value.has_value()) << c.id << " \"" << c.typed << "\"";
        if (c.value)
        {
            // The parsed value is normalised to 0 to 1, so it is converted back to the parameter's
            // units before comparing.
            EXPECT_NEAR (parameter.convertFrom0to1 (*parsed), *c.value, 1.0e-3f) << c.id << " \"" << c.typed << "\"";
        }
    }
}

} // namespace
