/*
 * Supplies both sides of the state tests' comparison: what a saved state holds, decoded from its
 * XML, and what it should hold for the value a host sent. Both sides use normalised values from 0
 * to 1. A separate helper counts the threads of the running process.
 */
#include "TortureSupport.h"

#include "support/ProcessorHarness.h"

#include <algorithm>
#include <filesystem>

namespace torture
{
int threadCount()
{
    // Linux keeps one entry per thread in this directory; the iterator leaves out "." and "..".
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
        ++count;
    return count;
}

std::map<Steinberg::Vst::ParamID, double> savedValues (const vst3host::PluginInstance& instance)
{
    // The state stores values in each parameter's own range, so a fresh processor supplies the
    // conversion to 0 to 1.
    const testsupport::ProcessorHarness reference; // the parameters' ranges

    const auto state = instance.getState();
    std::map<Steinberg::Vst::ParamID, double> values;
    // Data that yields no XML gives an empty map, and identifiers the processor does not know are
    // skipped.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.data(), static_cast<int> (state.size())))
        for (const auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = param->getStringAttribute ("id").toStdString();
            if (auto* p = reference.processor->parameters.getParameter (id))
                values[vst3host::vst3ParameterId (id)] = p->convertTo0to1 (
                    static_cast<float> (param->getDoubleAttribute ("value")));
        }
    return values;
}

double heldValue (Steinberg::Vst::ParamID id, double value)
{
    // Relies on the order of kParameterIds: the first five are continuous, the rest are switches.
    // A sixth continuous one needs a new offset here. With 0.5 sent, bypass holds 1.0 and cutoff
    // 0.5.
    const bool isSwitch = std::find (kParameterIds.begin() + 5, kParameterIds.end(), id) != kParameterIds.end()
                          || id == vst3host::kHostBypassId;
    return isSwitch ? (value >= 0.5 ? 1.0 : 0.0) : value;
}
} // namespace torture
