// Writes the factory presets into each format's files from the processor's own state: the LV2
// bundle's presets.ttl and manifest entries, and one .vstpreset per preset. The build runs it
// after linking the LV2 bundle and into the VST3 presets folder.
//   corvid-presets [--lv2 BUNDLE] [--vst3 FOLDER]

#include "Lv2PresetText.h"
#include "Vst3PresetFile.h"

#include "source/presets/PresetState.h"
#include "source/processor/CorvidAudioProcessor.h"
#include "source/update/UpdateSettings.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <string>

namespace
{
using namespace crvd::presets;

constexpr const char* kUsage = "usage: corvid-presets [--lv2 BUNDLE] [--vst3 FOLDER]\n";

// The preset's port values, read from a processor that restored the preset's state: what a host
// shows once it has restored it.
std::vector<Lv2PortValue> portValuesOf (const juce::MemoryBlock& state)
{
    crvd::CorvidAudioProcessor processor;
    processor.restoreStateInformation (state.getData(), static_cast<int> (state.getSize()));
    std::vector<Lv2PortValue> ports;
    for (auto* parameter : processor.getParameters())
        if (const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ports.push_back ({ ranged->paramID.toStdString(),
                               ranged->convertFrom0to1 (ranged->getValue()) * ranged->getHostValueScale() });
    return ports;
}

bool write (const juce::File& file, const void* data, std::size_t size)
{
    if (file.replaceWithData (data, size))
        return true;
    std::cerr << "corvid-presets: cannot write " << file.getFullPathName() << "\n";
    return false;
}

bool writeLv2 (const juce::File& bundle)
{
    const std::string pluginUri = JucePlugin_LV2URI;
    std::vector<Lv2Preset> presets;
    for (const auto& preset : factoryPresets())
    {
        // The wrapper publishes the processor's one program, Default, itself.
        if (std::string_view (preset.name) == "Default")
            continue;
        const auto state = presetState (preset);
        presets.push_back ({ pluginUri + ":preset-" + preset.slug, preset.name, state.toBase64Encoding().toStdString(),
                             portValuesOf (state) });
    }
    const auto manifestFile = bundle.getChildFile ("manifest.ttl");
    if (! manifestFile.existsAsFile())
    {
        std::cerr << "corvid-presets: " << bundle.getFullPathName() << " holds no manifest.ttl\n";
        return false;
    }
    const auto ttl = lv2PresetsTtl (pluginUri, pluginUri + ":StateString", presets);
    const auto manifest = manifestWithPresets (manifestFile.loadFileAsString().toStdString(), pluginUri, presets);
    return write (bundle.getChildFile ("presets.ttl"), ttl.data(), ttl.size())
           && write (manifestFile, manifest.data(), manifest.size());
}

bool writeVst3 (const juce::File& folder)
{
    if (! folder.createDirectory())
    {
        std::cerr << "corvid-presets: cannot make " << folder.getFullPathName() << "\n";
        return false;
    }
    // A preset renamed or dropped from the table leaves no file behind.
    for (const auto& old : folder.findChildFiles (juce::File::findFiles, false, "*.vstpreset"))
        old.deleteFile();
    const auto classId = vst3ProcessorClassId (JucePlugin_ManufacturerCode, JucePlugin_PluginCode).toStdString();
    for (const auto& preset : factoryPresets())
    {
        const auto file = vst3PresetFile (classId, vst3ComponentState (presetState (preset)),
                                          vst3MetaInfo (preset.name, JucePlugin_Name, JucePlugin_Vst3Category));
        if (! write (folder.getChildFile (juce::String (preset.name) + ".vstpreset"), file.getData(), file.getSize()))
            return false;
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    juce::String lv2Bundle, vst3Folder;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String option (argv[i]);
        if ((option == "--lv2" || option == "--vst3") && i + 1 < argc)
            (option == "--lv2" ? lv2Bundle : vst3Folder) = juce::String (juce::CharPointer_UTF8 (argv[++i]));
        else
        {
            std::cerr << kUsage;
            return 2;
        }
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    crvd::replaceFeedBaseAddressForNewWorkers ({});
    const auto absolute = [] (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    };
    if (lv2Bundle.isNotEmpty() && ! writeLv2 (absolute (lv2Bundle)))
        return 1;
    if (vst3Folder.isNotEmpty() && ! writeVst3 (absolute (vst3Folder)))
        return 1;
    return 0;
}
