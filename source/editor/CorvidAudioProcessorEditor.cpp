/*
 * Builds the plug-in's panel window, ties its controls to the processor's parameters and keeps
 * lamps, readouts and the update notice current. Small tables of references to the member controls
 * drive both set-up and layout. Parameter changes arrive through the attachments and the controls'
 * callbacks, while the output level, the envelope flag and the update result are atomics polled by
 * a timer. Layout works in fixed design pixels, and one shared transform fits the children to the
 * window. Showing or hiding the notice changes the design height, so size, limits and layout are
 * then redone together.
 */
#include "CorvidAudioProcessorEditor.h"

#include "EditorAssets.h"
#include "LevelMeter.h"
#include "PanelGeometry.h"
#include "ParameterBinding.h"
#include "ValueEntry.h"
#include "source/processor/parameters/ParameterIds.h"
#include "source/processor/parameters/ParameterText.h"
#include "source/update/UpdateStatus.h"

namespace crvd
{
namespace
{
const juce::Colour kLetterboxColour { 0xff2a2a2a };
const juce::Colour kReadoutTextColour { 0xff241d12 };

juce::Rectangle<int> toRectangle (panel::Bounds b) { return { b.x, b.y, b.width, b.height }; }

// Lays out controls in design pixels; resized() then scales the canvas as a whole.
template <typename Rows>
void placeOnPanel (const Rows& rows)
{
    for (auto& row : rows)
        row.control.setBounds (toRectangle (row.bounds));
}
} // namespace

// The dismiss callback captures nothing because its flag is not a member: a dismissal outlives
// this editor. The bar itself disappears at the next timer tick, when refreshUpdateNotice() reads
// the flag.
CorvidAudioProcessorEditor::CorvidAudioProcessorEditor (CorvidAudioProcessor& p)
    : AudioProcessorEditor (p),
      processorRef (p),
      cutoffValueLabel ({}, {}),
      resonanceValueLabel ({}, {}),
      envelopeValueLabel ({}, {}),
      thresholdValueLabel ({}, {}),
      updateNoticeBar ([this] { openDownloadLink(); }, [] { updateNoticeDismissed = true; })
{
    // Typeface and images come first: setUpValueLabel() reads the typeface, and
    // updateSwitchLamps() copies the lamp image into the lamps.
    valueTypeface = assets::readoutTypeface();
    panelImage = assets::image (assets::Artwork::panel);
    panelArtwork = qlk::ui::PrescaledImage (panelImage);
    switchLampImage = assets::image (assets::Artwork::switchLamp);
    meterGreenImage = assets::image (assets::Artwork::meterGreenLamp);
    meterYellowImage = assets::image (assets::Artwork::meterYellowLamp);
    meterRedImage = assets::image (assets::Artwork::meterRedLamp);
    envelopeLampImage = assets::image (assets::Artwork::envelopeLamp);

    if (&getLookAndFeel() != &lookAndFeel)
        setLookAndFeel (&lookAndFeel);

    for (auto& knob : knobs())
        setUpSlider (knob.control, knob.parameterID, knob.attachment);
    for (auto& button : switches())
        setUpToggle (button.control, button.parameterID, button.attachment);
    for (auto& lamp : switchLamps())
        setUpLamp (lamp.control);
    for (auto& readout : readouts()) // the output knob has none
    {
        setUpValueLabel (readout.control, readout.parameterID);
        // Any knob's change rewrites all four readouts, which spares a separate callback for each
        // label.
        readout.knob.onValueChange = [this]
        {
            updateValueLabels();
        };
    }
    for (auto& lamp : meterLamps)
        setUpLamp (lamp);
    setUpLamp (envelopeLamp);

    // Added hidden; refreshUpdateNotice() decides when it shows.
    addChildComponent (updateNoticeBar);

    for (auto& knob : knobs())
        focusMark.follow (knob.control, knob.focusMargin);
    for (auto& button : switches())
        focusMark.follow (button.control, button.focusMargin);
    // Later children are drawn in front, so the mark and then the value bubble are added after the
    // controls they cover.
    addChildComponent (focusMark);

    if (valueTypeface != nullptr)
        valueBubble.setFont (juce::Font (valueTypeface).withHeight (13.0f));
    for (auto& knob : knobs())
        valueBubble.follow (knob.control);
    addChildComponent (valueBubble);
    setUpKeyboardOrder();

    setResizable (true, true);
    applySizeLimits();
    // setSize() calls resized() at once, and that only transforms children already added, so this
    // must follow the set-up above. The 920-pixel canvas opens 736 pixels wide.
    setSize (juce::roundToInt (panel::kCanvasWidth * kOpeningScale),
             juce::roundToInt (panel::kPanelHeight * kOpeningScale));

    // The callbacks were installed after the attachments had been made, so the first texts and
    // lamp states are written explicitly.
    updateValueLabels();
    updateSwitchLamps();
    processorRef.envelopeRan.store (false, std::memory_order_relaxed); // what ran before it opened is gone
    refreshUpdateNotice(); // an editor opened after the result shows the notice at once
    // About 30 ticks a second.
    startTimer (33);
}

CorvidAudioProcessorEditor::~CorvidAudioProcessorEditor()
{
    stopTimer();
    // The look and feel is a member and is destroyed before the Component base, which must not be
    // left pointing at it.
    setLookAndFeel (nullptr);
}

// The rows hold references, so filling row.attachment fills the member itself. The array is
// rebuilt on each call and costs little; a range-for keeps the temporary alive for the whole loop.
std::array<CorvidAudioProcessorEditor::BoundControl<PanelKnob, CorvidAudioProcessorEditor::SliderAttachment>, 5>
CorvidAudioProcessorEditor::knobs()
{
    return { { { cutoffSlider, ids::cutoff, cutoffAttachment, panel::kCutoffKnob, panel::kKnobFocusMargin },
               { resonanceSlider, ids::resonance, resonanceAttachment, panel::kResonanceKnob, panel::kKnobFocusMargin },
               { envelopeSlider, ids::envelopeAmount, envelopeAttachment, panel::kEnvelopeKnob,
                 panel::kKnobFocusMargin },
               { thresholdSlider, ids::threshold, thresholdAttachment, panel::kThresholdKnob, panel::kKnobFocusMargin },
               { outputSlider, ids::outputLevel, outputAttachment, panel::kOutputKnob, panel::kOutputFocusMargin } } };
}

std::array<CorvidAudioProcessorEditor::BoundControl<PanelSwitch, CorvidAudioProcessorEditor::ButtonAttachment>, 3>
CorvidAudioProcessorEditor::switches()
{
    // This order governs set-up and layout only. Tab order is set separately in
    // setUpKeyboardOrder(), where mono sum comes before 12-bit.
    return { { { bypassButton, ids::bypass, bypassAttachment, panel::kBypassSwitch, panel::kSwitchFocusMargin },
               { bit12Button, ids::bit12, bit12Attachment, panel::kBit12Switch, panel::kSwitchFocusMargin },
               { monoSumButton, ids::monoSum, monoSumAttachment, panel::kMonoSumSwitch, panel::kSwitchFocusMargin } } };
}

std::array<CorvidAudioProcessorEditor::Readout, 4> CorvidAudioProcessorEditor::readouts()
{
    // The parameter and the knob in a row must belong together: the text shown comes from the
    // knob's value, while value entry on the label works on the parameter.
    return { { { cutoffValueLabel, ids::cutoff, cutoffSlider, text::cutoffToText, panel::kCutoffWindow },
               { resonanceValueLabel, ids::resonance, resonanceSlider, text::resonanceToText, panel::kResonanceWindow },
               { envelopeValueLabel, ids::envelopeAmount, envelopeSlider, text::envelopeAmountToText,
                 panel::kEnvelopeWindow },
               { thresholdValueLabel, ids::threshold, thresholdSlider, text::decibelsToText,
                 panel::kThresholdWindow } } };
}

std::array<CorvidAudioProcessorEditor::Lamp, 4> CorvidAudioProcessorEditor::switchLamps()
{
    return { { { effectOffLamp, panel::kEffectOffLamp },
               { effectOnLamp, panel::kEffectOnLamp },
               { monoSumLamp, panel::kMonoSumLamp },
               { bit12Lamp, panel::kBit12Lamp } } };
}

void CorvidAudioProcessorEditor::setUpSlider (PanelKnob& knob, const char* parameterID,
                                              std::unique_ptr<SliderAttachment>& attachment)
{
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // No text box: the value appears in the readouts and the value bubble instead.
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (knob);
    // The attachments are declared after the controls in the class, so they are destroyed first
    // and never outlive the knob they are bound to.
    attachment = bindSlider (processorRef.parameters, parameterID, knob);
    knob.setParameter (processorRef.parameters.getParameter (parameterID));
}

void CorvidAudioProcessorEditor::setUpToggle (juce::ToggleButton& button, const char* parameterID,
                                              std::unique_ptr<ButtonAttachment>& attachment)
{
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (button);
    // Whatever binding does to the toggle state happens before onClick is set, so the constructor
    // refreshes the lamps once itself.
    attachment = bindButton (processorRef.parameters, parameterID, button);
    // The attachment notifies synchronously, so host automation of a switch moves its lamp too.
    button.onClick = [this]
    {
        updateSwitchLamps();
    };
}

void CorvidAudioProcessorEditor::setUpLamp (juce::ImageComponent& lamp)
{
    lamp.setImagePlacement (juce::RectanglePlacement::stretchToFit);
    // Clicks pass through to whatever lies beneath the lamp.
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
    // Without the typeface the label keeps its default font.
    if (valueTypeface != nullptr)
        label.setFont (juce::Font (valueTypeface).withHeight (14.0f));
    addAndMakeVisible (label);

    // The processor owns the parameter and outlives its editor, so the lambda below may keep the
    // raw pointer.
    auto* parameter = processorRef.parameters.getParameter (parameterID);
    makeValueEntry (
        label, [parameter] { return parameter; }, [this] { updateValueLabels(); });
}

void CorvidAudioProcessorEditor::setUpKeyboardOrder()
{
    // Tab follows the panel as it reads: OUTPUT in the top strip, the four knobs from the left,
    // then the switches.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    // Starts at 1 because JUCE takes 0 as "no explicit order" and puts such components last.
    int order = 1;
    for (juce::Component* control :
         std::initializer_list<juce::Component*> { &outputSlider, &cutoffSlider, &resonanceSlider, &envelopeSlider,
                                                   &thresholdSlider, &bypassButton, &monoSumButton, &bit12Button })
    {
        control->setWantsKeyboardFocus (true);
        control->setExplicitFocusOrder (order++);
    }
}

void CorvidAudioProcessorEditor::updateValueLabels()
{
    // The text is set without notification, so a refresh is not mistaken for an edit of the label.
    for (auto& readout : readouts())
        readout.control.setText (readout.toText (static_cast<float> (readout.knob.getValue())),
                                 juce::dontSendNotification);
}

void CorvidAudioProcessorEditor::updateSwitchLamps()
{
    // The two effect lamps are opposites: with bypass on, the "off" lamp gets the image and the
    // "on" lamp an empty one, which draws nothing.
    const bool bypassed = bypassButton.getToggleState();
    effectOnLamp.setImage (bypassed ? juce::Image() : switchLampImage);
    effectOffLamp.setImage (bypassed ? switchLampImage : juce::Image());
    bit12Lamp.setImage (bit12Button.getToggleState() ? switchLampImage : juce::Image());
    monoSumLamp.setImage (monoSumButton.getToggleState() ? switchLampImage : juce::Image());
}

void CorvidAudioProcessorEditor::updateLevelMeter()
{
    // Relaxed order is enough, since the peak is a single number and no other data is read on the
    // strength of it.
    const float decibels = peakToMeterDecibels (processorRef.outputPeak.load (std::memory_order_relaxed));
    const int lit = levelToLampCount (bypassButton.getToggleState(), decibels);
    // Most of the work is skipped while the count stays the same. The initial count of 0 matches
    // lamps that start without an image.
    if (lit == litMeterLamps)
        return;

    litMeterLamps = lit;
    // kMeterLampCount must not exceed the seven elements of meterLamps, as the index is not
    // checked. Going from 3 to 5 lit lamps changes only indices 3 and 4.
    for (int i = 0; i < kMeterLampCount; ++i)
    {
        // Stays null for an unlit lamp.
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
        // Comparing images compares their shared pixel data pointers, not the pixels, so the test
        // is cheap.
        if (lamp.getImage() != wanted) // only lamps that change repaint
            lamp.setImage (wanted);
    }
}

// The exchange reads and clears in one step; a separate load and store could wipe out a flag
// raised in between. However short the envelope, the lamp lights at the next tick and goes out one
// tick later unless the flag was raised again.
void CorvidAudioProcessorEditor::updateEnvelopeLamp()
{
    // Taking the flag clears it: the lamp shows whether an envelope ran since the previous tick.
    const bool lit = processorRef.envelopeRan.exchange (false, std::memory_order_relaxed);
    if (lit == envelopeLampLit)
        return;
    envelopeLampLit = lit;
    envelopeLamp.setImage (lit ? envelopeLampImage : juce::Image());
}

// JUCE calls this on the message thread, so components may be touched here; values from outside
// the editor are read through atomics.
void CorvidAudioProcessorEditor::timerCallback()
{
    updateLevelMeter();
    updateEnvelopeLamp();
    refreshUpdateNotice();
}

std::function<void (const juce::URL&)>& CorvidAudioProcessorEditor::downloadLinkOpener()
{
    // Created on first use and returned by reference, so assigning to the result changes the
    // opener for every editor in the process.
    static std::function<void (const juce::URL&)> opener = [] (const juce::URL& url)
    {
        url.launchInDefaultBrowser();
    };
    return opener;
}

void CorvidAudioProcessorEditor::openDownloadLink()
{
    const auto* info = updateInfo.load (std::memory_order_acquire);
    // Covers both a result that has not been published and one without a link.
    if (info == nullptr || info->downloadUrl.empty())
        return;
    // The opener can be replaced by an empty function, and calling that would throw.
    if (auto& opener = downloadLinkOpener())
        opener (juce::URL (juce::String::fromUTF8 (info->downloadUrl.c_str())));
}

void CorvidAudioProcessorEditor::refreshUpdateNotice()
{
    // The state is read before the info, both with acquire: if the writer stores the info first
    // and then releases the state, seeing "available" guarantees that the info is visible too.
    const bool show = updateState.load (std::memory_order_acquire) == kUpdateStateAvailable && ! updateNoticeDismissed;
    const auto* info = updateInfo.load (std::memory_order_acquire);

    // Done ahead of the early return, so the text follows the info while the bar stays up. Without
    // info the message simply ends after the colon.
    if (show)
        updateNoticeBar.setMessage (
            "Update available: "
            + (info != nullptr ? juce::String::fromUTF8 (info->latestVersion.c_str()) : juce::String()));

    // Everything below runs only when the bar appears or disappears.
    if (show == updateBarShown)
        return;

    // Must change before the sizing below, because getDesignHeight() depends on it.
    updateBarShown = show;
    updateNoticeBar.setDownloadEnabled (info != nullptr && ! info->downloadUrl.empty());
    updateNoticeBar.setVisible (show);

    // Keep the current width scale while the design height changes.
    const double b = juce::jlimit (kSmallestScale, 1.0, getWidth() / static_cast<double> (panel::kCanvasWidth));
    // At a width of 736 the scale is 0.8, so the 24-pixel bar adds about 19 pixels to the height
    // and the width stays 736.
    setSize (juce::roundToInt (panel::kCanvasWidth * b), juce::roundToInt (getDesignHeight() * b));
    applySizeLimits();
    // setSize() does not call resized() when the size comes out unchanged, yet the bar still needs
    // its bounds and the children their new transform.
    resized();
    repaint();
}

int CorvidAudioProcessorEditor::getDesignHeight() const
{
    return updateBarShown ? panel::kPanelHeight + kNoticeBarHeight : panel::kPanelHeight;
}

double CorvidAudioProcessorEditor::getContentScale() const
{
    const int w = getWidth(), h = getHeight();
    // An editor without a size yet would give a scale of zero, and a transform built from that
    // cannot be inverted.
    if (w <= 0 || h <= 0)
        return 1.0;
    // The tighter direction wins and 1.0 caps the result: an editor 460 wide gives 0.5 if its
    // height allows at least that.
    return std::min (
        { 1.0, w / static_cast<double> (panel::kCanvasWidth), h / static_cast<double> (getDesignHeight()) });
}

// Has to be called again whenever the design height changes, since the ratio and both height
// limits derive from it. The width may range from 460 to 920.
void CorvidAudioProcessorEditor::applySizeLimits()
{
    const int designHeight = getDesignHeight();
    if (auto* c = getConstrainer())
        c->setFixedAspectRatio (std::max (0.0, panel::kCanvasWidth / static_cast<double> (designHeight)));
    setResizeLimits (juce::roundToInt (panel::kCanvasWidth * kSmallestScale),
                     juce::roundToInt (designHeight * kSmallestScale), panel::kCanvasWidth, designHeight);
}

CorvidAudioProcessorEditor::CanvasPlacement CorvidAudioProcessorEditor::getCanvasPlacement() const
{
    // Centred, with integer divisions that truncate toward zero.
    CanvasPlacement canvas;
    // resized() and paint() both take their geometry from here, which keeps the controls aligned
    // with the artwork.
    canvas.scale = getContentScale();
    canvas.width = juce::roundToInt (panel::kCanvasWidth * canvas.scale);
    canvas.height = juce::roundToInt (getDesignHeight() * canvas.scale);
    // With an editor 737 wide and a canvas 736 wide, x is 368 - 368 = 0 and the spare pixel falls
    // on the right.
    canvas.x = getWidth() / 2 - canvas.width / 2;
    canvas.y = getHeight() / 2 - canvas.height / 2;
    return canvas;
}

void CorvidAudioProcessorEditor::resized()
{
    placeOnPanel (knobs());
    placeOnPanel (readouts());
    // kMeterLamps needs an entry for each element of meterLamps.
    for (size_t i = 0; i < meterLamps.size(); ++i)
        meterLamps[i].setBounds (toRectangle (panel::kMeterLamps[i]));
    envelopeLamp.setBounds (toRectangle (panel::kEnvelopeLamp));
    placeOnPanel (switches());
    placeOnPanel (switchLamps());
    if (updateBarShown)
        updateNoticeBar.setBounds (0, panel::kPanelHeight, panel::kCanvasWidth, kNoticeBarHeight);

    const auto canvas = getCanvasPlacement();
    const auto transform = juce::AffineTransform (static_cast<float> (canvas.scale), 0.0f,
                                                  static_cast<float> (canvas.x), 0.0f,
                                                  static_cast<float> (canvas.scale), static_cast<float> (canvas.y));

    // The focus mark and the value bubble get the same transform, so the mark can copy a control's
    // design-pixel bounds directly. The resize corner belongs to the window's real corner and
    // stays unscaled.
    for (auto* child : getChildren())
        if (child != resizableCorner.get())
            child->setTransform (transform);
}

void CorvidAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Shows wherever the canvas does not fill the editor.
    g.fillAll (kLetterboxColour);

    // The artwork covers the panel only; the notice bar paints itself below it.
    const auto canvas = getCanvasPlacement();
    // The height is computed from the panel, not taken from canvas.height, which includes the
    // notice bar while it is shown and would stretch the artwork.
    const juce::Rectangle<float> area (static_cast<float> (canvas.x), static_cast<float> (canvas.y),
                                       static_cast<float> (canvas.width),
                                       static_cast<float> (juce::roundToInt (panel::kPanelHeight * canvas.scale)));

    paintPanelArtwork (g, panelArtwork, area);
}
} // namespace crvd
