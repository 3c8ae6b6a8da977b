#pragma once

#include "framework/standalone/StandaloneSupport.h"

#include <optional>
#include <string_view>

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

    // Writes where the window is and how wide it is into the settings, which the next run's window
    // is placed and sized by (windowX, windowY, windowWidth). Before the chrome changes on the way
    // out: the content kept through a change of menu bar passes through the editor's constrainer
    // again, which may round the width by a pixel.
    void savePlacement();

private:
    // Changing the chrome changes the content border; this restores the content's size so that
    // the window follows the editor rather than the other way round.
    void refitContent (juce::Rectangle<int> contentBounds);
    juce::Rectangle<int> contentComponentBounds() const;
    void placeOnScreen();
    // Sizes the editor, and so the window, for a window saved `savedWidth` wide.
    void restoreWidth (int savedWidth, juce::Rectangle<int> userArea);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NativeChromeWindow)
};

// Hides every direct child of `parent` that is a text button reading exactly `text`.
void hideTextButtonsLabelled (juce::Component& parent, const juce::String& text);

// Window placement. A saved top-left corner is clamped into the user area of the display that
// holds the saved rectangle, as far as the window fits; without one the window is centred. A
// saved width sizes the window on that display; without one (or with nonsense) the editor keeps
// the size it opens at.
inline constexpr int kUnsetWindowCoordinate = -100;
inline constexpr const char* kWindowWidthKey = "windowWidth";

// A saved window width: a whole number of pixels above zero, however large (beyond an int it is
// the largest int), or nothing for any other text.
std::optional<int> savedWindowWidth (std::string_view text);

// The editor's size in a window saved `savedWidth` wide, the window being `chrome` larger than the
// editor (menu bar, notices, frame): the editor's limits (`limits`, its constrainer: minimum,
// maximum, fixed aspect ratio) decide as they would for a resize dragged to that width, after the
// width is brought down to what fits the user area. Where even the editor's minimum does not fit,
// the minimum wins. Without a fixed aspect ratio the height stays `editor`'s as far as it fits.
juce::Rectangle<int> restoredEditorSize (int savedWidth, juce::Rectangle<int> editor, juce::Point<int> chrome,
                                         juce::Rectangle<int> userArea, juce::ComponentBoundsConstrainer& limits);

juce::Point<int> clampedWindowPosition (juce::Rectangle<int> savedBounds, juce::Rectangle<int> userArea);
juce::Point<int> centredWindowPosition (int width, int height, juce::Rectangle<int> userArea);
} // namespace qlk::standalone
