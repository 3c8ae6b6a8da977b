/*
 * Plays the host for one plug-in: it builds the component and controller from the factory, wires
 * them together, runs audio and parameter changes through them and moves state in and out. An
 * instance comes from create, and prepare must succeed before audio is processed. The flags and
 * pointers set along the way record how far setup got, and the destructor undoes just that much.
 * Offline runs are cut into blocks that each go through processBlock.
 */
#include "PluginInstance.h"

#include "AudioBlock.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <cstring>

namespace vst3host
{
using namespace Steinberg;

namespace
{
// The interface arrives with a reference already counted for the caller, so owned takes it over
// without adding another. A null object or a refused query gives an empty pointer.
template <typename Interface>
IPtr<Interface> query (FUnknown* object)
{
    Interface* result = nullptr;
    if (object != nullptr && object->queryInterface (Interface::iid, reinterpret_cast<void**> (&result)) == kResultOk)
        return owned (result);
    return {};
}

template <typename Interface>
IPtr<Interface> createFromFactory (IPluginFactory& factory, const TUID classId)
{
    // The factory's parameter type is a string pointer, but what passes through it is the raw
    // class ID bytes, not text.
    Interface* result = nullptr;
    if (factory.createInstance (reinterpret_cast<FIDString> (classId), Interface::iid,
                                reinterpret_cast<void**> (&result))
            == kResultOk
        && result != nullptr)
        return owned (result);
    return {};
}
} // namespace

PluginInstance::CreateResult PluginInstance::create (IPluginFactory& factory, Connection connection)
{
    // Holding the instance from the start means that each early return below runs the destructor
    // on the half-built object. The constructor is private, which rules out std::make_unique.
    std::unique_ptr<PluginInstance> instance (new PluginInstance());
    instance->host = owned (new HostApplication());
    instance->handler = owned (new ComponentHandler());

    PClassInfo info {};
    bool found = false;
    // The found test stops the loop before another getClassInfo call, so info still describes the
    // first audio effect class afterwards.
    for (int32 i = 0; i < factory.countClasses() && ! found; ++i)
        found = factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0;
    if (! found)
        return { nullptr, "the factory has no \"" kVstAudioEffectClass "\" class" };

    instance->componentPtr = createFromFactory<Vst::IComponent> (factory, info.cid);
    if (instance->componentPtr == nullptr)
        return { nullptr, "the factory did not create the component" };
    if (instance->componentPtr->initialize (instance->host) != kResultOk)
        return { nullptr, "the component refused to initialise" };
    // Set only after initialize succeeds, so that the destructor does not terminate a component
    // that refused.
    instance->componentInitialised = true;

    instance->processorPtr = query<Vst::IAudioProcessor> (instance->componentPtr);
    if (instance->processorPtr == nullptr)
        return { nullptr, "the component has no IAudioProcessor" };

    // The component names its controller's class, which is then created from the same factory as a
    // separate object.
    TUID controllerId {};
    if (instance->componentPtr->getControllerClassId (controllerId) != kResultOk)
        return { nullptr, "the component names no controller class" };
    instance->controllerPtr = createFromFactory<Vst::IEditController> (factory, controllerId);
    if (instance->controllerPtr == nullptr)
        return { nullptr, "the factory did not create the controller" };
    if (instance->controllerPtr->initialize (instance->host) != kResultOk)
        return { nullptr, "the controller refused to initialise" };
    instance->controllerInitialised = true;

    instance->componentConnection = query<Vst::IConnectionPoint> (instance->componentPtr);
    instance->controllerConnection = query<Vst::IConnectionPoint> (instance->controllerPtr);
    if (instance->componentConnection == nullptr || instance->controllerConnection == nullptr)
        return { nullptr, "a half has no IConnectionPoint" };

    // Each peer stands for the opposite half: what the component sends to componentPeer reaches
    // the controller, and the other way round. A proxy keeps only a raw pointer to its
    // destination; the connection pointers held by the instance keep that destination alive.
    if (connection == Connection::direct)
    {
        instance->componentPeer = instance->controllerConnection;
        instance->controllerPeer = instance->componentConnection;
    }
    else
    {
        instance->componentPeer = owned (new ConnectionProxy (*instance->controllerConnection));
        instance->controllerPeer = owned (new ConnectionProxy (*instance->componentConnection));
    }
    // Both directions are connected before the handler and the state are handed over, so a message
    // sent during those steps already has a peer to go to.
    instance->componentConnection->connect (instance->componentPeer);
    instance->controllerConnection->connect (instance->controllerPeer);

    instance->controllerPtr->setComponentHandler (instance->handler);

    // Hosts hand the component's state to the controller once both halves exist.
    MemoryStream state;
    instance->componentPtr->getState (&state);
    // Writing left the position at the end of the data; without the rewind the controller would
    // read zero bytes.
    state.seek (0, IBStream::kIBSeekSet, nullptr);
    instance->controllerPtr->setComponentState (&state);

    return { std::move (instance), {} };
}

PluginInstance::~PluginInstance()
{
    // Processing stops before deactivation, the reverse of the order in prepare.
    if (active)
    {
        processorPtr->setProcessing (false);
        componentPtr->setActive (false);
    }
    // Either pointer can be null when create gave up early. The halves are disconnected while both
    // are still initialised, since terminate comes last.
    if (componentConnection != nullptr && componentPeer != nullptr)
        componentConnection->disconnect (componentPeer);
    if (controllerConnection != nullptr && controllerPeer != nullptr)
        controllerConnection->disconnect (controllerPeer);
    // The handler is taken away before terminate so that the controller does not keep a pointer to
    // an object about to be released.
    if (controllerPtr != nullptr)
        controllerPtr->setComponentHandler (nullptr);
    if (controllerInitialised)
        controllerPtr->terminate();
    if (componentInitialised)
        componentPtr->terminate();
}

bool PluginInstance::prepare (double sampleRate, int maxBlockSize, int numChannels)
{
    // A count of 1 selects mono; any other count selects stereo.
    auto arrangement = numChannels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;
    auto outputArrangement = arrangement;
    // Arrangements, bus activation and processing setup come before setActive, because VST3
    // expects them on an inactive component. The first refusal ends the sequence.
    if (processorPtr->setBusArrangements (&arrangement, 1, &outputArrangement, 1) != kResultTrue)
        return false;
    // Hosts switch on the buses they connect; the component processes only those.
    if (componentPtr->activateBus (Vst::kAudio, Vst::kInput, 0, true) != kResultTrue
        || componentPtr->activateBus (Vst::kAudio, Vst::kOutput, 0, true) != kResultTrue)
        return false;

    Vst::ProcessSetup setup {};
    setup.processMode = Vst::kRealtime;
    setup.symbolicSampleSize = Vst::kSample32;
    setup.maxSamplesPerBlock = maxBlockSize;
    setup.sampleRate = sampleRate;
    if (processorPtr->setupProcessing (setup) != kResultTrue)
        return false;

    if (componentPtr->setActive (true) != kResultOk)
        return false;
    // Recorded before setProcessing is tried, so the destructor deactivates the component even if
    // that last call fails.
    active = true;
    return processorPtr->setProcessing (true) == kResultTrue;
}

tresult PluginInstance::processBlock (const Signal& input, Signal& output, const ParameterValues& changes)
{
    ParameterChanges parameterChanges;
    for (const auto& [id, value] : changes)
        parameterChanges.add (id, value);

    // The first channel sets the block length for all of them, so the others must hold at least as
    // many samples. No channels means a block of 0 samples.
    const auto numChannels = static_cast<int32> (input.size());
    const auto numSamples = input.empty() ? 0 : static_cast<int32> (input[0].size());
    // The output takes its final size before any pointers are collected, because a later
    // reallocation would leave them dangling.
    output.assign (input.size(), std::vector<float> (static_cast<std::size_t> (numSamples), 0.0f));

    std::vector<float*> inputPointers, outputPointers;
    for (std::size_t c = 0; c < input.size(); ++c)
    {
        // The SDK's buffer pointers are not const, even for input; the cast only satisfies that
        // type.
        inputPointers.push_back (const_cast<float*> (input[c].data()));
        outputPointers.push_back (output[c].data());
    }

    AudioBlock block (inputPointers.data(), outputPointers.data(), numChannels, numSamples, &parameterChanges);
    return processorPtr->process (block.data);
}

Signal PluginInstance::run (const Signal& input, int blockSize, const ParameterValues& changes)
{
    const auto length = input.empty() ? std::size_t { 0 } : input[0].size();
    Signal result (input.size(), std::vector<float> (length, 0.0f));
    Signal blockIn (input.size()), blockOut;

    // The last block may be shorter: 1000 samples in blocks of 512 run as 512 and then 488.
    // blockSize must be positive, or start would not advance.
    for (std::size_t start = 0; start < length; start += static_cast<std::size_t> (blockSize))
    {
        const auto n = std::min (static_cast<std::size_t> (blockSize), length - start);
        for (std::size_t c = 0; c < input.size(); ++c)
            blockIn[c].assign (input[c].begin() + static_cast<std::ptrdiff_t> (start),
                               input[c].begin() + static_cast<std::ptrdiff_t> (start + n));

        // Later blocks get an empty list so that the changes are not applied again. With an empty
        // signal the loop does not run and the changes are not delivered; flushParameters serves
        // that case.
        processBlock (blockIn, blockOut, start == 0 ? changes : ParameterValues {});

        for (std::size_t c = 0; c < input.size(); ++c)
            std::copy (blockOut[c].begin(), blockOut[c].end(), result[c].begin() + static_cast<std::ptrdiff_t> (start));
    }
    return result;
}

tresult PluginInstance::flushParameters (const ParameterValues& changes)
{
    ParameterChanges parameterChanges;
    for (const auto& [id, value] : changes)
        parameterChanges.add (id, value);

    // Value initialisation leaves zero samples, zero buses and null buffers, so the parameter
    // changes are the only content of the call.
    Vst::ProcessData data {};
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.inputParameterChanges = &parameterChanges;
    return processorPtr->process (data);
}

std::vector<std::uint8_t> PluginInstance::getState() const
{
    MemoryStream stream;
    componentPtr->getState (&stream);
    return stream.content();
}

tresult PluginInstance::setState (const std::vector<std::uint8_t>& bytes, MemoryStream::Kind kind) const
{
    // Each half gets its own stream, so the controller reads from byte 0 however far the component
    // read. The controller receives the bytes even when the component rejects them.
    MemoryStream forComponent (bytes, kind);
    const auto result = componentPtr->setState (&forComponent);

    MemoryStream forController (bytes, kind);
    controllerPtr->setComponentState (&forController);
    return result;
}
} // namespace vst3host
