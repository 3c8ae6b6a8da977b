#include "framework/standalone/KeelStandaloneApp.h"
#include "source/presets/PresetState.h"

// The standalone wrapper is built with JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP, so it asks this
// factory for the application object instead of using JUCE's default one.
namespace
{
// The name a user types: Linux programs go by lower case, Windows keeps Corvid.exe.
#if JUCE_WINDOWS
constexpr const char* kCommand = "Corvid";
#else
constexpr const char* kCommand = "corvid";
#endif

std::vector<qlk::standalone::NamedState> presetMenuItems()
{
    std::vector<qlk::standalone::NamedState> items;
    for (const auto& preset : crvd::presets::factoryPresets())
        items.push_back ({ preset.name, [&preset]
                           {
                               return crvd::presets::presetState (preset);
                           } });
    return items;
}
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new qlk::standalone::KeelStandaloneApp (
        { JucePlugin_Name, JucePlugin_VersionString, kCommand,
          "the Corvid filter as a standalone program: a resonant\n"
          "four-pole low-pass filter that opens for a moment at each hit, followed by a soft clipper, a\n"
          "12-bit requantiser and a faint hiss, on the audio device or JACK. It shows the same front\n"
          "panel as the VST3 and LV2 plug-ins; its Audio menu chooses the device, its inputs and outputs\n"
          "and the buffer size, and its Presets menu sets a factory preset.",
          presetMenuItems() });
}
