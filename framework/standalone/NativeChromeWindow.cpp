/*
 * Puts native chrome around the framework's window without letting the editor change size. The
 * constructor and the menu bar setter take the same path: measure the content, change the chrome,
 * then have refitContent give the content its old size back. While the window is still hidden,
 * that last step also places it, from the saved corner or centred.
 */
#include "NativeChromeWindow.h"

namespace qlk::standalone
{
NativeChromeWindow::NativeChromeWindow (const juce::String& title, juce::Colour backgroundColour,
                                        juce::PropertySet* settings, bool takeOwnershipOfSettings,
                                        const juce::String& preferredDefaultDeviceName,
                                        const juce::AudioDeviceManager::AudioDeviceSetup* preferredSetupOptions,
                                        const juce::Array<PluginInOuts>& channelConfigurations,
                                        bool autoOpenMidiDevices)
    : StandaloneFilterWindow (title, backgroundColour, settings, takeOwnershipOfSettings, preferredDefaultDeviceName,
                              preferredSetupOptions, channelConfigurations, autoOpenMidiDevices)
{
    // Measured before the title bar changes, since that change can lay the content out anew and
    // lose the size to restore.
    const auto contentBounds = contentComponentBounds();
    setUsingNativeTitleBar (true);
    // Calls to resized made while the base constructor runs do not reach the override below, so
    // the button is hidden here explicitly.
    hideOptionsButton();
    refitContent (contentBounds);
}

void NativeChromeWindow::resized()
{
    StandaloneFilterWindow::resized();
    // Comes after the base layout, so the button ends up hidden whatever that layout did.
    hideOptionsButton();
}

void NativeChromeWindow::hideOptionsButton() { hideTextButtonsLabelled (*this, "Options"); }

void NativeChromeWindow::setMenuBarKeepingContentSize (juce::MenuBarModel* model)
{
    const auto contentBounds = contentComponentBounds();
    setMenuBar (model, 0);
    refitContent (contentBounds);
}

juce::Rectangle<int> NativeChromeWindow::contentComponentBounds() const
{
    auto* content = getContentComponent();
    return content != nullptr ? content->getBounds() : juce::Rectangle<int>();
}

void NativeChromeWindow::refitContent (juce::Rectangle<int> contentBounds)
{
    // With no content, or content of no size, there is nothing to restore, and the window is not
    // placed either.
    if (contentBounds.isEmpty())
        return;

    setContentComponentSize (contentBounds.getWidth(), contentBounds.getHeight());
    // Placement belongs to building the window; a window on screen never jumps.
    if (! isVisible())
        placeOnScreen();
}

void NativeChromeWindow::placeOnScreen()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* primary = displays.getPrimaryDisplay();
    if (primary == nullptr)
    {
        setTopLeftPosition (0, 0);
        return;
    }

    int x = kUnsetWindowCoordinate;
    int y = kUnsetWindowCoordinate;
    if (auto* settings = getPluginHolder()->settings.get())
    {
        x = settings->getIntValue ("windowX", kUnsetWindowCoordinate);
        y = settings->getIntValue ("windowY", kUnsetWindowCoordinate);
    }

    // Both coordinates must be present; one missing value is enough to centre the window.
    if (x != kUnsetWindowCoordinate && y != kUnsetWindowCoordinate)
    {
        // The saved corner is joined with the present size, as the stored position has none. The
        // primary display found above means that at least one display exists to be looked up here.
        const juce::Rectangle<int> saved { x, y, getWidth(), getHeight() };
        setTopLeftPosition (clampedWindowPosition (saved, displays.getDisplayForRect (saved)->userArea));
    }
    else
    {
        setTopLeftPosition (centredWindowPosition (getWidth(), getHeight(), primary->userArea));
    }
}

void hideTextButtonsLabelled (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == text)
                button->setVisible (false);
}

juce::Point<int> clampedWindowPosition (juce::Rectangle<int> savedBounds, juce::Rectangle<int> userArea)
{
    // The outer maximum keeps the upper limit from falling below the lower one. For an area from 0
    // to 1920, a window 800 wide saved at 1500 moves to 1120; one 2000 wide gets the limit 0, not
    // -80, and sits at the left edge.
    const auto maxX = juce::jmax (userArea.getX(), userArea.getRight() - savedBounds.getWidth());
    const auto maxY = juce::jmax (userArea.getY(), userArea.getBottom() - savedBounds.getHeight());
    return { juce::jlimit (userArea.getX(), maxX, savedBounds.getX()),
             juce::jlimit (userArea.getY(), maxY, savedBounds.getY()) };
}

juce::Point<int> centredWindowPosition (int width, int height, juce::Rectangle<int> userArea)
{
    // An 800 by 600 window in a 1920 by 1040 area at the origin lands at (560, 220).
    return { userArea.getCentreX() - width / 2, userArea.getCentreY() - height / 2 };
}
} // namespace qlk::standalone
