/*
 * Runs one plug-in as a small LV2 host: it instantiates it, connects its ports to buffers owned
 * here, feeds it audio in blocks, and saves or restores its state. The plug-in keeps raw pointers
 * to these buffers, so they must not be reallocated while it lives. Control values are the shared
 * state: callers, saved states and the plug-in all meet in controlValues, and a changed value is
 * there for the plug-in at its next run. The order is create, then any mix of processing and state
 * calls, then destruction.
 */
#include "Lv2Instance.h"

#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>

namespace lv2host
{
namespace
{
// Room for far more events than the plug-in sends in one block.
constexpr std::size_t kMinimumAtomBufferBytes = 16384;

bool portIs (const LilvPlugin& plugin, const LilvPort* port, const Lv2Host& host, const char* classUri)
{
    const auto node = host.uri (classUri);
    return lilv_port_is_a (&plugin, port, node.get());
}
} // namespace

// Gives either a running instance or an error text. On each early return self destroys the
// half-built object, and because active is still unset, its destructor frees the plug-in without
// deactivating it.
Lv2Instance::Created Lv2Instance::create (Lv2Host& host, const LilvPlugin& plugin, double sampleRate,
                                          int maxBlockLength)
{
    Created created;
    std::unique_ptr<Lv2Instance> self (new Lv2Instance (host, plugin, sampleRate, maxBlockLength));

    self->instance = lilv_plugin_instantiate (&plugin, sampleRate, self->features.data());
    if (self->instance == nullptr)
    {
        created.error = "lilv_plugin_instantiate failed: the plug-in refused the host's features or options";
        return created;
    }

    created.error = self->connectPorts();
    if (! created.error.empty())
        return created;

    // Activation waits until each port is connected, and active is set only afterwards so that the
    // destructor pairs it with one deactivation.
    lilv_instance_activate (self->instance);
    self->active = true;
    created.instance = std::move (self);
    return created;
}

// Builds what instantiation needs, in order of dependence: the URIDs, then the buffer sizes, the
// option values, the options that point to them, and the features that point to the options. The
// pointers lead to members of this object, so it must stay at its address; create therefore makes
// it on the heap.
Lv2Instance::Lv2Instance (Lv2Host& h, const LilvPlugin& p, double rate, int maxBlock)
    : host (h),
      plugin (p),
      maxBlockLength (maxBlock)
{
    auto& map = host.urids();
    // The values fill the struct by position, so their order must match its declaration.
    urid = { map.map (LV2_ATOM__Float),
             map.map (LV2_ATOM__Int),
             map.map (LV2_ATOM__Chunk),
             map.map (LV2_ATOM__Sequence),
             map.map (LV2_BUF_SIZE__maxBlockLength),
             map.map (LV2_BUF_SIZE__minBlockLength),
             map.map (LV2_BUF_SIZE__nominalBlockLength),
             map.map (LV2_BUF_SIZE__sequenceSize),
             map.map (LV2_PARAMETERS__sampleRate) };

    // Atom buffers as large as the plug-in asks for, and never tiny.
    std::size_t atomBytes = kMinimumAtomBufferBytes;
    const auto minimumSize = host.uri (LV2_RESIZE_PORT__minimumSize);
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (&plugin); ++i)
    {
        // A port may state a minimum size; the largest one found sets the size of both atom
        // buffers.
        LilvNodes* sizes = lilv_port_get_value (&plugin, lilv_plugin_get_port_by_index (&plugin, i), minimumSize.get());
        LILV_FOREACH (nodes, it, sizes)
        atomBytes = std::max (atomBytes, static_cast<std::size_t> (lilv_node_as_int (lilv_nodes_get (sizes, it))));
        lilv_nodes_free (sizes);
    }
    // Rounds up to whole 8-byte elements: 16384 bytes take 2048 elements, and 16385 take 2049,
    // which is 16392 bytes.
    controlInputBuffer.assign ((atomBytes + 7) / 8, 0);
    controlOutputBuffer.assign ((atomBytes + 7) / 8, 0);

    maxBlockValue = maxBlockLength;
    // Reports the rounded size, so the plug-in is told the buffer's real capacity.
    sequenceSizeValue = static_cast<int32_t> (controlInputBuffer.size() * 8);
    sampleRateValue = static_cast<float> (rate);
    const auto option = [] (LV2_URID key, uint32_t type, uint32_t size, const void* value)
    {
        return LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, key, size, type, value };
    };
    // Each option holds the address of its value, not a copy. The nominal length is given as the
    // maximum, and the entry with key 0 and a null value ends the list.
    options = { option (urid.minBlockLength, urid.atomInt, sizeof (int32_t), &minBlockValue),
                option (urid.maxBlockLength, urid.atomInt, sizeof (int32_t), &maxBlockValue),
                option (urid.nominalBlockLength, urid.atomInt, sizeof (int32_t), &maxBlockValue),
                option (urid.sequenceSize, urid.atomInt, sizeof (int32_t), &sequenceSizeValue),
                option (urid.sampleRate, urid.atomFloat, sizeof (float), &sampleRateValue),
                LV2_Options_Option { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };

    mapFeature = { LV2_URID__map, map.mapFeatureData() };
    unmapFeature = { LV2_URID__unmap, map.unmapFeatureData() };
    optionsFeature = { LV2_OPTIONS__options, options.data() };
    boundedBlockFeature = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    // The null pointer ends the array. The same array is passed again when state is saved and
    // restored.
    features = { &mapFeature, &unmapFeature, &optionsFeature, &boundedBlockFeature, nullptr };

    lv2_atom_forge_init (&forge, map.mapFeatureData());
}

// The plug-in goes before the members do, so the buffers it points to are still there while it
// deactivates and cleans up.
Lv2Instance::~Lv2Instance()
{
    if (instance == nullptr)
        return;
    if (active)
        lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
}

// Connects each port by its kind and returns an empty text on success. An atom input port is
// required, while an atom output port is optional. An error can leave some ports connected, so the
// instance must then be discarded, as create does.
std::string Lv2Instance::connectPorts()
{
    const auto numPorts = lilv_plugin_get_num_ports (&plugin);
    // Sized once for all ports, because the plug-in is given the address of each control value
    // below and resizing could move them.
    controlValues.assign (numPorts, 0.0f);
    std::vector<float> defaults (numPorts, 0.0f);
    lilv_plugin_get_port_ranges_float (&plugin, nullptr, nullptr, defaults.data());

    for (uint32_t i = 0; i < numPorts; ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (&plugin, i);
        const bool isInput = portIs (plugin, port, host, LV2_CORE__InputPort);
        const bool isOutput = portIs (plugin, port, host, LV2_CORE__OutputPort);

        if (portIs (plugin, port, host, LV2_CORE__AudioPort))
        {
            auto& buffers = isInput ? audioInputBuffers : audioOutputBuffers;
            (isInput ? audioInputs : audioOutputs).push_back (i);
            buffers.emplace_back (static_cast<std::size_t> (maxBlockLength), 0.0f);
            // Adding a later buffer may move the vectors but not the samples they own, so pointers
            // handed out earlier stay valid.
            lilv_instance_connect_port (instance, i, buffers.back().data());
        }
        else if (portIs (plugin, port, host, LV2_CORE__ControlPort))
        {
            // Unset defaults read as NaN; a host starts such a port at 0.
            controlValues[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];
            // Only inputs can be found by symbol. Control outputs are connected too, but
            // setControlInput and the state callbacks do not reach them.
            if (isInput)
                controlInputs.emplace (nodeText (lilv_port_get_symbol (&plugin, port)), i);
            lilv_instance_connect_port (instance, i, &controlValues[i]);
        }
        else if (portIs (plugin, port, host, LV2_ATOM__AtomPort) && (isInput || isOutput))
        {
            // A port index already stored here means that this is the second atom port in the same
            // direction.
            if ((isInput ? controlInputPort : controlOutputPort) >= 0)
                return "more than one atom " + std::string (isInput ? "input" : "output") + " port";
            (isInput ? controlInputPort : controlOutputPort) = static_cast<int> (i);
            auto& buffer = isInput ? controlInputBuffer : controlOutputBuffer;
            lilv_instance_connect_port (instance, i, buffer.data());
        }
        else
        {
            return "port " + std::to_string (i) + " is of a kind this host does not connect";
        }
    }

    if (controlInputPort < 0)
        return "no atom input port";
    return {};
}

// Applies the changes once, before the first block, and returns an empty signal if the input or a
// symbol does not fit. Changes listed before an unknown symbol have been applied by then. Each
// input channel must be at least as long as the first, which sets the length of the run.
Signal Lv2Instance::process (const Signal& input, int blockSize, const std::vector<PortValue>& changes)
{
    if (input.size() != audioInputs.size() || blockSize < 1 || blockSize > maxBlockLength)
        return {};
    for (const auto& change : changes)
        if (! setControlInput (change.symbol, change.value))
            return {};

    const auto numFrames = input.empty() ? std::size_t { 0 } : input[0].size();
    Signal output (audioOutputs.size(), std::vector<float> (numFrames));
    const auto block = static_cast<std::size_t> (blockSize);
    for (std::size_t start = 0; start < numFrames; start += block)
    {
        // The last block may be shorter: 600 frames in blocks of 256 run as 256, 256 and 88.
        const auto length = std::min (block, numFrames - start);
        for (std::size_t c = 0; c < input.size(); ++c)
            std::copy_n (input[c].begin() + static_cast<std::ptrdiff_t> (start), length, audioInputBuffers[c].begin());

        // Needed before each run, because the plug-in writes its own sequence over the output
        // buffer's header.
        startSequences();
        lilv_instance_run (instance, static_cast<uint32_t> (length));

        for (std::size_t c = 0; c < output.size(); ++c)
            std::copy_n (audioOutputBuffers[c].begin(), length,
                         output[c].begin() + static_cast<std::ptrdiff_t> (start));
    }
    return output;
}

bool Lv2Instance::setControlInput (const std::string& symbol, float value)
{
    const auto it = controlInputs.find (symbol);
    if (it == controlInputs.end())
        return false;
    controlValues[it->second] = value;
    return true;
}

std::optional<float> Lv2Instance::controlInput (const std::string& symbol) const
{
    const auto it = controlInputs.find (symbol);
    if (it == controlInputs.end())
        return std::nullopt;
    return controlValues[it->second];
}

// Resets both atom buffers for the next run. The input becomes a sequence with a header and no
// events, and the output header says how much room the plug-in has.
void Lv2Instance::startSequences()
{
    // An empty input sequence each block.
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (controlInputBuffer.data()),
                               controlInputBuffer.size() * 8);
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);
    lv2_atom_forge_pop (&forge, &sequence);

    // An output sequence port is handed over as an empty chunk of the buffer's capacity.
    auto* out = reinterpret_cast<LV2_Atom*> (controlOutputBuffer.data());
    out->type = urid.atomChunk;
    // An atom's size does not count its own 8-byte header, so a buffer of 16384 bytes offers
    // 16376.
    out->size = static_cast<uint32_t> (controlOutputBuffer.size() * 8 - sizeof (LV2_Atom));
}

std::string Lv2Instance::saveState (const std::string& folder, const std::string& fileName)
{
    auto& map = host.urids();
    // lilv asks the plug-in for its properties and calls portValueForState for the port values.
    // The state then belongs to this method, which frees it whether or not saving works.
    LilvState* state = lilv_state_new_from_instance (&plugin, instance, map.mapFeatureData(), nullptr, nullptr, nullptr,
                                                     folder.c_str(), &portValueForState, this,
                                                     LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
    if (state == nullptr)
        return "lilv made no state of the instance";

    const int result = lilv_state_save (host.world(), map.mapFeatureData(), map.unmapFeatureData(), state, nullptr,
                                        folder.c_str(), fileName.c_str());
    lilv_state_free (state);
    return result == 0 ? std::string() : "lilv_state_save failed (" + std::to_string (result) + ")";
}

std::string Lv2Instance::restoreState (const std::string& stateFile)
{
    return restore (lilv_state_new_from_file (host.world(), host.urids().mapFeatureData(), nullptr, stateFile.c_str()),
                    stateFile);
}

std::string Lv2Instance::restorePreset (const std::string& presetUri)
{
    const auto preset = host.uri (presetUri);
    return restore (lilv_state_new_from_world (host.world(), host.urids().mapFeatureData(), preset.get()), presetUri);
}

// Takes ownership of the state and frees it on each path. An empty result means that the state was
// read and names this plug-in. lilv_state_restore returns no status, so a plug-in that refuses its
// properties is not reported here; restoreStringProperty does return that status.
std::string Lv2Instance::restore (LilvState* state, const std::string& source)
{
    if (state == nullptr)
        return "lilv could not read a state from " + source;

    const LilvNode* pluginUri = lilv_state_get_plugin_uri (state);
    // Checked before anything is restored, so another plug-in's state, or one that names none,
    // changes nothing in the instance.
    if (pluginUri == nullptr || ! lilv_node_equals (pluginUri, lilv_plugin_get_uri (&plugin)))
    {
        lilv_state_free (state);
        return source + " holds the state of another plug-in";
    }

    // Besides handing the properties to the plug-in, lilv passes each saved port value to
    // setPortValueFromState, which can bring parameters back even when the plug-in refuses its
    // properties.
    lilv_state_restore (state, instance, &setPortValueFromState, this, 0, features.data());
    lilv_state_free (state);
    return {};
}

// Calls the plug-in's own restore function with a single string property, without a state file or
// lilv's state object between them, and returns its status unchanged. Port values are left as they
// are.
LV2_State_Status Lv2Instance::restoreStringProperty (const std::string& property, const std::string& text)
{
    const auto* state = static_cast<const LV2_State_Interface*> (
        lilv_instance_get_extension_data (instance, LV2_STATE__interface));
    if (state == nullptr || state->restore == nullptr)
        return LV2_STATE_ERR_NO_FEATURE;

    // Carries the property through the C callback's handle, since a lambda that captures could not
    // become a function pointer. It refers to the caller's text, which outlives the call.
    struct Stored
    {
        LV2_URID key, type;
        const std::string& text;
    } stored { host.urids().map (property.c_str()), host.urids().map (LV2_ATOM__String), text };
    const auto retrieve = [] (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
                              uint32_t* flags) -> const void*
    {
        const auto& s = *static_cast<const Stored*> (handle);
        // A null answer tells the plug-in that the property is not stored, which is the case for
        // each key but one. The size given below includes the closing NUL, so "-5.AAAA" counts 8
        // bytes.
        if (key != s.key)
            return nullptr;
        *size = s.text.size() + 1;
        *type = s.type;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return s.text.c_str();
    };
    return state->restore (handle(), retrieve, &stored, 0, features.data());
}

// Called by lilv while saving, with the instance as userData. It returns the address of the live
// value, and null for a symbol that is no control input.
const void* Lv2Instance::portValueForState (const char* symbol, void* userData, uint32_t* size, uint32_t* type)
{
    auto& self = *static_cast<Lv2Instance*> (userData);
    const auto it = self.controlInputs.find (symbol);
    if (it == self.controlInputs.end())
        return nullptr;
    *size = sizeof (float);
    *type = self.urid.atomFloat;
    return &self.controlValues[it->second];
}

// The counterpart for restoring. Values that are not a 4-byte float atom, or whose symbol is
// unknown, are ignored and not converted, so the port keeps what it had.
void Lv2Instance::setPortValueFromState (const char* symbol, void* userData, const void* value, uint32_t size,
                                         uint32_t type)
{
    auto& self = *static_cast<Lv2Instance*> (userData);
    const auto it = self.controlInputs.find (symbol);
    if (it != self.controlInputs.end() && type == self.urid.atomFloat && size == sizeof (float))
        self.controlValues[it->second] = *static_cast<const float*> (value);
}
} // namespace lv2host
