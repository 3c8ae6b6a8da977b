#include "CorvidAudioProcessorEditor.h"

#include "EditorAssets.h"
#include "LevelMeter.h"
#include "PanelGeometry.h"
#include "ParameterBinding.h"
#include "ValueEntry.h"
#include "source/processor/ParameterIds.h"
#include "source/processor/ParameterText.h"
#include "source/update/UpdateStatus.h"

namespace crvd
{
namespace
{
const juce::Colour kLetterboxColour { 0xff2a2a2a };
const juce::Colour kReadoutTextColour { 0xff241d12 };

juce::Rectangle<int> toRectangle (panel::Bounds b) { return { b.x, b.y, b.width, b.height }; }
} // namespace

CorvidAudioProcessorEditor::CorvidAudioProcessorEditor (CorvidAudioProcessor& p)
    : AudioProcessorEditor (p),
      processorRef (p),
      cutoffValueLabel ({}, {}),
      resonanceValueLabel ({}, {}),
      envelopeValueLabel ({}, {}),
      thresholdValueLabel ({}, {}),
      updateNoticeBar ([this] { openDownloadLink(); }, [] { updateNoticeDismissed = true; })
{
    valueTypeface = assets::readoutTypeface();
    panelImage = assets::image (assets::kPanel);
    panelArtwork = qlk::ui::PrescaledImage (panelImage);
    switchLampImage = assets::image (assets::kSwitchLamp);
    meterGreenImage = assets::image (assets::kMeterGreen);
    meterYellowImage = assets::image (assets::kMeterYellow);
    meterRedImage = assets::image (assets::kMeterRed);

    if (&getLookAndFeel() != &lookAndFeel)
        setLookAndFeel (&lookAndFeel);

    setUpSlider (cutoffSlider, ids::cutoff, cutoffAttachment);
    setUpSlider (resonanceSlider, ids::resonance, resonanceAttachment);
    setUpSlider (envelopeSlider, ids::envelopeAmount, envelopeAttachment);
    setUpSlider (thresholdSlider, ids::threshold, thresholdAttachment);
    setUpSlider (outputSlider, ids::outputLevel, outputAttachment);

    setUpToggle (bypassButton, ids::bypass, bypassAttachment);
    setUpToggle (bit12Button, ids::bit12, bit12Attachment);
    setUpToggle (monoSumButton, ids::monoSum, monoSumAttachment);

    setUpLamp (effectOffLamp);
    setUpLamp (effectOnLamp);
    setUpLamp (monoSumLamp);
    setUpLamp (bit12Lamp);

    setUpValueLabel (cutoffValueLabel, ids::cutoff);
    setUpValueLabel (resonanceValueLabel, ids::resonance);
    setUpValueLabel (envelopeValueLabel, ids::envelopeAmount);
    setUpValueLabel (thresholdValueLabel, ids::threshold);

    for (auto* slider : { &cutoffSlider, &resonanceSlider, &envelopeSlider, &thresholdSlider })
        slider->onValueChange = [this] { updateValueLabels(); };

    for (auto& lamp : meterLamps)
    {
        lamp.setImagePlacement (juce::RectanglePlacement::stretchToFit);
        lamp.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (lamp);
    }

    addChildComponent (updateNoticeBar);

    if (valueTypeface != nullptr)
        valueBubble.setFont (juce::Font (valueTypeface).withHeight (13.0f));
    for (auto* knob : { &cutoffSlider, &resonanceSlider, &envelopeSlider, &thresholdSlider, &outputSlider })
        valueBubble.follow (*knob);
    addChildComponent (valueBubble);
    setUpKeyboardOrder();

    setResizable (true, true);
    applySizeLimits();
    setSize (736, 337);

    updateValueLabels();
    updateSwitchLamps();
    refreshUpdateNotice(); // an editor opened after the result shows the notice at once
    startTimer (33);
}

CorvidAudioProcessorEditor::~CorvidAudioProcessorEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void CorvidAudioProcessorEditor::setUpSlider (PanelKnob& knob, const char* parameterID,
                                              std::unique_ptr<SliderAttachment>& attachment)
{
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (knob);
    attachment = bindSlider (processorRef.parameters, parameterID, knob);
    knob.setParameter (processorRef.parameters.getParameter (parameterID));
}

void CorvidAudioProcessorEditor::setUpToggle (juce::ToggleButton& button, const char* parameterID,
                                              std::unique_ptr<ButtonAttachment>& attachment)
{
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (button);
    attachment = bindButton (processorRef.parameters, parameterID, button);
    // The attachment notifies synchronously, so host automation of a switch moves its lamp too.
    button.onClick = [this] { updateSwitchLamps(); };
}

void CorvidAudioProcessorEditor::setUpLamp (juce::ImageComponent& lamp)
{
    lamp.setImagePlacement (juce::RectanglePlacement::stretchToFit);
    lamp.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (lamp);
}

void CorvidAudioProcessorEditor::setUpValueLabel (juce::Label& label, const char* parameterID)
{
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, kReadoutTextColour);
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    label.setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    label.setBorderSize (juce::BorderSize<int> (2));
    label.setInterceptsMouseClicks (false, false);
    if (valueTypeface != nullptr)
        label.setFont (juce::Font (valueTypeface).withHeight (14.0f));
    addAndMakeVisible (label);

    auto* parameter = processorRef.parameters.getParameter (parameterID);
    makeValueEntry (label, [parameter] { return parameter; }, [this] { updateValueLabels(); });
}

void CorvidAudioProcessorEditor::setUpKeyboardOrder()
{
    // Tab follows the panel as it reads: OUTPUT in the top strip, the four knobs from the left,
    // then the switches.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    int order = 1;
    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &outputSlider, &cutoffSlider, &resonanceSlider, &envelopeSlider, &thresholdSlider, &bypassButton,
             &monoSumButton, &bit12Button })
    {
        control->setWantsKeyboardFocus (true);
        control->setExplicitFocusOrder (order++);
    }
}

void CorvidAudioProcessorEditor::updateValueLabels()
{
    const auto show = [] (juce::Label& label, const juce::String& text) { label.setText (text, juce::dontSendNotification); };
    show (cutoffValueLabel, text::cutoffToText (static_cast<float> (cutoffSlider.getValue())));
    show (resonanceValueLabel, text::resonanceToText (static_cast<float> (resonanceSlider.getValue())));
    show (envelopeValueLabel, text::envelopeAmountToText (static_cast<float> (envelopeSlider.getValue())));
    show (thresholdValueLabel, text::decibelsToText (static_cast<float> (thresholdSlider.getValue())));
}

void CorvidAudioProcessorEditor::updateSwitchLamps()
{
    const bool bypassed = bypassButton.getToggleState();
    effectOnLamp.setImage (bypassed ? juce::Image() : switchLampImage);
    effectOffLamp.setImage (bypassed ? switchLampImage : juce::Image());
    bit12Lamp.setImage (bit12Button.getToggleState() ? switchLampImage : juce::Image());
    monoSumLamp.setImage (monoSumButton.getToggleState() ? switchLampImage : juce::Image());
}

void CorvidAudioProcessorEditor::updateLevelMeter()
{
    const float decibels = peakToMeterDecibels (processorRef.outputPeak.load (std::memory_order_relaxed));
    const int lit = levelToLampCount (bypassButton.getToggleState(), decibels);
    if (lit == litMeterLamps)
        return;

    litMeterLamps = lit;
    for (int i = 0; i < kMeterLampCount; ++i)
    {
        juce::Image wanted;
        if (i < lit)
        {
            switch (meterLampColour (i))
            {
                case MeterLampColour::green: wanted = meterGreenImage; break;
                case MeterLampColour::yellow: wanted = meterYellowImage; break;
                case MeterLampColour::red: wanted = meterRedImage; break;
            }
        }
        auto& lamp = meterLamps[static_cast<size_t> (i)];
        if (lamp.getImage() != wanted) // only lamps that change repaint
            lamp.setImage (wanted);
    }
}

void CorvidAudioProcessorEditor::timerCallback()
{
    updateLevelMeter();
    refreshUpdateNotice();
}

std::function<void (const juce::URL&)>& CorvidAudioProcessorEditor::downloadLinkOpener()
{
    static std::function<void (const juce::URL&)> opener = [] (const juce::URL& url) { url.launchInDefaultBrowser(); };
    return opener;
}

void CorvidAudioProcessorEditor::openDownloadLink()
{
    const auto* info = updateInfo.load (std::memory_order_acquire);
    if (info == nullptr || info->downloadUrl.empty())
        return;
    if (auto& opener = downloadLinkOpener())
        opener (juce::URL (juce::String::fromUTF8 (info->downloadUrl.c_str())));
}

void CorvidAudioProcessorEditor::refreshUpdateNotice()
{
    const bool show = updateState.load (std::memory_order_acquire) == kUpdateStateAvailable && ! updateNoticeDismissed;
    const auto* info = updateInfo.load (std::memory_order_acquire);

    if (show)
        updateNoticeBar.setMessage ("Update available: " + (info != nullptr ? juce::String::fromUTF8 (info->latestVersion.c_str()) : juce::String()));

    if (show == updateBarShown)
        return;

    updateBarShown = show;
    updateNoticeBar.setDownloadEnabled (info != nullptr && ! info->downloadUrl.empty());
    updateNoticeBar.setVisible (show);

    // Keep the current width scale while the design height changes.
    const double b = juce::jlimit (0.5, 1.0, getWidth() / static_cast<double> (kCanvasWidth));
    setSize (juce::roundToInt (kCanvasWidth * b), juce::roundToInt (getDesignHeight() * b));
    applySizeLimits();
    resized();
    repaint();
}

int CorvidAudioProcessorEditor::getDesignHeight() const
{
    return updateBarShown ? kPanelHeight + kNoticeBarHeight : kPanelHeight;
}

double CorvidAudioProcessorEditor::getContentScale() const
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return 1.0;
    return std::min ({ 1.0, w / static_cast<double> (kCanvasWidth), h / static_cast<double> (getDesignHeight()) });
}

void CorvidAudioProcessorEditor::applySizeLimits()
{
    const int designHeight = getDesignHeight();
    if (auto* c = getConstrainer())
        c->setFixedAspectRatio (std::max (0.0, kCanvasWidth / static_cast<double> (designHeight)));
    setResizeLimits (460, juce::roundToInt (designHeight * 0.5), kCanvasWidth, designHeight);
}

CorvidAudioProcessorEditor::CanvasPlacement CorvidAudioProcessorEditor::getCanvasPlacement() const
{
    // Centred, with integer divisions that truncate toward zero.
    CanvasPlacement canvas;
    canvas.scale = getContentScale();
    canvas.width = juce::roundToInt (kCanvasWidth * canvas.scale);
    canvas.height = juce::roundToInt (getDesignHeight() * canvas.scale);
    canvas.x = getWidth() / 2 - canvas.width / 2;
    canvas.y = getHeight() / 2 - canvas.height / 2;
    return canvas;
}

void CorvidAudioProcessorEditor::resized()
{
    cutoffSlider.setBounds (toRectangle (panel::kCutoffKnob));
    resonanceSlider.setBounds (toRectangle (panel::kResonanceKnob));
    envelopeSlider.setBounds (toRectangle (panel::kEnvelopeKnob));
    thresholdSlider.setBounds (toRectangle (panel::kThresholdKnob));
    outputSlider.setBounds (toRectangle (panel::kOutputKnob));
    cutoffValueLabel.setBounds (toRectangle (panel::kCutoffWindow));
    resonanceValueLabel.setBounds (toRectangle (panel::kResonanceWindow));
    envelopeValueLabel.setBounds (toRectangle (panel::kEnvelopeWindow));
    thresholdValueLabel.setBounds (toRectangle (panel::kThresholdWindow));
    for (size_t i = 0; i < meterLamps.size(); ++i)
        meterLamps[i].setBounds (toRectangle (panel::kMeterLamps[i]));
    bypassButton.setBounds (toRectangle (panel::kBypassSwitch));
    monoSumButton.setBounds (toRectangle (panel::kMonoSumSwitch));
    bit12Button.setBounds (toRectangle (panel::kBit12Switch));
    effectOffLamp.setBounds (toRectangle (panel::kEffectOffLamp));
    effectOnLamp.setBounds (toRectangle (panel::kEffectOnLamp));
    monoSumLamp.setBounds (toRectangle (panel::kMonoSumLamp));
    bit12Lamp.setBounds (toRectangle (panel::kBit12Lamp));
    if (updateBarShown)
        updateNoticeBar.setBounds (0, kPanelHeight, kCanvasWidth, kNoticeBarHeight);

    const auto canvas = getCanvasPlacement();
    const auto transform = juce::AffineTransform (static_cast<float> (canvas.scale), 0.0f, static_cast<float> (canvas.x),
                                                  0.0f, static_cast<float> (canvas.scale), static_cast<float> (canvas.y));

    for (auto* child : getChildren())
        if (child != resizableCorner.get())
            child->setTransform (transform);
}

void CorvidAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (kLetterboxColour);

    // The artwork covers the panel only; the notice bar paints itself below it.
    const auto canvas = getCanvasPlacement();
    const juce::Rectangle<float> area (static_cast<float> (canvas.x), static_cast<float> (canvas.y),
                                       static_cast<float> (canvas.width),
                                       static_cast<float> (juce::roundToInt (kPanelHeight * canvas.scale)));

    paintPanelArtwork (g, panelArtwork, area);
}
} // namespace crvd
