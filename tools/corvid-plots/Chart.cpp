/*
 * Maps data values to pixels inside one rectangle and draws a plot's frame, titles, curves, lines
 * and bands there. Values go through Axis::proportion and then pixelX or pixelY before they reach
 * the graphics context. The chart keeps no record of what it has painted, so call order is layer
 * order: drawFrame fills the background and has to come first, and later shapes cover earlier
 * ones. drawLabel and drawKey take plain pixel positions and need no chart.
 */
#include "Chart.h"

#include "PlotStyle.h"

#include <cmath>

namespace crvd::plots
{
namespace
{
// Uses the colour already set on g. createDashedStroke gives the outline of the dashes with the
// thickness included, so that path is filled; stroking it would thicken it again.
void strokeOrDash (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& stroke, bool dashed)
{
    if (! dashed)
    {
        g.strokePath (path, stroke);
        return;
    }
    const float pattern[] = { 6.0f, 4.0f };
    juce::Path dashes;
    stroke.createDashedStroke (dashes, path, pattern, 2);
    g.fillPath (dashes);
}
} // namespace

double Axis::proportion (double value) const
{
    // A logarithmic axis needs a minimum and values above zero. From 200 to 20000, the value 2000
    // gives log 10 / log 100 = 0.5, the middle. Nothing is clamped: values off the axis give
    // results below 0 or above 1, and callers clip where it matters.
    if (logarithmic)
        return std::log (value / minimum) / std::log (maximum / minimum);
    return (value - minimum) / (maximum - minimum);
}

Chart::Chart (juce::Rectangle<float> areaToUse, Axis x, Axis y) : area (areaToUse), xAxis (x), yAxis (y) {}

float Chart::pixelX (double x) const
{
    return area.getX() + static_cast<float> (xAxis.proportion (x)) * area.getWidth();
}

float Chart::pixelY (double y) const
{
    // Pixel y grows downwards, so the proportion is taken off the bottom edge: on a -60 to 0 axis
    // 110 high with its bottom at 176, -30 lands at 121.
    return area.getBottom() - static_cast<float> (yAxis.proportion (y)) * area.getHeight();
}

void Chart::drawFrame (juce::Graphics& g, const std::vector<Tick>& xTicks, const std::vector<Tick>& yTicks,
                       bool labelX) const
{
    g.setColour (style::plotFill);
    g.fillRect (area);

    g.setColour (style::grid);
    for (const auto& tick : xTicks)
        g.drawVerticalLine (juce::roundToInt (pixelX (tick.value)), area.getY(), area.getBottom());
    for (const auto& tick : yTicks)
        g.drawHorizontalLine (juce::roundToInt (pixelY (tick.value)), area.getX(), area.getRight());

    g.setColour (style::frame);
    g.drawRect (area, 1.0f);

    // Tick labels lie outside the plot area, so no clip may be active here. Ticks are not checked
    // against the axis; one out of range would put its grid line outside the frame.
    const auto font = style::tickFont();
    if (labelX)
        for (const auto& tick : xTicks)
            drawLabel (g, tick.label, { pixelX (tick.value), area.getBottom() + 4.0f }, juce::Justification::centredTop,
                       font, style::quietText);
    for (const auto& tick : yTicks)
        drawLabel (g, tick.label, { area.getX() - 6.0f, pixelY (tick.value) }, juce::Justification::centredRight, font,
                   style::quietText);
}

void Chart::drawTitle (juce::Graphics& g, const juce::String& title) const
{
    drawLabel (g, title, { area.getX(), area.getY() - 6.0f }, juce::Justification::bottomLeft, style::titleFont(),
               style::text);
}

void Chart::drawXTitle (juce::Graphics& g, const juce::String& title) const
{
    drawLabel (g, title, { area.getCentreX(), area.getBottom() + 22.0f }, juce::Justification::centredTop,
               style::noteFont(), style::text);
}

void Chart::drawYTitle (juce::Graphics& g, const juce::String& title) const
{
    // Rotated a quarter turn, centred on the axis, left of the tick labels.
    const juce::Point<float> centre { area.getX() - 46.0f, area.getCentreY() };
    // Restores the transform on return; without it everything drawn later would be rotated too.
    // The negative angle makes the title read upwards.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));
    drawLabel (g, title, centre, juce::Justification::centred, style::noteFont(), style::text);
}

void Chart::strokeCurve (juce::Graphics& g, const std::vector<double>& xs, const std::vector<double>& ys,
                         juce::Colour colour, float thickness, bool dashed) const
{
    juce::Path path;
    // Stops at the shorter of the two vectors, so a surplus x or y is ignored and empty input
    // draws nothing.
    for (size_t i = 0; i < xs.size() && i < ys.size(); ++i)
    {
        // Only values beyond any sensible range are held, so that lines keep their slope up to the clip.
        const float y = juce::jlimit (area.getY() - 1.0e4f, area.getBottom() + 1.0e4f, pixelY (ys[i]));
        if (i == 0)
            path.startNewSubPath (pixelX (xs[i]), y);
        else
            path.lineTo (pixelX (xs[i]), y);
    }

    // The clip must end with this call, because labels drawn afterwards sit outside the plot area.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area.toNearestIntEdges());
    g.setColour (colour);
    juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    strokeOrDash (g, path, stroke, dashed);
}

void Chart::horizontalLine (juce::Graphics& g, double y, juce::Colour colour, float thickness, bool dashed) const
{
    // Going through strokeCurve brings the clip with it, so a level outside the y axis does not
    // spill over the frame.
    strokeCurve (g, { xAxis.minimum, xAxis.maximum }, { y, y }, colour, thickness, dashed);
}

void Chart::verticalLine (juce::Graphics& g, double x, juce::Colour colour, float thickness, bool dashed) const
{
    // Unlike horizontalLine this does not clip, so x has to lie on the axis.
    juce::Path path;
    path.startNewSubPath (pixelX (x), area.getY());
    path.lineTo (pixelX (x), area.getBottom());
    g.setColour (colour);
    juce::PathStrokeType stroke (thickness);
    strokeOrDash (g, path, stroke, dashed);
}

void Chart::shadeX (juce::Graphics& g, double fromX, double toX, juce::Colour colour) const
{
    g.setColour (colour);
    // The intersection trims a band that starts before or ends after the axis. fromX must not
    // exceed toX.
    g.fillRect (juce::Rectangle<float>::leftTopRightBottom (pixelX (fromX), area.getY(), pixelX (toX), area.getBottom())
                    .getIntersection (area));
}

void drawLabel (juce::Graphics& g, const juce::String& text, juce::Point<float> anchor,
                juce::Justification justification, const juce::Font& font, juce::Colour colour)
{
    const float width = font.getStringWidthFloat (text) + 2.0f;
    const float height = font.getHeight();
    // Starts centred on the anchor, then moves the box if a side is named. With the anchor at x =
    // 66 and a box 40 wide, left gives 66, right gives 26 and centred keeps 46.
    float x = anchor.x - width / 2.0f;
    float y = anchor.y - height / 2.0f;
    if (justification.testFlags (juce::Justification::left))
        x = anchor.x;
    else if (justification.testFlags (juce::Justification::right))
        x = anchor.x - width;
    if (justification.testFlags (juce::Justification::top))
        y = anchor.y;
    else if (justification.testFlags (juce::Justification::bottom))
        y = anchor.y - height;

    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, juce::Rectangle<float> (x, y, width, height), juce::Justification::centred, false);
}

void drawKey (juce::Graphics& g, const std::vector<KeyEntry>& entries, juce::Point<float> topLeft)
{
    const auto font = style::noteFont();
    float x = topLeft.x;
    const float y = topLeft.y + font.getHeight() / 2.0f;
    for (const auto& entry : entries)
    {
        juce::Path line;
        line.startNewSubPath (x, y);
        line.lineTo (x + 22.0f, y);
        g.setColour (entry.colour);
        juce::PathStrokeType stroke (2.5f);
        if (entry.dashed)
        {
            const float pattern[] = { 5.0f, 3.0f };
            juce::Path dashes;
            stroke.createDashedStroke (dashes, line, pattern, 2);
            g.fillPath (dashes);
        }
        else
        {
            g.strokePath (line, stroke);
        }
        // Each entry advances x by 28 for the line and its gap, then by the text width plus 22. A
        // 40 wide text therefore moves the next entry 90 to the right; the row does not wrap.
        x += 28.0f;
        drawLabel (g, entry.text, { x, y }, juce::Justification::centredLeft, font, style::text);
        x += font.getStringWidthFloat (entry.text) + 22.0f;
    }
}
} // namespace crvd::plots
