#pragma once

#include "KeelLookAndFeel.h"

#include <functional>

namespace qlk::ui
{
// A slim banner: a one-line message, a "Download" button and an "x" close button. It knows nothing
// about updates; its owner sets the message, shows and places it, enables Download and supplies
// the two actions. It never hides itself.
class UpdateNoticeBar : public juce::Component
{
public:
    UpdateNoticeBar (std::function<void()> onDownload, std::function<void()> onDismiss);
    ~UpdateNoticeBar() override;

    // Changes the label only when the text differs, so an unchanged message repaints nothing.
    void setMessage (const juce::String& text);
    void setDownloadEnabled (bool enabled);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    KeelLookAndFeel lookAndFeel;
    std::function<void()> onDownload;
    std::function<void()> onDismiss;
    juce::Label messageLabel;
    juce::TextButton downloadButton;
    juce::TextButton dismissButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateNoticeBar)
};
} // namespace qlk::ui
