/*
 * Runs a table of typed strings through crvd::text::readTypedValue, passing the harness's
 * parameter along so that its own unit and scale decide the reading. A row gives either the
 * expected value or a refusal, and the test checks first that the two agree on which it is, then
 * the number.
 */
#include "support/ProcessorHarness.h"

#include "source/processor/parameters/ParameterText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
using testsupport::ProcessorHarness;

// Typed text against the value it reads as, in the parameter's own units and not clamped (the
// panel clamps it, corvid-render refuses it); nullopt: not a value.
struct Case
{
    const char* id;
    const char* typed;
    std::optional<float> value;
};

// A unit may be left out and its case does not matter, but a wrong one refuses the text, as 6 Hz
// does for resonance. An exponent without digits is refused too, while 1e309, too large even for a
// double, reads as infinity.
const Case kCases[] = {
    { "cutoff", "1.2 KHz", 1200.0f },
    { "cutoff", "1.2 khz", 1200.0f },
    { "cutoff", "1.2k", 1200.0f },
    { "cutoff", "750 Hz", 750.0f },
    { "cutoff", "750", 750.0f },
    { "cutoff", " 750hz ", 750.0f },
    { "cutoff", "99999", 99999.0f },
    { "cutoff", "5", 5.0f },
    { "cutoff", "abc", std::nullopt },
    { "cutoff", "", std::nullopt },
    { "cutoff", "12 dB", std::nullopt },
    { "cutoff", "Hz", std::nullopt },
    { "cutoff", "1e3", 1000.0f },
    { "cutoff", "1.5E1 kHz", 15000.0f },
    { "cutoff", "2e", std::nullopt },
    { "cutoff", "1e309", std::numeric_limits<float>::infinity() },
    { "cutoff", "nan", std::nullopt },
    { "resonance", "6.0", 0.06f },
    { "resonance", "20", 0.2f },
    { "resonance", "6 Hz", std::nullopt },
    { "resonance", "0.15", 0.0015f },
    { "envelopeAmount", "OFF", 0.0f },
    { "envelopeAmount", "off", 0.0f },
    { "envelopeAmount", "37", 0.37f },
    { "envelopeAmount", "of", std::nullopt },
    { "threshold", "-24.0 dB", -24.0f },
    { "threshold", "-24db", -24.0f },
    { "threshold", "-24", -24.0f },
    { "outputLevel", "-6.0 dB", -6.0f },
    { "outputLevel", "+3 dB", 3.0f },
    { "outputLevel", ".5", 0.5f },
    { "outputLevel", "-", std::nullopt },
    { "outputLevel", "loud", std::nullopt },
    // A switch has no readout to type into.
    { "bypass", "on", std::nullopt },
    { "bypass", "1", std::nullopt },
};

TEST (TypedValue, ReadsTypedTextWithTheParametersOwnRule)
{
    ProcessorHarness harness;
    for (const auto& c : kCases)
    {
        const auto read = crvd::text::readTypedValue (harness.parameter (c.id), c.typed);
        // Fatal, because the dereference of read below is valid only when both sides hold a value.
        ASSERT_EQ (read.has_value(), c.value.has_value()) << c.id << " \"" << c.typed << "\"";
        if (c.value)
        {
            // Two infinities of the same sign compare equal here, which the 1e309 row relies on.
            EXPECT_FLOAT_EQ (*read, *c.value) << c.id << " \"" << c.typed << "\"";
        }
    }
}
} // namespace
