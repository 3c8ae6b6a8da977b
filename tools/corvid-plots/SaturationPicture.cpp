/*
 * Draws the saturation stage's transfer curve, and a close-up that folds the negative half over
 * the positive one to show that they bend and level off at different sizes. The knees and limits
 * in the labels are found by probing saturate itself, so they follow the stage when its constants
 * change. Probing and sampling finish before paintPicture runs; the callback only draws. The axis
 * ranges are fixed, however, and must still take in the knees and limits.
 */
#include "Chart.h"
#include "Pictures.h"
#include "PlotStyle.h"

#include "source/processor/stages/lofi/RailSaturator.h"

#include <cmath>

namespace crvd::plots
{
namespace
{
// The negative fields keep their sign, as the stage's input and output have it. The drawing code
// negates them wherever it needs a size.
struct Knees
{
    double positiveKnee, negativeKnee, positiveLimit, negativeLimit;
};

// Where the stage stops being the identity, found by walking out from zero, and where it ends up.
// Below the knees the stage returns its input exactly (16 x 0.0625 is exact in binary).
Knees findKnees()
{
    constexpr double step = 1.0e-6;
    auto linearAt = [] (double x)
    {
        // Both sides are compared as float because that is what the stage receives. Against the
        // double x, plain rounding would count as a bend even where the stage changes nothing.
        return saturate (float (x)) == float (x);
    };
    Knees knees {};
    // The walk starts at half scale to save steps, so it relies on both knees lying further out
    // than 0.5. A knee nearer zero would be reported as 0.5.
    double x = 0.5;
    // x moves on only after the next point has passed, so it ends on the last input found
    // unchanged, within one step (0.000001) of the bend. That is far finer than the three decimals
    // shown. The loop ends only because the stage stops being the identity somewhere beyond 0.5.
    while (linearAt (x + step))
        x += step;
    knees.positiveKnee = x;
    x = -0.5;
    while (linearAt (x - step))
        x -= step;
    knees.negativeKnee = x;
    // An input of 8 lies far beyond the 1.3 the charts reach, so the result stands for the level
    // where the curve flattens.
    knees.positiveLimit = saturate (8.0f);
    knees.negativeLimit = saturate (-8.0f);
    return knees;
}

std::vector<Tick> ticks (double from, double to, double step, int decimals)
{
    std::vector<Tick> result;
    // Adding step repeatedly gathers rounding error, so the bound allows a hundredth of a step
    // extra. Without it the last tick, such as 1.3 in steps of 0.1, could be lost.
    for (double v = from; v <= to + step * 0.01; v += step)
        result.push_back ({ v, formatNumber (std::abs (v) < step * 0.01 ? 0.0 : v, decimals) });
    return result;
}
} // namespace

juce::Image drawSaturationPicture (const PictureOptions& options)
{
    const auto knees = findKnees();
    std::vector<double> xs, ys;
    for (int i = 0; i <= 2000; ++i)
    {
        const double x = -1.3 + 2.6 * i / 2000.0;
        xs.push_back (x);
        ys.push_back (saturate (float (x)));
    }
    // Magnitudes of both halves, to lay the positive side over the negative one.
    std::vector<double> magnitudes, positive, negative;
    // 1001 points from 0.8 to 1.3 match the close-up's horizontal range, 0.0005 apart.
    for (int i = 0; i <= 1000; ++i)
    {
        const double m = 0.8 + 0.5 * i / 1000.0;
        magnitudes.push_back (m);
        positive.push_back (saturate (float (m)));
        // Negated on the way in and on the way out, so the negative half appears as a positive
        // size on the same axes.
        negative.push_back (-saturate (float (-m)));
    }

    return paintPicture (
        800, 380, options.scale,
        [&] (juce::Graphics& g)
        {
            const auto font = style::noteFont();
            const Chart whole ({ 66.0f, 30.0f, 300.0f, 300.0f }, { -1.3, 1.3, false }, { -1.1, 1.1, false });
            whole.drawFrame (g, ticks (-1.0, 1.0, 0.5, 1), ticks (-1.0, 1.0, 0.5, 1));
            whole.drawTitle (g, "Saturation: input to output");
            whole.drawXTitle (g, "input (full scale = 1)");
            whole.drawYTitle (g, "output");
            whole.strokeCurve (g, { -1.3, 1.3 }, { -1.3, 1.3 }, style::quietText, 1.0f, true);
            whole.strokeCurve (g, xs, ys, style::blue, 2.5f);
            drawKey (g, { { "Saturation", style::blue }, { "switched off", style::quietText, true } },
                     whole.getArea().getTopLeft().translated (8.0f, 8.0f));

            const Chart rails ({ 470.0f, 30.0f, 308.0f, 300.0f }, { 0.8, 1.3, false }, { 0.8, 1.0, false });
            rails.drawFrame (g, ticks (0.8, 1.3, 0.1, 1), ticks (0.8, 1.0, 0.05, 2));
            rails.drawTitle (g, "Near the rails: both halves as sizes");
            rails.drawXTitle (g, "input size (full scale = 1)");
            rails.drawYTitle (g, "output size");
            rails.strokeCurve (g, { 0.8, 1.3 }, { 0.8, 1.3 }, style::quietText, 1.0f, true);
            rails.horizontalLine (g, knees.positiveLimit, style::orange.withAlpha (0.6f), 1.0f, true);
            rails.horizontalLine (g, -knees.negativeLimit, style::rose.withAlpha (0.6f), 1.0f, true);
            // The negative half goes first. Below both knees the two curves coincide, and the
            // positive one drawn after it covers it there.
            rails.strokeCurve (g, magnitudes, negative, style::rose, 2.5f);
            rails.strokeCurve (g, magnitudes, positive, style::orange, 2.5f);
            drawKey (g, { { "positive half", style::orange }, { "negative half", style::rose } },
                     rails.getArea().getTopLeft().translated (8.0f, 8.0f));

            // The knees, labelled on the side where no curve runs.
            auto mark = [&] (double at, juce::Colour colour, const juce::String& text, juce::Point<float> offset,
                             juce::Justification side)
            {
                // Up to its knee the stage returns its input, so the knee lies on the diagonal and
                // one number serves as both coordinates.
                const auto p = rails.pixel (at, at);
                g.setColour (colour);
                g.fillEllipse (p.x - 4.0f, p.y - 4.0f, 8.0f, 8.0f);
                drawLabel (g, text, p + offset, side, font, colour);
            };
            mark (knees.positiveKnee, style::orange, "bends at " + formatNumber (knees.positiveKnee, 3),
                  { 10.0f, 8.0f }, juce::Justification::topLeft);
            mark (-knees.negativeKnee, style::rose, "bends at " + formatNumber (-knees.negativeKnee, 3),
                  { -10.0f, -8.0f }, juce::Justification::bottomRight);
            drawLabel (g, "tops out at " + formatNumber (knees.positiveLimit, 3),
                       rails.pixel (1.3, knees.positiveLimit) + juce::Point<float> (-4.0f, 3.0f),
                       juce::Justification::topRight, font, style::orange);
            drawLabel (g, "tops out at " + formatNumber (-knees.negativeLimit, 3),
                       rails.pixel (1.3, -knees.negativeLimit) + juce::Point<float> (-4.0f, -3.0f),
                       juce::Justification::bottomRight, font, style::rose);
        });
}
} // namespace crvd::plots
