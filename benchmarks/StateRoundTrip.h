#pragma once

#include <benchmark/benchmark.h>

namespace bench
{
// A host's save and reopen of a project whose Corvid state carries foreign attributes (a corrupt
// or hostile project), from 1,000 to 128,000 of them: the restore, then the save, with Google
// Benchmark's fit of the time against the state's size. Both are linear: what the processor does
// not know is read past once and not kept.
void registerStateRoundTripBenchmarks();
} // namespace bench
