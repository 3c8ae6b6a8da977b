#pragma once

#include "framework/standalone/StandaloneSupport.h"

namespace qlk::standalone
{
// The standalone window's only menu: "Audio", whose one item opens the plug-in holder's
// audio/MIDI settings dialog. The holder belongs to the main window, which outlives this model.
class AudioSettingsMenu : public juce::MenuBarModel
{
public:
    explicit AudioSettingsMenu (juce::StandalonePluginHolder* pluginHolder);

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    static constexpr int kAudioSettingsItemId = 1;

private:
    juce::StandalonePluginHolder* pluginHolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettingsMenu)
};
} // namespace qlk::standalone
