/*
 * Draws how many meter lamps light at each peak level. The thresholds are not written down here:
 * scanThresholds sweeps the level through the editor's levelToLampCount and notes where the count
 * changes, so the picture follows the meter's own rule. Each change found becomes a bar, a lamp
 * image, a decibel label and a thin line joining them to the chart.
 */
#include "Chart.h"
#include "Pictures.h"
#include "PlotStyle.h"

#include "source/editor/EditorAssets.h"
#include "source/editor/LevelMeter.h"

namespace crvd::plots
{
namespace
{
constexpr double kLowestDb = -60.0;
constexpr double kHighestDb = 6.0;
// Sets how far a found threshold can lie above the true one. The sweep takes about 132000 steps
// over its 66 dB.
constexpr double kScanStepDb = 0.0005;

struct LampThreshold
{
    int lamps; // lamps lit from this level up
    double fromDb;
};

// The level at which each further lamp lights, found by sweeping the editor's own rule.
std::vector<LampThreshold> scanThresholds()
{
    std::vector<LampThreshold> thresholds;
    // The count at the lowest level is the starting point and gets no entry, so lamps already lit
    // there would not be listed.
    int lit = levelToLampCount (false, float (kLowestDb));
    for (double db = kLowestDb; db <= kHighestDb; db += kScanStepDb)
    {
        const int now = levelToLampCount (false, float (db));
        // A jump of two lamps in one step gives a single entry holding the new count.
        if (now != lit)
            thresholds.push_back ({ now, db });
        lit = now;
    }
    return thresholds;
}

juce::Colour lampColour (int lampIndex)
{
    switch (meterLampColour (lampIndex))
    {
        case MeterLampColour::green: return style::green;
        case MeterLampColour::yellow: return style::yellow;
        case MeterLampColour::red: return style::rose;
    }
    return style::text;
}

juce::Image lampImage (int lampIndex)
{
    switch (meterLampColour (lampIndex))
    {
        case MeterLampColour::green: return assets::image (assets::Artwork::meterGreenLamp);
        case MeterLampColour::yellow: return assets::image (assets::Artwork::meterYellowLamp);
        case MeterLampColour::red: return assets::image (assets::Artwork::meterRedLamp);
    }
    // An invalid image tells the caller to draw no lamp.
    return {};
}

juce::String decibelText (double db)
{
    // Rounding to tenths hides the scan step: -11.9997 becomes -12 and prints without decimals,
    // while -2.5 keeps one.
    const double rounded = std::round (db * 10.0) / 10.0;
    return formatNumber (rounded, std::abs (rounded - std::round (rounded)) > 0.01 ? 1 : 0);
}
} // namespace

juce::Image drawMeterPicture (const PictureOptions& options)
{
    // Done once, ahead of the paint callback that uses the result.
    const auto thresholds = scanThresholds();

    return paintPicture (
        800, 370, options.scale,
        [&] (juce::Graphics& g)
        {
            const auto font = style::noteFont();
            std::vector<Tick> xTicks, yTicks;
            for (int db = -60; db <= 6; db += 6)
                xTicks.push_back ({ double (db), formatNumber (db, 0) });
            for (int n = 0; n <= kMeterLampCount; ++n)
                yTicks.push_back ({ double (n), juce::String (n) });

            // The y axis ends at 7.5 to leave some room above the top bar. Ticks run up to
            // kMeterLampCount and are not clipped, so a larger count needs a higher limit.
            const Chart chart ({ 66.0f, 128.0f, 712.0f, 180.0f }, { kLowestDb, kHighestDb, false },
                               { 0.0, 7.5, false });
            chart.drawFrame (g, xTicks, yTicks);
            drawLabel (g, "Output meter: lamps lit by the peak level (after Output, before the colouring stages)",
                       { 66.0f, 22.0f }, juce::Justification::bottomLeft, style::titleFont(), style::text);
            chart.drawXTitle (g, "peak level of the last block (dBFS)");
            chart.drawYTitle (g, "lamps lit");

            // One bar per stretch with the same count, in the colour of its highest lamp.
            for (size_t i = 0; i < thresholds.size(); ++i)
            {
                const double from = thresholds[i].fromDb;
                // A bar ends where the next one starts; the last runs to the end of the axis.
                const double to = i + 1 < thresholds.size() ? thresholds[i + 1].fromDb : kHighestDb;
                const int lamps = thresholds[i].lamps;
                const auto bar = juce::Rectangle<float>::leftTopRightBottom (chart.pixelX (from), chart.pixelY (lamps),
                                                                             chart.pixelX (to), chart.pixelY (0.0));
                // Lamp indices start at zero, so a count of 3 takes the colour of index 2. This
                // relies on entries having at least one lamp, which holds while the count rises
                // with level.
                g.setColour (lampColour (lamps - 1).withAlpha (0.75f));
                // Takes one unit off each side, leaving a narrow gap between neighbouring bars.
                g.fillRect (bar.reduced (1.0f, 0.0f));

                // The lamp itself, above the level where it lights, as the panel shows it.
                const float x = chart.pixelX (from);
                const auto image = lampImage (lamps - 1);
                const juce::Rectangle<float> lamp (x - 12.0f, 40.0f, 24.0f, 24.0f);
                if (image.isValid())
                    g.drawImage (image, lamp, juce::RectanglePlacement::stretchToFit);
                drawLabel (g, decibelText (from), { x, 68.0f }, juce::Justification::centredTop, font, style::text);
                g.setColour (style::quietText.withAlpha (0.6f));
                // Leads from below the decibel label to the top of the plot, where the bar's left
                // edge shares the same x.
                g.drawVerticalLine (juce::roundToInt (x), 86.0f, chart.getArea().getY());
            }
            drawLabel (g, "lamp lights from (dB):", { 66.0f, 75.0f }, juce::Justification::centredLeft, font,
                       style::quietText);
            drawLabel (g, "Bypass: all lamps off", chart.pixel (kLowestDb, 7.0) + juce::Point<float> (8.0f, 0.0f),
                       juce::Justification::centredLeft, font, style::quietText);
        });
}
} // namespace crvd::plots
