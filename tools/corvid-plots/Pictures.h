#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace crvd::plots
{
struct PictureOptions
{
    double sampleRate = 44100.0;
    float scale = 2.0f; // pixels per layout unit; the layout is about 800 units wide
};

// Each picture measures the real engine (or calls its own stage functions) and draws the result.
juce::Image drawResponsePicture (const PictureOptions& options);
juce::Image drawEnvelopePicture (const PictureOptions& options);
juce::Image drawSaturationPicture (const PictureOptions& options);
juce::Image drawQuantisePicture (const PictureOptions& options);
juce::Image drawMeterPicture (const PictureOptions& options);

struct Picture
{
    const char* fileName;
    juce::Image (*draw) (const PictureOptions&);
};

// Every picture of the user guide, in the order the guide shows them.
const std::vector<Picture>& allPictures();

// A picture of width x height layout units on the plots' background, at the given scale.
juce::Image paintPicture (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint);

// A number with `decimals` places, as the pictures label them.
juce::String formatNumber (double value, int decimals);
} // namespace crvd::plots
