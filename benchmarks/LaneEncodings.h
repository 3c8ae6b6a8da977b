#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>

namespace bench
{
// The two-lane chain alone, in each instruction encoding the engine has (SSE2, and AVX where the
// processor has it), on the benchmark input at the default settings: with steady controls as in
// scenario 2, and with the cutoff gliding in every block as in scenario 8. Both encodings give the
// same bits (tests/processor/chains/lanes/LaneChainTest.cpp); these rows say what the AVX one saves.
void registerLaneEncodingBenchmarks (void (*configure) (benchmark::internal::Benchmark*));

// Their table, from the medians by benchmark name.
void printLaneEncodingTable (std::ostream& out, const std::map<std::string, double>& medianNanosPerSample);
} // namespace bench
