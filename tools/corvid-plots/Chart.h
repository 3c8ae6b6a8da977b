#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace crvd::plots
{
struct Axis
{
    double minimum = 0.0;
    double maximum = 1.0;
    bool logarithmic = false;

    // 0 at the minimum, 1 at the maximum.
    double proportion (double value) const;
};

struct Tick
{
    double value;
    juce::String label;
};

// One plot area with its two axes: maps data to pixels and draws grid, labels and curves.
class Chart
{
public:
    Chart (juce::Rectangle<float> area, Axis x, Axis y);

    float pixelX (double x) const;
    float pixelY (double y) const;
    juce::Point<float> pixel (double x, double y) const { return { pixelX (x), pixelY (y) }; }
    juce::Rectangle<float> getArea() const noexcept { return area; }

    // Plot background, grid lines at the ticks and the tick labels (x below, y to the left).
    void drawFrame (juce::Graphics& g, const std::vector<Tick>& xTicks, const std::vector<Tick>& yTicks,
                    bool labelX = true) const;
    void drawTitle (juce::Graphics& g, const juce::String& title) const;
    void drawXTitle (juce::Graphics& g, const juce::String& title) const;
    void drawYTitle (juce::Graphics& g, const juce::String& title) const;

    // A polyline through the points, clipped to the plot area.
    void strokeCurve (juce::Graphics& g, const std::vector<double>& xs, const std::vector<double>& ys,
                      juce::Colour colour, float thickness, bool dashed = false) const;
    void horizontalLine (juce::Graphics& g, double y, juce::Colour colour, float thickness, bool dashed) const;
    void verticalLine (juce::Graphics& g, double x, juce::Colour colour, float thickness, bool dashed) const;
    // A band between two x values over the full height.
    void shadeX (juce::Graphics& g, double fromX, double toX, juce::Colour colour) const;

private:
    juce::Rectangle<float> area;
    Axis xAxis, yAxis;
};

// Text with its anchor point: the justification says which side of the text the anchor is on.
void drawLabel (juce::Graphics& g, const juce::String& text, juce::Point<float> anchor,
                juce::Justification justification, const juce::Font& font, juce::Colour colour);

// A key: a short line in each colour, then its text, in one row from the left.
struct KeyEntry
{
    juce::String text;
    juce::Colour colour;
    bool dashed = false;
};
void drawKey (juce::Graphics& g, const std::vector<KeyEntry>& entries, juce::Point<float> topLeft);
} // namespace crvd::plots
