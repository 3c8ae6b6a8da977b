#pragma once

#include "Scenarios.h"

#include <benchmark/benchmark.h>

namespace bench
{
// One timed loop: each iteration copies the next block of the looped input into the
// processing buffer (as a host hands one over) and processes it.
void processBlocks (benchmark::State& state, const Scenario& scenario, int blockSize);
} // namespace bench
