/*
 * Draws a drum bar's passage through the engine as stacked panels: input level, output and filter
 * cut-off on a shared time axis, then a close-up of the first trigger. The hits are synthesised
 * and traced once, before painting starts, and the panels read their curves and trigger positions
 * from that one trace. Long signals are reduced to a low and a high per pixel column and filled as
 * an outline, while the cut-off is drawn sample by sample. Within a panel, bands come first and
 * lines later, so that the lines stay visible.
 */
#include "Chart.h"
#include "DrumPattern.h"
#include "EnvelopeTrace.h"
#include "Pictures.h"
#include "PlotStyle.h"

#include <algorithm>
#include <cmath>

namespace crvd::plots
{
namespace
{
constexpr double kLengthSeconds = 1.7;
constexpr double kFloorDb = -60.0;

struct ColumnRange
{
    float low, high;
};

// The lowest and highest sample under each pixel column, so a long signal draws as its outline.
std::vector<ColumnRange> columnRanges (const std::vector<float>& samples, int columns)
{
    // Needs a non-empty signal and at least one column, since the minimum and maximum of an empty
    // range cannot be read.
    std::vector<ColumnRange> ranges;
    const double perColumn = static_cast<double> (samples.size()) / columns;
    for (int c = 0; c < columns; ++c)
    {
        const auto from = static_cast<size_t> (c * perColumn);
        // The extra sample means a column is never empty, even with fewer samples than columns,
        // and makes neighbours overlap. With 81600 samples in 712 columns (about 114.6 each),
        // column 0 covers samples 0 to 114 and column 1 covers 114 to 229.
        const auto to = std::min (samples.size(), static_cast<size_t> ((c + 1) * perColumn) + 1);
        const auto [low, high] = std::minmax_element (samples.begin() + long (from), samples.begin() + long (to));
        ranges.push_back ({ *low, *high });
    }
    return ranges;
}

double toDb (float magnitude)
{
    // Zero has no logarithm, so silence goes straight to the floor. 0.1 gives -20 dB; 0.0001 would
    // be -80 and is held at -60.
    return magnitude > 0.0f ? std::max (kFloorDb, 20.0 * std::log10 (magnitude)) : kFloorDb;
}

std::vector<Tick> timeTicks()
{
    std::vector<Tick> ticks;
    // Ends at 1.6 because drawFrame does not clip ticks and the axis stops at 1.7.
    for (int i = 0; i <= 8; ++i)
        ticks.push_back ({ i * 0.2, juce::String (i * 0.2, 1) });
    return ticks;
}

std::vector<Tick> cutoffTicks()
{
    return { { 200, "200" }, { 500, "500" },   { 1000, "1k" },  { 2000, "2k" },
             { 5000, "5k" }, { 10000, "10k" }, { 20000, "20k" } };
}

// Fills the area between two per-column outlines.
void fillColumns (juce::Graphics& g, const Chart& chart, const std::vector<double>& lows,
                  const std::vector<double>& highs, double fromX, double toX, juce::Colour colour)
{
    // Walks along the highs from left to right and back along the lows, then closes the loop. Both
    // vectors need the same length and at least one entry.
    juce::Path path;
    const auto columns = lows.size();
    auto xAt = [&] (size_t c)
    {
        // The half places each point in the middle of its column rather than on its left edge.
        return fromX + (toX - fromX) * (static_cast<double> (c) + 0.5) / static_cast<double> (columns);
    };
    path.startNewSubPath (chart.pixel (xAt (0), highs[0]));
    for (size_t c = 1; c < columns; ++c)
        path.lineTo (chart.pixel (xAt (c), highs[c]));
    // Tests before decrementing, because an unsigned index can never drop below zero to end the
    // loop.
    for (size_t c = columns; c-- > 0;)
        path.lineTo (chart.pixel (xAt (c), lows[c]));
    path.closeSubPath();
    g.setColour (colour);
    g.fillPath (path);
}

const char* soundName (DrumSound sound)
{
    switch (sound)
    {
        case DrumSound::kick: return "kick";
        case DrumSound::snare: return "snare";
        case DrumSound::ghostNote: return "ghost note";
    }
    return "";
}

juce::String hertzText (double hz)
{
    // 500 reads "500 Hz" and 21600 reads "21.6 kHz".
    return hz >= 1000.0 ? juce::String (hz / 1000.0, 1) + " kHz" : juce::String (juce::roundToInt (hz)) + " Hz";
}
} // namespace

juce::Image drawEnvelopePicture (const PictureOptions& options)
{
    const double sr = options.sampleRate;
    const auto hits = demonstrationHits();
    // The same settings drive the trace and supply the Threshold and Cut-Off labels, so the
    // picture cannot disagree with the run it shows.
    const EngineSettings defaults;
    const auto trace = traceEnvelope (synthesiseDrums (hits, kLengthSeconds, sr), defaults, sr);
    // Computed here rather than read from the trace, so it has to follow the engine's own limit if
    // that changes. At 48 kHz it is 21600 Hz.
    const double maxCutoff = 0.45 * sr;
    auto seconds = [sr] (int sample)
    {
        return sample / sr;
    };

    return paintPicture (
        800, 745, options.scale,
        [&] (juce::Graphics& g)
        {
            const auto font = style::noteFont();
            // 712 is the width of the plot areas below; multiplying by the scale keeps the
            // outlines as fine as the enlarged image. The two must change together.
            const int columns = juce::roundToInt (712 * options.scale);
            const Axis time { 0.0, kLengthSeconds, false };

            drawLabel (g, "Input: a drum bar, level in dB, against the Threshold", { 66.0f, 8.0f },
                       juce::Justification::topLeft, style::titleFont(), style::text);
            {
                // A key for the band and the line the three panels share.
                const juce::Rectangle<float> band (452.0f, 10.0f, 14.0f, 13.0f);
                g.setColour (style::green.withAlpha (0.35f));
                g.fillRect (band);
                // This wording is fixed text, while the bands below take their width from
                // trace.holdSamples. A different hold time needs a new label here.
                drawLabel (g, "50 ms of quiet", { band.getRight() + 5.0f, band.getCentreY() },
                           juce::Justification::centredLeft, font, style::text);
                g.setColour (style::green);
                g.fillRect (600.0f, 9.0f, 1.5f, 15.0f);
                drawLabel (g, "trigger: the envelope starts", { 607.0f, band.getCentreY() },
                           juce::Justification::centredLeft, font, style::text);
            }

            // Input level against the threshold, with the quiet spells that armed each trigger.
            const Chart input ({ 66.0f, 66.0f, 712.0f, 110.0f }, time, { kFloorDb, 0.0, false });
            // The last argument leaves out the time labels; the cut-off panel prints them for all
            // three panels, which share the same left edge and width.
            input.drawFrame (g, timeTicks(),
                             { { -60, formatNumber (-60, 0) },
                               { -40, formatNumber (-40, 0) },
                               { -20, formatNumber (-20, 0) },
                               { 0, "0" } },
                             false);
            input.drawYTitle (g, "level (dBFS)");
            // Painted before the level so the signal stays on top. shadeX trims a band that would
            // begin before time zero.
            for (int trigger : trace.triggers)
                input.shadeX (g, seconds (trigger - trace.holdSamples), seconds (trigger),
                              style::green.withAlpha (0.35f));
            {
                // The lows stay at the floor, so the level stands on the bottom axis. The larger
                // magnitude counts: a column from -0.5 to 0.2 shows 0.5, about -6 dB.
                std::vector<double> lows (size_t (columns), kFloorDb), highs;
                for (const auto& range : columnRanges (trace.input, columns))
                    highs.push_back (toDb (std::max (std::abs (range.low), std::abs (range.high))));
                fillColumns (g, input, lows, highs, 0.0, kLengthSeconds, style::blue.withAlpha (0.85f));
            }
            input.horizontalLine (g, defaults.thresholdDb, style::orange, 1.5f, true);
            drawLabel (g, "Threshold " + formatNumber (defaults.thresholdDb, 0) + " dB",
                       input.pixel (kLengthSeconds, defaults.thresholdDb) + juce::Point<float> (-4.0f, -2.0f),
                       juce::Justification::bottomRight, font, style::orange);
            for (int trigger : trace.triggers)
                input.verticalLine (g, seconds (trigger), style::green, 1.0f, false);

            // What became of each hit, read from the trace: did an envelope start, and if not, why.
            for (const auto& hit : hits)
            {
                // Hits must lie inside the traced length, because this index is used to read the
                // envelope below.
                const auto start = static_cast<int> (hit.timeSeconds * sr);
                // A trigger counts for this hit if it falls within 10 ms of its start, 480 samples
                // at 48 kHz, since the level may take a moment to cross the threshold.
                const bool triggered = std::any_of (trace.triggers.begin(), trace.triggers.end(),
                                                    [&] (int t) { return t >= start && t < start + int (0.01 * sr); });
                const bool running = trace.envelope[size_t (start)] > 0.0f;
                // The trigger is tested first: a hit that starts an envelope can also show a level
                // above zero at its first sample, and must not be reported as ignored.
                const char* outcome = triggered ? "triggers"
                                      : running ? "ignored: still running"
                                                : "ignored: too quiet";
                const float x = input.pixelX (hit.timeSeconds);
                drawLabel (g, soundName (hit.sound), { x, 32.0f }, juce::Justification::topLeft, style::titleFont(),
                           style::text);
                drawLabel (g, outcome, { x, 48.0f }, juce::Justification::topLeft, font,
                           triggered ? style::green : style::quietText);
            }

            // The output the producer hears.
            const Chart output ({ 66.0f, 204.0f, 712.0f, 100.0f }, time, { -1.0, 1.0, false });
            output.drawFrame (g, timeTicks(), { { -1, formatNumber (-1, 0) }, { 0, "0" }, { 1, "1" } }, false);
            output.drawTitle (g, "Output (default settings): each trigger opens the filter on the hit's attack");
            output.drawYTitle (g, "sample value");
            {
                // Samples keep their sign here, on a linear scale, so the outline shows both
                // halves of the wave.
                std::vector<double> lows, highs;
                for (const auto& range : columnRanges (trace.output, columns))
                {
                    lows.push_back (range.low);
                    highs.push_back (range.high);
                }
                fillColumns (g, output, lows, highs, 0.0, kLengthSeconds, style::blue.withAlpha (0.85f));
            }
            for (int trigger : trace.triggers)
                output.verticalLine (g, seconds (trigger), style::green, 1.0f, false);

            // The cutoff the filter actually ran at, sample by sample.
            const Axis cutoffAxis { 200.0, 20000.0, true };
            const Chart cutoff ({ 66.0f, 332.0f, 712.0f, 170.0f }, time, cutoffAxis);
            cutoff.drawFrame (g, timeTicks(), cutoffTicks());
            cutoff.drawTitle (g, "Filter cut-off: opened at each trigger, back over 300 ms");
            cutoff.drawXTitle (g, "time (seconds)");
            cutoff.drawYTitle (g, "cut-off (Hz)");
            std::vector<double> times, hertz;
            for (size_t k = 0; k < trace.cutoffHz.size(); ++k)
            {
                times.push_back (double (k) / sr);
                hertz.push_back (trace.cutoffHz[k]);
            }
            // The ceiling and trigger lines go down before the curve, which stays readable where
            // it runs along them.
            cutoff.horizontalLine (g, maxCutoff, style::orange, 1.5f, true);
            for (int trigger : trace.triggers)
                cutoff.verticalLine (g, seconds (trigger), style::green, 1.0f, false);
            cutoff.strokeCurve (g, times, hertz, style::blue, 2.0f);
            drawLabel (g, "ceiling " + hertzText (maxCutoff),
                       cutoff.pixel (kLengthSeconds, maxCutoff) + juce::Point<float> (-4.0f, 3.0f),
                       juce::Justification::topRight, font, style::orange);
            drawLabel (g, "Cut-Off knob: " + hertzText (defaults.cutoffHz),
                       cutoff.pixel (kLengthSeconds, defaults.cutoffHz) + juce::Point<float> (-4.0f, 4.0f),
                       juce::Justification::topRight, font, style::text);

            // The first trigger close up, where the 5 ms rise can be seen.
            if (! trace.triggers.empty())
            {
                const int first = trace.triggers.front();
                // Taken from the trace: 240 samples at 48 kHz give 5 ms. The shaded band and its
                // label follow this value, but the panel title's "5 ms" is fixed text.
                const double riseMs = 1000.0 * trace.riseSamples / sr;
                // This time axis must stay linear, as it starts below zero.
                const Chart closeUp ({ 66.0f, 572.0f, 712.0f, 120.0f }, { -5.0, 30.0, false }, cutoffAxis);
                std::vector<Tick> msTicks;
                for (int t = -5; t <= 30; t += 5)
                    msTicks.push_back ({ double (t), formatNumber (t, 0) });
                closeUp.drawFrame (g, msTicks, { { 200, "200" }, { 1000, "1k" }, { 5000, "5k" }, { 20000, "20k" } });
                closeUp.drawTitle (
                    g, "The first trigger, close up: a 5 ms rise, held at the ceiling, then the fall begins");
                closeUp.drawXTitle (g, "milliseconds after the trigger");
                closeUp.drawYTitle (g, "cut-off (Hz)");
                closeUp.shadeX (g, 0.0, riseMs, style::green.withAlpha (0.25f));
                std::vector<double> ms, hz;
                // Covers 5 ms before to 30 ms after the trigger, cut at the ends of the trace.
                // With the trigger at sample 4800 and 48 kHz that is samples 4560 to 6239, drawn
                // from -5 to just under 30 ms.
                for (int k = std::max (0, first - int (0.005 * sr));
                     k < std::min (int (trace.cutoffHz.size()), first + int (0.03 * sr)); ++k)
                {
                    ms.push_back (1000.0 * (k - first) / sr);
                    hz.push_back (trace.cutoffHz[size_t (k)]);
                }
                closeUp.horizontalLine (g, maxCutoff, style::orange, 1.5f, true);
                closeUp.strokeCurve (g, ms, hz, style::blue, 2.0f);
                drawLabel (g, formatNumber (riseMs, 0) + " ms rise",
                           closeUp.pixel (riseMs, 1000.0) + juce::Point<float> (4.0f, 0.0f),
                           juce::Justification::centredLeft, font, style::green);
            }
        });
}
} // namespace crvd::plots
