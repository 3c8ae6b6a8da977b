#pragma once

// The factory presets: every preset file of every format, the standalone's Presets menu and
// corvid-render --preset are made from this one table, through the processor's own state. A preset
// names only what it moves away from the defaults; the rest stays at the default, bypass off. No
// JUCE: the host test suites that link no product code read it too.

#include "source/processor/parameters/ParameterIds.h"

#include <string_view>
#include <vector>

namespace crvd::presets
{
struct PresetValue
{
    const char* id;
    float value; // in the parameter's own units (Hz, dB, 0.01 to 0.2 for resonance, 0 to 1, 0/1)
};

struct FactoryPreset
{
    const char* name;    // as hosts list it, and the .vstpreset file's name
    const char* slug;    // the LV2 preset URI's last part
    const char* purpose; // one line for --list-presets
    std::vector<PresetValue> values;
};

inline const std::vector<FactoryPreset>& factoryPresets()
{
    using namespace crvd::ids;
    static const std::vector<FactoryPreset> presets {
        { "Default", "default", "every control at its default", {} },
        { "Drum Bus Thump",
          "drum-bus-thump",
          "snappy hits and dark tails on a drum bus, no 12-bit grain",
          { { cutoff, 900.0f },
            { resonance, 0.06f },
            { envelopeAmount, 0.7f },
            { threshold, -30.0f },
            { bit12, 0.0f } } },
        { "Snare Snap",
          "snare-snap",
          "a bright crack on each snare hit, a short dull tail",
          { { cutoff, 1500.0f },
            { resonance, 0.08f },
            { envelopeAmount, 1.0f },
            { threshold, -25.0f },
            { bit12, 0.0f },
            { noise, 0.0f } } },
        { "Plucked Bass",
          "plucked-bass",
          "a resonant pluck on each bass note after a gap, mono, no hiss",
          { { cutoff, 250.0f },
            { resonance, 0.12f },
            { envelopeAmount, 0.4f },
            { threshold, -40.0f },
            { monoSum, 1.0f },
            { noise, 0.0f } } },
        { "Mono Sub",
          "mono-sub",
          "only the lows, summed to mono, clean",
          { { cutoff, 120.0f }, { envelopeAmount, 0.0f }, { monoSum, 1.0f }, { bit12, 0.0f }, { noise, 0.0f } } },
        { "Lo-fi Keys",
          "lo-fi-keys",
          "dark, grainy, slightly driven sampler keys",
          { { cutoff, 2500.0f }, { envelopeAmount, 0.0f }, { outputLevel, 3.0f } } },
        { "Crushed Drive",
          "crushed-drive",
          "driven into the rails, 12-bit and hiss: a broken sampler",
          { { cutoff, 3000.0f }, { resonance, 0.047f }, { envelopeAmount, 0.0f }, { outputLevel, 9.0f } } },
        { "Clean Resonant Sweep",
          "clean-resonant-sweep",
          "a whistling resonant sweep up at each hit, every colouring stage off",
          { { cutoff, 300.0f },
            { resonance, 0.16f },
            { envelopeAmount, 1.0f },
            { threshold, -40.0f },
            { saturation, 0.0f },
            { bit12, 0.0f },
            { noise, 0.0f } } },
        { "Ringing Hits",
          "ringing-hits",
          "a low, ringing peak struck by every hit, turned down for the ring",
          { { cutoff, 150.0f }, { resonance, 0.2f }, { envelopeAmount, 0.8f }, { outputLevel, -6.0f } } },
        { "Open Bright",
          "open-bright",
          "wide open and clean: the lows lifted, the highs kept",
          { { cutoff, 18000.0f }, { resonance, 0.047f }, { envelopeAmount, 0.0f }, { bit12, 0.0f }, { noise, 0.0f } } },
    };
    return presets;
}

// The preset of this name, exactly as listed; nullptr when there is none.
inline const FactoryPreset* findFactoryPreset (std::string_view name)
{
    for (const auto& preset : factoryPresets())
        if (name == preset.name)
            return &preset;
    return nullptr;
}
} // namespace crvd::presets
