/*
 * Shows how far a render has come, either as a bar redrawn in place or as a line per tenth, and
 * writes only when the whole percentage has changed.
 */
#include "Progress.h"

#include <string>

namespace crvd::render
{
ProgressStyle chooseProgressStyle (bool quiet, bool stderrIsTerminal, std::int64_t frames, double sampleRate)
{
    // At 44100 Hz the limit is 30 * 44100 = 1323000 frames.
    if (quiet || static_cast<double> (frames) < kLongFileSeconds * sampleRate)
        return ProgressStyle::none;
    return stderrIsTerminal ? ProgressStyle::bar : ProgressStyle::lines;
}

Progress::Progress (ProgressStyle s, std::int64_t total, std::FILE* stream)
    : style (s),
      totalFrames (total),
      out (stream)
{}

void Progress::update (std::int64_t framesDone)
{
    if (style == ProgressStyle::none || totalFrames <= 0)
        return;

    const int percent = static_cast<int> (framesDone * 100 / totalFrames);
    if (percent == shownPercent)
        return;

    // Before the first output shownPercent is -1, and -1 / 10 is 0, the same tenth as 0 to 9
    // percent; the test for a negative value lets that first line through.
    if (style == ProgressStyle::bar)
        drawBar (percent);
    else if (percent / 10 != shownPercent / 10 || shownPercent < 0)
        std::fprintf (out, "corvid-render: %d%%\n", percent / 10 * 10);
    shownPercent = percent;
    std::fflush (out);
}

void Progress::drawBar (int percent)
{
    constexpr int width = 40;
    // Rounded down: 56 percent fills 2240 / 100 = 22 of the 40 places.
    const int filled = percent * width / 100;
    std::string bar (static_cast<std::size_t> (filled), '#');
    bar.resize (width, '-');
    std::fprintf (out, "\rcorvid-render [%s] %3d%%", bar.c_str(), percent);
    lineOpen = true;
}

void Progress::finish()
{
    // Cleared below, so a second call prints nothing.
    if (lineOpen)
    {
        std::fputc ('\n', out);
        std::fflush (out);
        lineOpen = false;
    }
}
} // namespace crvd::render
