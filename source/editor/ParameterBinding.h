#pragma once

#include "framework/ui/PrescaledImage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace crvd
{
// Binds a control to a parameter by ID and gives it the parameter's name as its accessibility
// title. An unknown ID leaves the control unattached (null) with an empty title; it then works as
// a plain control.
std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
bindSlider (juce::AudioProcessorValueTreeState& parameters, const char* parameterID, juce::Slider& slider);

std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
bindButton (juce::AudioProcessorValueTreeState& parameters, const char* parameterID, juce::Button& button);

// The panel artwork over the canvas area, or a flat fill when the artwork is missing.
void paintPanelArtwork (juce::Graphics& g, const juce::Image& panel, juce::Rectangle<float> area);

// The same from the artwork's filtered copy for the size it covers, so small print stays legible
// when the window is small.
void paintPanelArtwork (juce::Graphics& g, qlk::ui::PrescaledImage& panel, juce::Rectangle<float> area);
} // namespace crvd
