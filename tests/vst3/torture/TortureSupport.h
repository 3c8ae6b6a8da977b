#pragma once

#include "AudioRunner.h"

#include "source/processor/parameters/ParameterIds.h"
#include "vst3/host/InstanceFixture.h"
#include "vst3/host/ParameterChanges.h"
#include "vst3/host/ParameterId.h"
#include "vst3/host/TestModule.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace torture
{
// The processor's ten parameters, in their VST3 identifiers.
inline const std::array<Steinberg::Vst::ParamID, 10> kParameterIds {
    vst3host::vst3ParameterId (crvd::ids::cutoff),         vst3host::vst3ParameterId (crvd::ids::resonance),
    vst3host::vst3ParameterId (crvd::ids::envelopeAmount), vst3host::vst3ParameterId (crvd::ids::threshold),
    vst3host::vst3ParameterId (crvd::ids::outputLevel),    vst3host::vst3ParameterId (crvd::ids::bypass),
    vst3host::vst3ParameterId (crvd::ids::bit12),          vst3host::vst3ParameterId (crvd::ids::monoSum),
    vst3host::vst3ParameterId (crvd::ids::saturation),     vst3host::vst3ParameterId (crvd::ids::noise),
};

// Normalised values by VST3 identifier, as a host sends them.
using Automation = std::vector<std::pair<Steinberg::Vst::ParamID, double>>;

// Every processor parameter and the host bypass at a random value.
inline Automation randomAutomation (std::mt19937& random, bool includeHostBypass = true)
{
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    Automation values;
    for (const auto id : kParameterIds)
        values.emplace_back (id, unit (random));
    if (includeHostBypass)
        values.emplace_back (vst3host::kHostBypassId, unit (random) < 0.5 ? 0.0 : 1.0);
    return values;
}

// The automation as the object a host passes to process(); built before the call, so that its
// allocations are the host's.
inline std::unique_ptr<vst3host::ParameterChanges> changesFor (const Automation& values)
{
    auto changes = std::make_unique<vst3host::ParameterChanges>();
    for (const auto& [id, value] : values)
        changes->add (id, value);
    return changes;
}

// A run a host can rely on: every block accepted, nothing allocated, every output sample sound.
inline testing::AssertionResult isCleanRun (const BlockReport& report)
{
    if (report.result == Steinberg::kResultTrue && report.allocations == 0 && report.badSamples == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "process() returned " << report.result << ", allocated " << report.allocations
                                       << " times more than the wrapper and wrote " << report.badSamples
                                       << " bad samples";
}

using vst3host::newInstance;

// The threads of this process, from /proc.
int threadCount();

// The normalised value of each processor parameter in the instance's saved state, by VST3
// identifier: what a restore of that state gives back.
std::map<Steinberg::Vst::ParamID, double> savedValues (const vst3host::PluginInstance& instance);

// What a parameter holds after a host sent it `value`: switches take 0 or 1.
double heldValue (Steinberg::Vst::ParamID id, double value);
} // namespace torture
