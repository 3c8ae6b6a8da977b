/*
 * Builds a one-row bar from a label and two buttons and passes clicks to the callbacks given to
 * the constructor, skipping an empty one. The bar sets its own look-and-feel, which its child
 * components inherit.
 */
#include "UpdateNoticeBar.h"

#include "Fonts.h"
#include "Palette.h"

namespace qlk::ui
{
UpdateNoticeBar::UpdateNoticeBar (std::function<void()> download, std::function<void()> dismiss)
    : onDownload (std::move (download)),
      onDismiss (std::move (dismiss)),
      messageLabel ({}, {}),
      downloadButton ("Download"),
      dismissButton ("x")
{
    setLookAndFeel (&lookAndFeel);

    messageLabel.setJustificationType (juce::Justification::centredLeft);
    messageLabel.setFont (getRegularFont (14.0f));
    messageLabel.setColour (juce::Label::textColourId, palette::text);
    addAndMakeVisible (messageLabel);

    downloadButton.onClick = [this]
    {
        if (onDownload)
            onDownload();
    };
    // Stays disabled until the owner calls setDownloadEnabled.
    downloadButton.setEnabled (false);
    addAndMakeVisible (downloadButton);

    dismissButton.onClick = [this]
    {
        if (onDismiss)
            onDismiss();
    };
    addAndMakeVisible (dismissButton);
}

// The base class outlives the lookAndFeel member, so its reference is dropped before that member
// is destroyed.
UpdateNoticeBar::~UpdateNoticeBar() { setLookAndFeel (nullptr); }

void UpdateNoticeBar::setMessage (const juce::String& text)
{
    if (messageLabel.getText() != text)
        messageLabel.setText (text, juce::dontSendNotification);
}

void UpdateNoticeBar::setDownloadEnabled (bool enabled) { downloadButton.setEnabled (enabled); }

void UpdateNoticeBar::paint (juce::Graphics& g)
{
    g.fillAll (palette::barFill);
    g.setColour (palette::muted.withAlpha (0.35f));
    g.drawLine (0.0f, 0.0f, static_cast<float> (getWidth()), 0.0f, 1.0f);
}

void UpdateNoticeBar::resized()
{
    auto r = getLocalBounds().reduced (8, 2);
    if (r.isEmpty())
        return;

    // Each piece is cut from what remains, so the order sets the positions: a bar 300 wide leaves
    // the label x = 8 to 176.
    dismissButton.setBounds (r.removeFromRight (20));
    r.removeFromRight (4);
    downloadButton.setBounds (r.removeFromRight (84));
    r.removeFromRight (8);
    messageLabel.setBounds (r);
}
} // namespace qlk::ui
