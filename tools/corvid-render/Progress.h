#pragma once

#include <cstdint>
#include <cstdio>

namespace crvd::render
{
enum class ProgressStyle
{
    none,
    bar,  // redrawn in place, for a terminal
    lines // one line per tenth, for a log
};

// Files shorter than this finish too quickly for progress to be worth showing.
inline constexpr double kLongFileSeconds = 30.0;

ProgressStyle chooseProgressStyle (bool quiet, bool stderrIsTerminal, std::int64_t frames, double sampleRate);

class Progress
{
public:
    Progress (ProgressStyle style, std::int64_t totalFrames, std::FILE* out = stderr);

    void update (std::int64_t framesDone);

    // Ends a bar's line; call before printing anything else to the same stream.
    void finish();

private:
    void drawBar (int percent);

    ProgressStyle style;
    std::int64_t totalFrames;
    std::FILE* out;
    int shownPercent = -1;
    bool lineOpen = false;
};
} // namespace crvd::render
