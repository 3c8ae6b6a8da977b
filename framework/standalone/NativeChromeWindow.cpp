/*
 * Gives the plug-in's window a native title bar and keeps the editor's size whenever the
 * surrounding chrome changes. A change of title bar or menu bar follows one path: note the
 * content's bounds, change the chrome, then let refitContent put the size back and, while the
 * window is hidden, place it. Placement reads back what savePlacement stored in the plug-in
 * holder's settings, restores the width through the editor's constrainer, and only then positions
 * the window. The free functions at the end do the arithmetic and parsing without touching window
 * state.
 */
#include "NativeChromeWindow.h"

#include "framework/standalone/SettingsText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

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
    // The bounds must be read before the title bar changes, since that alters the border around
    // the content and can resize it.
    const auto contentBounds = contentComponentBounds();
    setUsingNativeTitleBar (true);
    // Virtual calls made while the base constructor ran did not reach this class's resized(), so
    // the button is hidden explicitly here.
    hideOptionsButton();
    refitContent (contentBounds);
}

void NativeChromeWindow::resized()
{
    StandaloneFilterWindow::resized();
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
    // Without content, or with content of no area, there is no size to keep, and the window is not
    // placed either.
    if (contentBounds.isEmpty())
        return;

    setContentComponentSize (contentBounds.getWidth(), contentBounds.getHeight());
    // Placement belongs to building the window; a window on screen never jumps.
    if (! isVisible())
        placeOnScreen();
}

void NativeChromeWindow::savePlacement()
{
    // Without a settings object nothing is stored, and placeOnScreen then centres the window at
    // its opening size.
    if (auto* settings = getPluginHolder()->settings.get())
    {
        settings->setValue ("windowX", getX());
        settings->setValue ("windowY", getY());
        settings->setValue (kWindowWidthKey, getWidth());
    }
}

void NativeChromeWindow::placeOnScreen()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* primary = displays.getPrimaryDisplay();
    // With no display to measure against, the window goes to the origin and any saved width is
    // ignored.
    if (primary == nullptr)
    {
        setTopLeftPosition (0, 0);
        return;
    }

    int x = kUnsetWindowCoordinate;
    int y = kUnsetWindowCoordinate;
    std::optional<int> width;
    if (auto* settings = getPluginHolder()->settings.get())
    {
        x = settings->getIntValue ("windowX", kUnsetWindowCoordinate);
        y = settings->getIntValue ("windowY", kUnsetWindowCoordinate);
        width = savedWindowWidth (utf8 (settings->getValue (kWindowWidthKey)));
    }

    // Both coordinates must be present: if either reads as -100 the pair counts as unsaved and the
    // window is centred on the primary display.
    const bool hasPosition = x != kUnsetWindowCoordinate && y != kUnsetWindowCoordinate;
    const auto& userArea = hasPosition ? displays.getDisplayForRect ({ x, y, getWidth(), getHeight() })->userArea
                                       : primary->userArea;
    // The width comes first because the clamping and centring below use getWidth() and
    // getHeight(), which this call may change.
    if (width.has_value())
        restoreWidth (*width, userArea);

    if (hasPosition)
        setTopLeftPosition (clampedWindowPosition ({ x, y, getWidth(), getHeight() }, userArea));
    else
        setTopLeftPosition (centredWindowPosition (getWidth(), getHeight(), userArea));
}

void NativeChromeWindow::restoreWidth (int savedWidth, juce::Rectangle<int> userArea)
{
    auto* processor = getAudioProcessor();
    auto* editor = processor != nullptr ? processor->getActiveEditor() : nullptr;
    // An editor that cannot be resized, or has no constrainer to set its limits, keeps its opening
    // size.
    if (editor == nullptr || ! editor->isResizable() || editor->getConstrainer() == nullptr)
        return;

    // The chrome is what the window adds around the editor: a window of 820 x 640 around an editor
    // of 800 x 600 gives 20 x 40.
    juce::Point<int> chrome { getWidth() - editor->getWidth(), getHeight() - editor->getHeight() };
    // Known once a window manager has framed the window; before it is shown, usually not yet.
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            chrome += { frame->getLeftAndRight(), frame->getTopAndBottom() };

    // The content follows the editor, and the window its content.
    const auto size = restoredEditorSize (savedWidth, editor->getLocalBounds(), chrome, userArea,
                                          *editor->getConstrainer());
    editor->setSize (size.getWidth(), size.getHeight());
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
    // The outer jmax keeps the upper limit from falling below the lower one when the window is
    // wider than the area, which pins it to the left edge. In an area from 0 to 1920, a window 800
    // wide saved at 1500 moves to 1120.
    const auto maxX = juce::jmax (userArea.getX(), userArea.getRight() - savedBounds.getWidth());
    const auto maxY = juce::jmax (userArea.getY(), userArea.getBottom() - savedBounds.getHeight());
    return { juce::jlimit (userArea.getX(), maxX, savedBounds.getX()),
             juce::jlimit (userArea.getY(), maxY, savedBounds.getY()) };
}

juce::Point<int> centredWindowPosition (int width, int height, juce::Rectangle<int> userArea)
{
    return { userArea.getCentreX() - width / 2, userArea.getCentreY() - height / 2 };
}

std::optional<int> savedWindowWidth (std::string_view text)
{
    // The digit check comes first because from_chars would accept a minus sign and stop quietly at
    // the first other character, reading "800.5" as 800.
    if (text.empty() || ! std::all_of (text.begin(), text.end(), [] (char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;

    int width = 0;
    const auto parsed = std::from_chars (text.data(), text.data() + text.size(), width);
    // On overflow from_chars leaves width at 0, so without this branch a huge number would count
    // as no width at all.
    if (parsed.ec == std::errc::result_out_of_range)
        return std::numeric_limits<int>::max();
    return width > 0 ? std::optional<int> (width) : std::nullopt;
}

juce::Rectangle<int> restoredEditorSize (int savedWidth, juce::Rectangle<int> editor, juce::Point<int> chrome,
                                         juce::Rectangle<int> userArea, juce::ComponentBoundsConstrainer& limits)
{
    const auto aspectRatio = limits.getFixedAspectRatio();
    const auto fittingHeight = userArea.getHeight() - chrome.y;
    auto fittingWidth = userArea.getWidth() - chrome.x;
    // With a fixed ratio the height can limit the width. For an area of 1920 x 1080, chrome of 20
    // x 40 and a ratio of 1.5, the height left is 1040, so the width drops from 1900 to 1560.
    if (aspectRatio > 0.0)
        fittingWidth = juce::jmin (fittingWidth, static_cast<int> (std::floor (fittingHeight * aspectRatio)));

    // The saved width is the whole window's, so the chrome comes off before the comparison. The
    // result may fall below the editor's minimum, or even below zero; the constrainer then raises
    // it.
    juce::Rectangle<int> size { 0, 0, juce::jmin (savedWidth - chrome.x, fittingWidth),
                                juce::jmin (editor.getHeight(), fittingHeight) };
    // As a drag of the right edge: the width decides, the height follows the aspect ratio.
    limits.checkBounds (size, editor.withPosition (0, 0), size, false, false, false, true);
    return size.isEmpty() ? editor.withPosition (0, 0) : size.withPosition (0, 0);
}
} // namespace qlk::standalone
