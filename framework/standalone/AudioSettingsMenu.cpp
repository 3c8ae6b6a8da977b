#include "AudioSettingsMenu.h"

namespace qlk::standalone
{
AudioSettingsMenu::AudioSettingsMenu (juce::StandalonePluginHolder* holder, std::vector<NamedState> presetsToOffer)
    : pluginHolder (holder),
      presets (std::move (presetsToOffer))
{}

juce::StringArray AudioSettingsMenu::getMenuBarNames()
{
    if (presets.empty())
        return { "Audio" };
    return { "Audio", "Presets" };
}

juce::PopupMenu AudioSettingsMenu::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    if (topLevelMenuIndex == kPresetsMenuIndex)
    {
        // Item IDs start at 1: a menu reports 0 for "nothing chosen".
        for (std::size_t i = 0; i < presets.size(); ++i)
            menu.addItem (static_cast<int> (i) + 1, presets[i].name);
        return menu;
    }
    menu.addItem (kAudioSettingsItemId, "Audio/MIDI Settings...", true, false);
    return menu;
}

void AudioSettingsMenu::menuItemSelected (int menuItemID, int topLevelMenuIndex)
{
    if (pluginHolder == nullptr)
        return;
    if (topLevelMenuIndex != kPresetsMenuIndex)
    {
        if (menuItemID == kAudioSettingsItemId)
            pluginHolder->showAudioSettingsDialog();
        return;
    }
    const auto index = static_cast<std::size_t> (menuItemID - 1);
    if (menuItemID < 1 || index >= presets.size() || pluginHolder->processor == nullptr)
        return;
    // A state restore, as a host applies a preset file: whatever the processor does with a saved
    // state (one undo step where it keeps an undo history) it does with this one.
    const auto state = presets[index].state();
    pluginHolder->processor->restoreStateInformation (state.getData(), static_cast<int> (state.getSize()));
}
} // namespace qlk::standalone
