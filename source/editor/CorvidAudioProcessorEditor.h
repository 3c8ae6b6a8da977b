#pragma once

#include "FocusMark.h"
#include "PanelGeometry.h"
#include "PanelKnob.h"
#include "SSM2044LookAndFeel.h"
#include "ValueBubble.h"
#include "framework/ui/PrescaledImage.h"
#include "framework/ui/UpdateNoticeBar.h"
#include "source/processor/CorvidAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace crvd
{
// The front panel: the photographic artwork with invisible controls over the painted knobs and
// switches, readouts in the display windows, switch lamps, the envelope lamp and the output meter.
// Everything is laid out on a 920-wide design canvas and scaled uniformly (never up) to the
// editor's size.
class CorvidAudioProcessorEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit CorvidAudioProcessorEditor (CorvidAudioProcessor& p);
    ~CorvidAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int kNoticeBarHeight = 24;
    // The window's first and smallest sizes, as fractions of the design canvas; it never grows past it.
    static constexpr double kOpeningScale = 0.8;
    static constexpr double kSmallestScale = 0.5;

    // Opens the notice's download link. The default hands it to the system's browser; tests
    // replace it to record the link instead.
    static std::function<void (const juce::URL&)>& downloadLinkOpener();

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    void timerCallback() override;

    // The controls over the artwork, one row each: what a control drives and where it sits on the
    // panel. Set-up and layout walk the same rows, in the order the controls are added.
    template <typename Control, typename Attachment>
    struct BoundControl
    {
        Control& control;
        const char* parameterID;
        std::unique_ptr<Attachment>& attachment;
        panel::Bounds bounds;
        int focusMargin;
    };
    struct Readout
    {
        juce::Label& control;
        const char* parameterID;
        PanelKnob& knob;
        juce::String (*toText) (float);
        panel::Bounds bounds;
    };
    struct Lamp
    {
        juce::ImageComponent& control;
        panel::Bounds bounds;
    };
    std::array<BoundControl<PanelKnob, SliderAttachment>, 5> knobs();
    std::array<BoundControl<PanelSwitch, ButtonAttachment>, 3> switches();
    std::array<Readout, 4> readouts();
    std::array<Lamp, 4> switchLamps();

    void setUpSlider (PanelKnob& knob, const char* parameterID, std::unique_ptr<SliderAttachment>& attachment);
    void setUpToggle (juce::ToggleButton& button, const char* parameterID,
                      std::unique_ptr<ButtonAttachment>& attachment);
    void setUpLamp (juce::ImageComponent& lamp);
    void setUpValueLabel (juce::Label& label, const char* parameterID);
    void setUpKeyboardOrder();
    void updateValueLabels();
    void updateSwitchLamps();
    void updateLevelMeter();
    void updateEnvelopeLamp();
    double getContentScale() const;

    // Where the design canvas lands in the editor: its scale, then its offset and scaled size.
    struct CanvasPlacement
    {
        double scale = 1.0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    CanvasPlacement getCanvasPlacement() const;
    int getDesignHeight() const;
    void applySizeLimits();
    void refreshUpdateNotice();
    void openDownloadLink();

    CorvidAudioProcessor& processorRef;
    SSM2044LookAndFeel lookAndFeel;

    PanelKnob cutoffSlider, resonanceSlider, envelopeSlider, thresholdSlider, outputSlider;
    PanelSwitch bypassButton, bit12Button, monoSumButton;
    juce::ImageComponent effectOnLamp, effectOffLamp, bit12Lamp, monoSumLamp;
    juce::Label cutoffValueLabel, resonanceValueLabel, envelopeValueLabel, thresholdValueLabel;

    std::unique_ptr<SliderAttachment> cutoffAttachment, resonanceAttachment, envelopeAttachment, thresholdAttachment,
        outputAttachment;
    std::unique_ptr<ButtonAttachment> bypassAttachment, bit12Attachment, monoSumAttachment;

    juce::Typeface::Ptr valueTypeface;
    juce::Image panelImage;
    qlk::ui::PrescaledImage panelArtwork;
    juce::Image switchLampImage, meterGreenImage, meterYellowImage, meterRedImage, envelopeLampImage;

    int litMeterLamps = 0;
    std::array<juce::ImageComponent, 7> meterLamps;
    juce::ImageComponent envelopeLamp;
    bool envelopeLampLit = false;
    qlk::ui::UpdateNoticeBar updateNoticeBar;
    bool updateBarShown = false;
    FocusMark focusMark;     // after the controls it follows, so it is destroyed first
    ValueBubble valueBubble; // after the knobs it follows, so it is destroyed first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvidAudioProcessorEditor)
};
} // namespace crvd
