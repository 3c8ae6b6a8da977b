/*
 * Prints Google Benchmark's usual output and, after the runs, tables worked out from the medians.
 * ReportRuns stores a median as nanoseconds per sample per channel under its benchmark name;
 * Finalize looks those names up for the scenarios, the sweep and the lane encodings, then adds the
 * memory figures handed to the constructor. A scenario or block size without a median, such as one
 * filtered out on the command line, gets no row.
 */
#include "SummaryReporter.h"

#include "BenchmarkSignal.h"
#include "LaneEncodings.h"
#include "Scenarios.h"

#include <cmath>
#include <cstdio>

namespace bench
{
namespace
{
struct Target
{
    int scenario;
    double maxRatio;
};

// Upper limits on a scenario's cost divided by the reference's: 0.4 for scenario 1 means at most
// 40 % of the ladder filter's time.
constexpr Target kTargets[] = { { 1, 0.4 }, { 2, 0.6 }, { 5, 0.02 }, { 8, 1.0 } };
constexpr double kSweepTolerance = 0.2;

// Reads what follows the last slash, so "sweep/block/128" gives 128. std::stoi throws if no number
// stands there, so a benchmark that reports a median needs a name ending in its block size.
int blockSizeOf (const std::string& name)
{
    const auto slash = name.rfind ('/');
    return std::stoi (name.substr (slash + 1));
}
} // namespace

SummaryReporter::SummaryReporter (std::vector<MemoryFigure> m, OutputOptions options)
    : ConsoleReporter (options),
      memory (std::move (m))
{}

// The 512 has to match kDefaultBlockSize, at which the scenarios run, because ReportRuns divides
// by the number in the name.
std::string SummaryReporter::scenarioName (int number) { return "scenario" + std::to_string (number) + "/block/512"; }
std::string SummaryReporter::sweepName (int blockSize) { return "sweep/block/" + std::to_string (blockSize); }

void SummaryReporter::ReportRuns (const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns (runs);
    for (const auto& run : runs)
    {
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred)
            continue;
        const auto name = run.run_name.function_name;
        // The multipliers are units per second, so 2 ms becomes 2 * 1e9 / 1e3 = 2,000,000 ns.
        const double nanos = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier (benchmark::kNanosecond)
                             / benchmark::GetTimeUnitMultiplier (run.time_unit);
        // 10,240 ns for a stereo block of 512 become 10,240 / (512 * 2) = 10 ns.
        medianNanosPerSample[name] = nanos / (blockSizeOf (name) * kNumChannels);
        repetitions[name] = static_cast<double> (run.repetitions);
    }
}

void SummaryReporter::Finalize()
{
    ConsoleReporter::Finalize();
    auto& out = GetOutputStream();
    char line[256];
    auto print = [&out, &line] (const char* format, auto... values)
    {
        std::snprintf (line, sizeof (line), format, values...);
        out << line;
    };

    // The reference may have been filtered out; ratios then print as 0 and the target column stays
    // blank.
    const auto reference = medianNanosPerSample.find (scenarioName (kReferenceScenario));
    const bool haveReference = reference != medianNanosPerSample.end();
    const double referenceNanos = haveReference ? reference->second : 0.0;

    out << "\nCorvid engine against juce::dsp::LadderFilter: stereo, 48 kHz, blocks of 512, "
           "median CPU time of the repetitions\n\n";
    print ("%-2s  %-45s %14s %10s %16s  %s\n", "#", "scenario", "ns/sample/ch", "vs #6", "instances/core", "target");
    for (const auto& scenario : scenarios())
    {
        const auto found = medianNanosPerSample.find (scenarioName (scenario.number));
        if (found == medianNanosPerSample.end())
            continue;
        // At 10 ns per channel sample, one core carries 1e9 / (10 * 96000), about 1042 instances.
        const double nanos = found->second;
        const double ratio = haveReference ? nanos / referenceNanos : 0.0;
        // One stereo 48 kHz instance needs 96000 channel samples per second.
        const double instances = 1.0e9 / (nanos * kSampleRate * kNumChannels);

        std::string target;
        for (const auto& t : kTargets)
            if (t.scenario == scenario.number && haveReference)
            {
                // print writes to this same buffer, so the text is copied into target before the
                // next call overwrites it.
                std::snprintf (line, sizeof (line), "<= %.2fx %s", t.maxRatio, ratio <= t.maxRatio ? "met" : "MISSED");
                target = line;
            }
        print ("%-2d  %-45s %14.3f %9.3fx %16.0f  %s\n", scenario.number, scenario.label.c_str(), nanos, ratio,
               instances, target.c_str());
    }

    const auto middle = medianNanosPerSample.find (sweepName (kDefaultBlockSize));
    if (middle != medianNanosPerSample.end())
    {
        out << "\nCost per sample over block sizes, scenario " << kSweptScenario << ", against blocks of 512\n\n";
        print ("%10s %14s %10s\n", "block", "ns/sample/ch", "vs 512");
        bool within = true;
        for (const int blockSize : kSweepBlockSizes)
        {
            const auto found = medianNanosPerSample.find (sweepName (blockSize));
            if (found == medianNanosPerSample.end())
                continue;
            const double change = found->second / middle->second - 1.0;
            // The change counts in both directions, so a size 25 % cheaper than 512 misses the
            // target as well.
            within = within && std::abs (change) <= kSweepTolerance;
            print ("%10d %14.3f %+9.1f%%\n", blockSize, found->second, 100.0 * change);
        }
        print ("target: within +-%.0f %% from 32 to 4096: %s\n", 100.0 * kSweepTolerance, within ? "met" : "MISSED");
    }

    printLaneEncodingTable (out, medianNanosPerSample);

    out << "\nPer-instance memory: heap bytes allocated on the calling thread, and still held afterwards\n\n";
    print ("%-56s %12s %12s\n", "step", "allocated", "held");
    for (const auto& m : memory)
        print ("%-56s %12zu %12td\n", m.what.c_str(), m.allocatedBytes, m.heldBytes);
    out.flush();
}
} // namespace bench
