#pragma once

#include "framework/standalone/ApplicationIdentity.h"
#include "framework/standalone/StandaloneSupport.h"

#include <vector>

namespace qlk::standalone
{
// The standalone window's menu bar: "Audio", whose one item opens the plug-in holder's audio/MIDI
// settings dialog, and, when the product names any, "Presets", whose items restore the chosen
// preset's state as a host's preset browser does. The holder belongs to the main window, which
// outlives this model.
class AudioSettingsMenu : public juce::MenuBarModel
{
public:
    AudioSettingsMenu (juce::StandalonePluginHolder* pluginHolder, std::vector<NamedState> presets);

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    static constexpr int kAudioSettingsItemId = 1;

private:
    static constexpr int kPresetsMenuIndex = 1;

    juce::StandalonePluginHolder* pluginHolder;
    const std::vector<NamedState> presets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettingsMenu)
};
} // namespace qlk::standalone
