#pragma once

#include "InstanceMemory.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench
{
// Google Benchmark's console output, followed by the comparison table: each scenario's median,
// its ratio to the reference scenario of the same run, the instances one core could run, the
// block-size sweep and the per-instance memory.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    SummaryReporter (std::vector<MemoryFigure> memory, OutputOptions options);

    void ReportRuns (const std::vector<Run>& runs) override;
    void Finalize() override;

    // Registered benchmark names, from which the table finds its rows.
    static std::string scenarioName (int number);
    static std::string sweepName (int blockSize);

private:
    std::map<std::string, double> medianNanosPerSample; // by benchmark name
    std::map<std::string, double> repetitions;
    std::vector<MemoryFigure> memory;
};
} // namespace bench
