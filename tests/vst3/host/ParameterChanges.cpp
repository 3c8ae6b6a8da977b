/*
 * Collects parameter changes as one queue per parameter id, created the first time that id is
 * added. The collection holds a reference to each queue until it is destroyed, and callers only
 * borrow the pointers it returns.
 */
#include "ParameterChanges.h"

namespace vst3host
{
using namespace Steinberg;

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kResultFalse;
    sampleOffset = points[static_cast<std::size_t> (index)].first;
    value = points[static_cast<std::size_t> (index)].second;
    return kResultTrue;
}

tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // The count before appending is the new point's index. Points keep the order of the calls;
    // nothing sorts them by sample offset.
    index = getPointCount();
    points.emplace_back (sampleOffset, value);
    return kResultTrue;
}

ParameterChanges::~ParameterChanges()
{
    for (auto* queue : queues)
        queue->release();
}

void ParameterChanges::add (Vst::ParamID id, Vst::ParamValue normalisedValue)
{
    int32 index = 0;
    int32 pointIndex = 0;
    addParameterData (id, index)->addPoint (0, normalisedValue, pointIndex);
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    if (index < 0 || index >= getParameterCount())
        return nullptr;
    return queues[static_cast<std::size_t> (index)];
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    // A repeated id reuses its queue: calling add twice for id 7 leaves one queue with two points,
    // both at offset 0.
    for (std::size_t i = 0; i < queues.size(); ++i)
    {
        if (queues[i]->getParameterId() == id)
        {
            index = static_cast<int32> (i);
            return queues[i];
        }
    }
    index = getParameterCount();
    queues.push_back (new ParamValueQueue (id));
    return queues.back();
}
} // namespace vst3host
