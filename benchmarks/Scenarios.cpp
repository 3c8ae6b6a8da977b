/*
 * Holds the fixed table of scenarios from which the benchmarks are registered and the summary
 * takes its rows.
 */
#include "Scenarios.h"

namespace bench
{
// Numbers must run from 1 in table order, because registerBenchmarks finds the swept scenario at
// index kSweptScenario - 1. The vector is static since the registered closures keep references to
// its entries. Parameters an entry does not list stay at the processor's defaults.
const std::vector<Scenario>& scenarios()
{
    // -80 dB keeps the envelope idle on the benchmark input: its noise floor is never quiet.
    static const std::vector<Scenario> all {
        { 1, "defaults, envelope idle", Engine::corvid, { { "threshold", -80.0f } } },
        { 2, "defaults, envelope on every onset", Engine::corvid, {} },
        { 3,
          "every switch off, envelope idle",
          Engine::corvid,
          { { "threshold", -80.0f }, { "bit12", 0.0f }, { "saturation", 0.0f }, { "noise", 0.0f } } },
        { 4, "mono sum, envelope idle", Engine::corvid, { { "threshold", -80.0f }, { "monoSum", 1.0f } } },
        { 5, "bypass", Engine::corvid, { { "bypass", 1.0f } } },
        { 6, "juce::dsp::LadderFilter LPF24, fixed cutoff", Engine::ladderFixedCutoff, {} },
        { 7, "juce::dsp::LadderFilter LPF24, cutoff per block", Engine::ladderCutoffPerBlock, {} },
        { 8, "envelope on every onset, cutoff per block", Engine::corvidCutoffPerBlock, {} },
    };
    return all;
}
} // namespace bench
