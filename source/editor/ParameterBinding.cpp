/*
 * Attaches sliders and buttons to parameters by ID and paints the panel's background. Both bind
 * functions share one template, and both paint functions end in the same flat fill when there is
 * no valid image.
 */
#include "ParameterBinding.h"

namespace crvd
{
namespace
{
juce::String titleFor (const juce::RangedAudioParameter* parameter)
{
    return parameter != nullptr ? parameter->getName (64) : juce::String();
}

template <typename Attachment, typename Control>
std::unique_ptr<Attachment> bind (juce::AudioProcessorValueTreeState& parameters, const char* parameterID,
                                  Control& control)
{
    auto* parameter = parameters.getParameter (parameterID);
    // Set before the null check, so an unknown ID also clears a title the control had earlier.
    control.setTitle (titleFor (parameter));
    if (parameter == nullptr)
        return nullptr;
    // The attachment refers to both the control and the parameter state, so its owner must destroy
    // it before either of them.
    return std::make_unique<Attachment> (parameters, parameterID, control);
}
} // namespace

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
bindSlider (juce::AudioProcessorValueTreeState& parameters, const char* parameterID, juce::Slider& slider)
{
    return bind<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterID, slider);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
bindButton (juce::AudioProcessorValueTreeState& parameters, const char* parameterID, juce::Button& button)
{
    return bind<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, parameterID, button);
}

void paintPanelArtwork (juce::Graphics& g, const juce::Image& panel, juce::Rectangle<float> area)
{
    if (panel.isValid())
    {
        // Fills the whole area, without keeping the image's own proportions.
        g.drawImage (panel, area, juce::RectanglePlacement::stretchToFit);
        return;
    }
    g.setColour (juce::Colour (0xff565769));
    g.fillRect (area);
}

void paintPanelArtwork (juce::Graphics& g, qlk::ui::PrescaledImage& panel, juce::Rectangle<float> area)
{
    // An invalid source goes to the overload above, which then takes its flat fill branch.
    if (panel.getSource().isValid())
        panel.draw (g, area);
    else
        paintPanelArtwork (g, panel.getSource(), area);
}
} // namespace crvd
