#pragma once

namespace crvd
{
// The sample rates the engine is made for; its tables are sized for at most the highest.
constexpr double kLowestSampleRate = 8000.0;
constexpr double kHighestSampleRate = 768000.0;
} // namespace crvd
