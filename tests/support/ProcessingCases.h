#pragma once

// The settings every host's processing test runs the plug-in with: each host compares its output
// with the engine's own on the same input, so the hosts cover the same ground. No JUCE: the lilv
// host tests read it too.

#include "source/processor/parameters/ParameterIds.h"

#include <ostream>
#include <string_view>
#include <vector>

namespace testsupport
{
struct ParameterSetting
{
    const char* id;
    float value; // in the parameter's own units (Hz, dB, 0/1)
};

struct ProcessingCase
{
    const char* name;
    int numChannels;
    int blockSize;
    std::vector<ParameterSetting> settings;

    // Instances draw their hiss from seeds of their own: with the noise on, two outputs differ by it.
    bool hasNoise() const
    {
        for (const auto& s : settings)
            if (std::string_view (s.id) == crvd::ids::noise)
                return s.value != 0.0f;
        return true; // on by default
    }
};

inline const std::vector<ProcessingCase>& processingCases()
{
    using namespace crvd;
    static const std::vector<ProcessingCase> cases {
        { "DefaultsWithoutNoise", 2, 512, { { ids::noise, 0.0f } } },
        { "OpenResonantLoud",
          2,
          512,
          { { ids::noise, 0.0f },
            { ids::cutoff, 2500.0f },
            { ids::resonance, 0.15f },
            { ids::threshold, -50.0f },
            { ids::outputLevel, 6.0f } } },
        { "MonoSumWithoutColouringInSmallBlocks",
          2,
          100,
          { { ids::noise, 0.0f },
            { ids::monoSum, 1.0f },
            { ids::saturation, 0.0f },
            { ids::bit12, 0.0f },
            { ids::envelopeAmount, 0.5f } } },
        { "MonoTrack", 1, 512, { { ids::noise, 0.0f }, { ids::cutoff, 800.0f } } },
        { "DefaultsWithNoise", 2, 512, {} },
    };
    return cases;
}

inline void PrintTo (const ProcessingCase& c, std::ostream* os) { *os << c.name; }

// The cases for which `wanted` holds, for testing::ValuesIn.
template <typename Predicate>
std::vector<ProcessingCase> processingCasesWhere (Predicate wanted)
{
    std::vector<ProcessingCase> chosen;
    for (const auto& c : processingCases())
        if (wanted (c))
            chosen.push_back (c);
    return chosen;
}
} // namespace testsupport
