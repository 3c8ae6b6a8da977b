#pragma once

#include "ComObject.h"

#include <pluginterfaces/vst/ivstmessage.h>

namespace vst3host
{
// Stands between the two halves of an instance the way hosts that keep them apart (in separate
// threads or processes) do: only messages pass, the other half's interfaces stay out of reach.
class ConnectionProxy final : public ComObject<Steinberg::Vst::IConnectionPoint>
{
public:
    explicit ConnectionProxy (Steinberg::Vst::IConnectionPoint& destination) : target (&destination) {}

    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint*) override
    {
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint*) override
    {
        target = nullptr;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override
    {
        return target != nullptr ? target->notify (message) : Steinberg::kResultFalse;
    }

private:
    Steinberg::Vst::IConnectionPoint* target;
};
} // namespace vst3host
