/*
 * Puts a single "Audio" menu in the window's menu bar and passes a choice of its one item to the
 * plug-in holder, doing nothing when there is no holder.
 */
#include "AudioSettingsMenu.h"

namespace qlk::standalone
{
AudioSettingsMenu::AudioSettingsMenu (juce::StandalonePluginHolder* holder) : pluginHolder (holder) {}

juce::StringArray AudioSettingsMenu::getMenuBarNames() { return { "Audio" }; }

juce::PopupMenu AudioSettingsMenu::getMenuForIndex (int, const juce::String&)
{
    juce::PopupMenu menu;
    menu.addItem (kAudioSettingsItemId, "Audio/MIDI Settings...", true, false);
    return menu;
}

void AudioSettingsMenu::menuItemSelected (int menuItemID, int)
{
    if (menuItemID == kAudioSettingsItemId && pluginHolder != nullptr)
        pluginHolder->showAudioSettingsDialog();
}
} // namespace qlk::standalone
