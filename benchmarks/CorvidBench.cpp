#include "BenchmarkSignal.h"
#include "Engines.h"
#include "InstanceMemory.h"
#include "LaneEncodings.h"
#include "Scenarios.h"
#include "StateRoundTrip.h"
#include "SummaryReporter.h"

#include "support/XvfbServer.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kRepetitions = 7;
constexpr double kSecondsPerRepetition = 0.3;

void configure (benchmark::internal::Benchmark* b)
{
    b->Unit (benchmark::kNanosecond)
        ->Repetitions (kRepetitions)
        ->MinTime (kSecondsPerRepetition)
        ->ReportAggregatesOnly (true);
}

void registerBenchmarks()
{
    using namespace bench;
    for (const auto& scenario : scenarios())
        configure (benchmark::RegisterBenchmark (SummaryReporter::scenarioName (scenario.number).c_str(),
                                                 [&scenario] (benchmark::State& state)
                                                 { processBlocks (state, scenario, kDefaultBlockSize); }));

    const auto& swept = scenarios()[static_cast<std::size_t> (kSweptScenario - 1)];
    for (const int blockSize : kSweepBlockSizes)
        configure (benchmark::RegisterBenchmark (SummaryReporter::sweepName (blockSize).c_str(),
                                                 [&swept, blockSize] (benchmark::State& state)
                                                 { processBlocks (state, swept, blockSize); }));

    registerLaneEncodingBenchmarks (configure);
    registerStateRoundTripBenchmarks();
}
} // namespace

int main (int argc, char** argv)
{
    // The editor is opened on a server of our own, started before JUCE connects and left running
    // until the process ends. Without DISPLAY, JUCE would take :0, whoever's it is; when that server
    // stops mid-run, Xlib ends the bench with status 1 as JUCE closes its connection.
    if (const auto& display = testsupport::processDisplay(); display.server == nullptr)
    {
        std::cerr << "corvid-bench needs a display for the editor's memory figures: " << display.failure << '\n';
        return 1;
    }

    // The parameter tree and the editor expect the framework and a message manager, as in a host.
    juce::ScopedJuceInitialiser_GUI framework;

    // Repetitions of all scenarios are shuffled together, so that a busy spell of the machine
    // does not land on one scenario and skew its ratio to the reference.
    std::vector<char*> arguments (argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert (arguments.begin() + 1, interleave.data());
    int count = static_cast<int> (arguments.size());
    benchmark::Initialize (&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments (count, arguments.data()))
        return 1;

    // Measured before anything else has filled the process-wide caches.
    // Colours only on a terminal, so that a saved run stays readable.
    const auto options = isatty (STDOUT_FILENO) != 0 ? benchmark::ConsoleReporter::OO_Defaults
                                                     : benchmark::ConsoleReporter::OO_None;
    bench::SummaryReporter reporter (bench::measureInstanceMemory(), options);
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
