#pragma once

#include "Lv2Host.h"

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lv2host
{
using Signal = std::vector<std::vector<float>>; // one vector of samples per channel

// A control input port's new value, as a host sets it: the port's symbol and the number it holds.
struct PortValue
{
    std::string symbol;
    float value;
};

// One plug-in instance as an LV2 host runs it: every port connected, the features JUCE's wrapper
// requires (URID map and unmap, options with block lengths and sample rate, bounded block
// length), parameters set through their control input ports, and state through lilv.
class Lv2Instance
{
public:
    struct Created
    {
        std::unique_ptr<Lv2Instance> instance;
        std::string error;
    };

    static Created create (Lv2Host& host, const LilvPlugin& plugin, double sampleRate, int maxBlockLength);
    ~Lv2Instance();

    // What the instance-access feature hands a UI: the plug-in's own instance handle.
    LV2_Handle handle() const { return lilv_instance_get_handle (instance); }

    std::size_t numAudioInputs() const { return audioInputs.size(); }
    std::size_t numAudioOutputs() const { return audioOutputs.size(); }

    // Runs the plug-in over `input` (one channel per audio input) in blocks of `blockSize`, at
    // most the maximum block length, with the ports in `changes` set before the first block.
    // Returns one channel per audio output, or nothing when the input does not fit.
    Signal process (const Signal& input, int blockSize, const std::vector<PortValue>& changes = {});

    // Sets the control input port with this symbol (such as "enabled"); false when there is none.
    bool setControlInput (const std::string& symbol, float value);

    // What the control input port with this symbol holds: what a host shows for it.
    std::optional<float> controlInput (const std::string& symbol) const;

    // The control input ports by symbol, with their indices.
    const std::map<std::string, uint32_t>& controlInputPorts() const { return controlInputs; }

    // The plug-in's state as a host keeps it with a project: saved by lilv as a state file in
    // `folder`, and restored from such a file. Each returns an error text, empty on success.
    std::string saveState (const std::string& folder, const std::string& fileName);
    std::string restoreState (const std::string& stateFile);

    // A preset of the plug-in's description chosen by its URI, applied as a host applies it.
    std::string restorePreset (const std::string& presetUri);

    // The plug-in's own restore, called through its state interface with one string property, and
    // what it answers (lilv_state_restore does not pass the answer on).
    LV2_State_Status restoreStringProperty (const std::string& property, const std::string& text);

    Lv2Instance (const Lv2Instance&) = delete;
    Lv2Instance& operator= (const Lv2Instance&) = delete;

private:
    Lv2Instance (Lv2Host& host, const LilvPlugin& plugin, double sampleRate, int maxBlockLength);

    std::string connectPorts();
    std::string restore (LilvState* state, const std::string& source); // takes the state
    void startSequences();

    static const void* portValueForState (const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void setPortValueFromState (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);

    Lv2Host& host;
    const LilvPlugin& plugin;
    const int maxBlockLength;

    struct Urids
    {
        LV2_URID atomFloat, atomInt, atomChunk, atomSequence, maxBlockLength, minBlockLength, nominalBlockLength,
            sequenceSize, sampleRate;
    } urid;

    // What the features point at; the plug-in may keep these pointers for its whole life.
    int32_t minBlockValue = 1, maxBlockValue = 0, sequenceSizeValue = 0;
    float sampleRateValue = 0.0f;
    std::array<LV2_Options_Option, 6> options {};
    LV2_Feature mapFeature {}, unmapFeature {}, optionsFeature {}, boundedBlockFeature {};
    std::array<const LV2_Feature*, 5> features {};

    LilvInstance* instance = nullptr;
    bool active = false;

    std::vector<uint32_t> audioInputs, audioOutputs;
    std::vector<std::vector<float>> audioInputBuffers, audioOutputBuffers;
    std::vector<float> controlValues;              // by port index; unused for other ports
    std::map<std::string, uint32_t> controlInputs; // by symbol
    int controlInputPort = -1, controlOutputPort = -1;
    std::vector<uint64_t> controlInputBuffer, controlOutputBuffer; // 64-bit words keep atoms aligned
    LV2_Atom_Forge forge {};
};
} // namespace lv2host
