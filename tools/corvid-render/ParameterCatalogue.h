#pragma once

#include "CommandLine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace crvd::render
{
// What a user needs to know to set a parameter from the command line, read from the
// processor's own parameter objects so that it never drifts from what the plug-in offers.
struct ParameterInfo
{
    juce::RangedAudioParameter* parameter = nullptr;
    std::string id;
    std::string name;
    bool isSwitch = false;
    float start = 0.0f;
    float end = 1.0f;
    float defaultValue = 0.0f;
    std::string unit; // "Hz", "dB", "switch" or empty for a plain number
    // The panel's texts for the two ends of the range ("20.0 Hz", "20.0 KHz"; "OFF", "100"); empty
    // for a switch, which has no readout.
    std::string panelStart, panelEnd;
};

std::vector<ParameterInfo> describeParameters (juce::AudioProcessor& processor);

// "20 to 20000 Hz", "0.01 to 0.2", "0 or 1".
std::string describeRange (const ParameterInfo& info);

// What --set takes for the parameter: its range, and the same as the panel shows it.
std::string describeAccepted (const ParameterInfo& info);

// Numbers as people write them: up to six significant digits, no trailing zeros.
std::string formatNumber (float value);

// The table printed by --list.
std::string formatParameterList (const std::vector<ParameterInfo>& parameters);

struct CheckedSetting
{
    juce::RangedAudioParameter* parameter = nullptr;
    float value = 0.0f; // in the parameter's own units
};

struct SettingCheck
{
    std::vector<CheckedSetting> settings;
    std::string error; // empty when every setting is usable
};

// Checks every `--set` against the parameters; the first bad one gives an error that names the
// parameter and its range. A value is a number in the parameter's own units or anything the panel's
// readout takes for it ("1.2k", "-6 dB", "OFF"); a bare number outside the parameter's range is
// read as the readout reads it, so resonance 15 is 0.15 and Attack 50 is 0.5, while a number
// within it keeps its own units (Attack 1 is the panel's 100). A value outside the range, in
// either form, is refused; switches take 0 or 1 only.
SettingCheck checkSettings (const std::vector<ParameterInfo>& parameters,
                            const std::vector<ParameterSetting>& settings);

// Sets each value through the parameter itself, as a host automating it would.
void applySettings (const std::vector<CheckedSetting>& settings);
} // namespace crvd::render
