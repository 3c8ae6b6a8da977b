/*
 * Gives a controller the callback object it expects from a host: edit notifications are accepted
 * and dropped, while restart flags are kept in order of arrival. One mutex guards the list, so
 * requests and reads may come from different threads.
 */
#pragma once

#include "ComObject.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <mutex>
#include <vector>

namespace vst3host
{
// Takes the controller's edits and records its restart requests.
class ComponentHandler final : public ComObject<Steinberg::Vst::IComponentHandler>
{
public:
    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultTrue; }
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultTrue; }

    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        restartFlags.push_back (flags);
        return Steinberg::kResultTrue;
    }

    // Returns a copy made under the lock. The list is never cleared, so a caller interested in new
    // requests notes the size beforehand.
    std::vector<Steinberg::int32> restarts() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return restartFlags;
    }

private:
    mutable std::mutex mutex;
    std::vector<Steinberg::int32> restartFlags;
};
} // namespace vst3host
