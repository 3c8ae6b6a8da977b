#pragma once

#include "framework/standalone/StandaloneSupport.h"

namespace qlk::standalone
{
// The framework's standalone window with the operating system's title bar (minimise and close,
// no maximise) instead of the drawn one, and without its "Options" button: saving, loading and
// resetting state from files is not offered, the state lives in the settings file only.
class NativeChromeWindow : public juce::StandaloneFilterWindow
{
public:
    // JUCE 7's window creates its plug-in holder itself, so it takes the holder's arguments rather
    // than a holder; the window owns the holder either way.
    NativeChromeWindow (const juce::String& title, juce::Colour backgroundColour, juce::PropertySet* settings,
                        bool takeOwnershipOfSettings, const juce::String& preferredDefaultDeviceName,
                        const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions,
                        const juce::Array<PluginInOuts>& channelConfigurations, bool autoOpenMidiDevices);

    void resized() override;

    void hideOptionsButton();

    // Sets (or, with nullptr, removes) the menu bar at the look-and-feel's default height. The
    // window grows or shrinks by the bar instead of taking its height from the editor; while it is
    // not shown yet it is also placed again for its new size.
    void setMenuBarKeepingContentSize (juce::MenuBarModel* model);

private:
    // Changing the chrome changes the content border; this restores the content's size so that
    // the window follows the editor rather than the other way round.
    void refitContent (juce::Rectangle<int> contentBounds);
    juce::Rectangle<int> contentComponentBounds() const;
    void placeOnScreen();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NativeChromeWindow)
};

// Hides every direct child of `parent` that is a text button reading exactly `text`.
void hideTextButtonsLabelled (juce::Component& parent, const juce::String& text);

// Window placement. A saved top-left corner is clamped into the user area of the display that
// holds the saved rectangle, as far as the window fits; without one the window is centred.
inline constexpr int kUnsetWindowCoordinate = -100;
juce::Point<int> clampedWindowPosition (juce::Rectangle<int> savedBounds, juce::Rectangle<int> userArea);
juce::Point<int> centredWindowPosition (int width, int height, juce::Rectangle<int> userArea);
} // namespace qlk::standalone
