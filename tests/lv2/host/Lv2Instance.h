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
#include <string>
#include <vector>

namespace lv2host
{
using Signal = std::vector<std::vector<float>>; // one vector of samples per channel

// One patch:Set message: a parameter's property URI and its value in the parameter's own units,
// as an atom:Float or (a switch's) an atom:Bool.
struct PropertyValue
{
    std::string property;
    float value;
    bool isBool = false;
};

// One plug-in instance as an LV2 host runs it: every port connected, the features JUCE's wrapper
// requires (URID map and unmap, options with block lengths and sample rate, bounded block
// length), parameters changed through patch:Set on the control input, and state through lilv.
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
    // most the maximum block length, with `changes` sent at the start of the first block.
    // Returns one channel per audio output, or nothing when the input does not fit.
    Signal process (const Signal& input, int blockSize, const std::vector<PropertyValue>& changes = {});

    // Sends a patch:Get at the start of the next process(): for one property, or with no
    // property (an empty URI) for all of them. The answers arrive in reported().
    void askForValues (const std::string& property = {});

    // Sets the control input port with this symbol (such as "enabled"); false when there is none.
    bool setControlInput (const std::string& symbol, float value);

    // The patch:Set messages the plug-in sent on its control output during the last process().
    const std::vector<PropertyValue>& reported() const { return reportedValues; }

    // The plug-in's state as a host keeps it with a project: saved by lilv as a state file in
    // `folder`, and restored from such a file. Each returns an error text, empty on success.
    std::string saveState (const std::string& folder, const std::string& fileName);
    std::string restoreState (const std::string& stateFile);

    // The plug-in's own restore, called through its state interface with one string property, and
    // what it answers (lilv_state_restore does not pass the answer on).
    LV2_State_Status restoreStringProperty (const std::string& property, const std::string& text);

    Lv2Instance (const Lv2Instance&) = delete;
    Lv2Instance& operator= (const Lv2Instance&) = delete;

private:
    Lv2Instance (Lv2Host& host, const LilvPlugin& plugin, double sampleRate, int maxBlockLength);

    std::string connectPorts();
    void writeControlInput (const std::vector<PropertyValue>& changes, const std::vector<std::string>& gets);
    void readControlOutput();

    static const void* portValueForState (const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void setPortValueFromState (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);

    Lv2Host& host;
    const LilvPlugin& plugin;
    const int maxBlockLength;

    struct Urids
    {
        LV2_URID atomFloat, atomInt, atomBool, atomChunk, atomSequence, atomObject, atomUrid, patchSet, patchGet,
            patchProperty, patchValue, maxBlockLength, minBlockLength, nominalBlockLength, sequenceSize, sampleRate;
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
    std::map<std::string, uint32_t> controlInputs; // by symbol, for state
    int controlInputPort = -1, controlOutputPort = -1;
    std::vector<uint64_t> controlInputBuffer, controlOutputBuffer; // 64-bit words keep atoms aligned
    LV2_Atom_Forge forge {};
    std::vector<PropertyValue> reportedValues;
    std::vector<std::string> pendingGets;
};
} // namespace lv2host
