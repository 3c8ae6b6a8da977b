#pragma once

#include "ComponentHandler.h"
#include "ConnectionProxy.h"
#include "HostApplication.h"
#include "MemoryStream.h"
#include "ParameterChanges.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vst3host
{
using Signal = std::vector<std::vector<float>>; // one vector of samples per channel
using ParameterValues = std::vector<std::pair<Steinberg::Vst::ParamID, double>>;

// One plug-in instance as a host holds it: the processor component and its edit controller,
// created through the factory, initialised with the host context, connected, and torn down in
// the reverse order.
class PluginInstance
{
public:
    enum class Connection
    {
        direct,        // each half gets the other's connection point
        throughProxies // only messages pass between the halves
    };

    struct CreateResult
    {
        std::unique_ptr<PluginInstance> instance;
        std::string error;
    };

    static CreateResult create (Steinberg::IPluginFactory& factory, Connection connection = Connection::direct);

    ~PluginInstance();

    Steinberg::Vst::IComponent& component() const { return *componentPtr; }
    Steinberg::Vst::IAudioProcessor& processor() const { return *processorPtr; }
    Steinberg::Vst::IEditController& controller() const { return *controllerPtr; }
    ComponentHandler& componentHandler() const { return *handler; }

    // Sets the speaker arrangement (mono or stereo on both sides), the processing setup, then
    // activates the component and starts processing.
    bool prepare (double sampleRate, int maxBlockSize, int numChannels);

    // One process() call; `input` and `output` are separate host buffers of the same shape.
    Steinberg::tresult processBlock (const Signal& input, Signal& output, const ParameterValues& changes = {});

    // Runs a whole signal through process() in blocks; `changes` arrive with the first block.
    Signal run (const Signal& input, int blockSize, const ParameterValues& changes = {});

    // A process() call without audio, which hosts use to deliver parameter changes.
    Steinberg::tresult flushParameters (const ParameterValues& changes);

    std::vector<std::uint8_t> getState() const;

    // What a host does when it loads a project: the component's setState, then the controller's
    // setComponentState with the same bytes. Returns the component's result.
    Steinberg::tresult setState (const std::vector<std::uint8_t>& bytes,
                                 MemoryStream::Kind kind = MemoryStream::Kind::sized) const;

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

private:
    PluginInstance() = default;

    Steinberg::IPtr<HostApplication> host;
    Steinberg::IPtr<Steinberg::Vst::IComponent> componentPtr;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processorPtr;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPtr;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentPeer, controllerPeer;
    Steinberg::IPtr<ComponentHandler> handler;
    bool componentInitialised = false, controllerInitialised = false, active = false;
};
} // namespace vst3host
