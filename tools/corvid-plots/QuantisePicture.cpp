/*
 * Draws two charts of the 12-bit stage: its transfer staircase around zero, and a very quiet sine
 * before and after it. Both call quantise12 directly, without building a processor, and convert
 * its full-scale samples to units of one 12-bit step, so the two vertical axes match. All samples
 * are computed first; the paint callback then only places them on the charts.
 */
#include "Chart.h"
#include "Pictures.h"
#include "PlotStyle.h"

#include "source/processor/stages/lofi/TwelveBitQuantiser.h"

#include <cmath>

namespace crvd::plots
{
namespace
{
// Multiplying by kStep turns steps into the full-scale samples the stage takes; dividing by it
// turns samples back into steps for the axes.
constexpr double kStep = 2.0 / 4095.0; // one 12-bit step in full-scale units
constexpr double kPi = 3.14159265358979323846;

std::vector<Tick> stepTicks (int from, int to)
{
    std::vector<Tick> ticks;
    for (int s = from; s <= to; ++s)
        ticks.push_back ({ double (s), formatNumber (s, 0) });
    return ticks;
}
} // namespace

juce::Image drawQuantisePicture (const PictureOptions& options)
{
    // Input and output in 12-bit steps, so the staircase reads directly.
    std::vector<double> xs, ys;
    // The 4001 points lie 0.00225 of a step apart, close enough for the jumps to look vertical.
    // Point i = 2000 falls on x = 0.
    for (int i = 0; i <= 4000; ++i)
    {
        const double x = -4.5 + 9.0 * i / 4000.0;
        xs.push_back (x);
        ys.push_back (quantise12 (float (x * kStep)) / kStep);
    }
    // Measured rather than assumed, so the orange dot sits where the stage really puts a zero
    // input. The label beside it is fixed text and must be changed by hand if the stage's offset
    // changes.
    const double silenceOut = quantise12 (0.0f) / kStep;

    // A 100 Hz sine three steps high (about -57 dBFS), before and after.
    const double amplitudeSteps = 3.0;
    std::vector<double> ms, before, after;
    // 20 ms holds two whole cycles of 100 Hz and matches the second chart's time axis. The
    // inclusive bound carries the curve to the right edge.
    for (int k = 0; k <= int (0.02 * options.sampleRate); ++k)
    {
        const double t = k / options.sampleRate;
        const double x = amplitudeSteps * kStep * std::sin (2.0 * kPi * 100.0 * t);
        ms.push_back (1000.0 * t);
        before.push_back (x / kStep);
        after.push_back (quantise12 (float (x)) / kStep);
    }
    // Peak level relative to full scale: 3 x 2/4095 is about 0.00147, or -56.7 dB, which the title
    // shows as -57.
    const double sineDb = 20.0 * std::log10 (amplitudeSteps * kStep);

    // Capturing by reference is fine here because paintPicture calls the callback before it
    // returns, while the sample vectors still exist.
    return paintPicture (
        800, 380, options.scale,
        [&] (juce::Graphics& g)
        {
            const auto font = style::noteFont();
            const Chart stairs ({ 66.0f, 30.0f, 300.0f, 300.0f }, { -4.5, 4.5, false }, { -4.5, 4.5, false });
            stairs.drawFrame (g, stepTicks (-4, 4), stepTicks (-4, 4));
            stairs.drawTitle (g, "12 Bit: the staircase near zero");
            stairs.drawXTitle (g, "input, in 12-bit steps (1 step = 2/4095 of full scale)");
            stairs.drawYTitle (g, "output, in steps");
            // Two points are enough for the line where output equals input, which stands for the
            // stage switched off.
            stairs.strokeCurve (g, { -4.5, 4.5 }, { -4.5, 4.5 }, style::quietText, 1.0f, true);
            stairs.strokeCurve (g, xs, ys, style::blue, 2.5f);
            const auto zero = stairs.pixel (0.0, silenceOut);
            g.setColour (style::orange);
            g.fillEllipse (zero.x - 4.0f, zero.y - 4.0f, 8.0f, 8.0f);
            drawLabel (g, "silence comes out", zero + juce::Point<float> (10.0f, 4.0f), juce::Justification::topLeft,
                       font, style::orange);
            drawLabel (g, "half a step low", zero + juce::Point<float> (10.0f, 19.0f), juce::Justification::topLeft,
                       font, style::orange);
            drawKey (g, { { "12 Bit on", style::blue }, { "off", style::quietText, true } },
                     stairs.getArea().getTopLeft().translated (8.0f, 8.0f));

            const Chart sine ({ 470.0f, 30.0f, 308.0f, 300.0f }, { 0.0, 20.0, false }, { -4.5, 4.5, false });
            sine.drawFrame (g, { { 0, "0" }, { 5, "5" }, { 10, "10" }, { 15, "15" }, { 20, "20" } }, stepTicks (-4, 4));
            sine.drawTitle (g, "A quiet 100 Hz tone (" + formatNumber (sineDb, 0) + " dBFS)");
            sine.drawXTitle (g, "time (ms)");
            sine.drawYTitle (g, "sample value, in steps");
            sine.strokeCurve (g, ms, before, style::quietText, 1.5f, true);
            sine.strokeCurve (g, ms, after, style::blue, 2.5f);
            drawKey (g, { { "after 12 Bit", style::blue }, { "before", style::quietText, true } },
                     sine.getArea().getTopLeft().translated (8.0f, 8.0f));
        });
}
} // namespace crvd::plots
