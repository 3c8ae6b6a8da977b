/*
 * Draws the filter's magnitude response for every pairing of three cut-offs and three resonances.
 * The nine curves are measured before painting, at one shared list of frequencies, and kept in a
 * flat vector with the resonance changing fastest. The colours, the peak labels and the shelf
 * figure all find their curve by arithmetic on that order, so the setting tables, the measuring
 * loops and the index sums have to change together.
 */
#include "Chart.h"
#include "MagnitudeResponse.h"
#include "Pictures.h"
#include "PlotStyle.h"

#include <algorithm>
#include <iterator>

namespace crvd::plots
{
namespace
{
struct ResonanceSetting
{
    float value;
    const char* label;
    juce::Colour colour;
};

// The order matters: entry 1, the default, supplies the shelf figure, and entry 2, the strongest
// resonance, carries the cut-off labels. The key lists the entries in this order too.
const ResonanceSetting kResonances[] = { { 0.01f, "Resonance 1.0", style::green },
                                         { 0.032f, "Resonance 3.2 (default)", style::blue },
                                         { 0.2f, "Resonance 20.0", style::rose } };
const float kCutoffs[] = { 100.0f, 1000.0f, 10000.0f };
// Runs parallel to kCutoffs: label c belongs to cut-off c, so both arrays need the same length and
// order.
const char* const kCutoffLabels[] = { "Cut-Off 100 Hz", "1 kHz", "10 kHz" };

std::vector<Tick> frequencyTicks()
{
    return { { 20, "20" },   { 50, "50" },   { 100, "100" }, { 200, "200" },   { 500, "500" },
             { 1000, "1k" }, { 2000, "2k" }, { 5000, "5k" }, { 10000, "10k" }, { 20000, "20k" } };
}

std::vector<Tick> gainTicks()
{
    std::vector<Tick> ticks;
    // Covers the same -60 to 30 dB as the chart's vertical range, giving ten ticks; change the two
    // together.
    for (int db = -60; db <= 30; db += 10)
        ticks.push_back ({ double (db), formatNumber (db, 0) });
    return ticks;
}
} // namespace

juce::Image drawResponsePicture (const PictureOptions& options)
{
    const auto frequencies = logSpacedFrequencies (20.0, 20000.0, 481);
    std::vector<ResponseCurve> curves;
    // Curve index = cut-off index x 3 + resonance index. The default resonance at 1 kHz, for
    // example, is curve 1 x 3 + 1 = 4.
    for (float cutoff : kCutoffs)
        for (const auto& resonance : kResonances)
            curves.push_back (measureResponse (cutoff, resonance.value, frequencies, options.sampleRate));

    // The shelf as the engine plays it: at 20 Hz on the default-resonance curve of the highest cutoff.
    const size_t resonancesPerCutoff = std::size (kResonances);
    // Picks curve (3 - 1) x 3 + 1 = 7. Its first gain belongs to 20 Hz, where the frequency list
    // starts. The 10 kHz cut-off is the one furthest from the shelf, so the filter's own slope and
    // peak disturb the reading least.
    const double shelfDb = curves[(std::size (kCutoffs) - 1) * resonancesPerCutoff + 1].gainsDb.front();

    return paintPicture (
        800, 470, options.scale,
        [&] (juce::Graphics& g)
        {
            const Chart chart ({ 66.0f, 58.0f, 712.0f, 356.0f }, { 20.0, 20000.0, true }, { -60.0, 30.0, false });
            chart.drawFrame (g, frequencyTicks(), gainTicks());
            drawLabel (g, "Filter response: what each frequency gets (Attack off, colouring stages off)",
                       { 66.0f, 8.0f }, juce::Justification::topLeft, style::titleFont(), style::text);
            chart.drawXTitle (g, "frequency (Hz)");
            chart.drawYTitle (g, "gain (dB)");

            std::vector<KeyEntry> key;
            for (const auto& resonance : kResonances)
                key.push_back ({ resonance.label, resonance.colour });
            drawKey (g, key, { 70.0f, 32.0f });

            chart.horizontalLine (g, 0.0, style::quietText, 1.0f, true);
            // The remainder recovers the resonance from the flat index: curve 7 gives 7 % 3 = 1,
            // the blue default.
            for (size_t i = 0; i < curves.size(); ++i)
                chart.strokeCurve (g, curves[i].frequenciesHz, curves[i].gainsDb,
                                   kResonances[i % resonancesPerCutoff].colour, 2.0f);

            const auto font = style::noteFont();
            for (size_t c = 0; c < std::size (kCutoffs); ++c)
            {
                // Entry 2 of each group of three has the strongest resonance, so a label set above
                // its maximum is meant to clear the two lower curves as well. For 1 kHz that is
                // curve 5.
                const auto& peaked = curves[c * resonancesPerCutoff + 2];
                const double peakDb = *std::max_element (peaked.gainsDb.begin(), peaked.gainsDb.end());
                drawLabel (g, kCutoffLabels[c], chart.pixel (kCutoffs[c], peakDb) + juce::Point<float> (0.0f, -6.0f),
                           juce::Justification::centredBottom, font, style::text);
            }

            // The shelf's lift, pointed at where the curves show it.
            const auto shelfPoint = chart.pixel (24.0, shelfDb);
            // Shares the horizontal position of the arrow's tip but sits at the 18 dB level, so
            // the arrow runs from the text to the curves.
            const auto shelfText = chart.pixel (24.0, 18.0);
            g.setColour (style::text);
            g.drawArrow ({ shelfText.translated (14.0f, 2.0f), shelfPoint }, 1.2f, 7.0f, 7.0f);
            drawLabel (g, "low shelf: +" + juce::String (shelfDb, 1) + " dB below 90 Hz", shelfText,
                       juce::Justification::bottomLeft, font, style::text);
        });
}
} // namespace crvd::plots
