#pragma once

#include <string>
#include <vector>

namespace bench
{
enum class Engine
{
    corvid,
    corvidCutoffPerBlock,
    ladderFixedCutoff,
    ladderCutoffPerBlock
};

struct ParameterValue
{
    const char* id;
    float value;
};

struct Scenario
{
    int number;
    std::string label;
    Engine engine;
    std::vector<ParameterValue> settings; // for the Corvid engine
};

// The scenarios of the comparison; number 6 is the reference the others are divided by. Number 8
// shows the envelope's cost when no sweep repeats: the cutoff moves every block.
const std::vector<Scenario>& scenarios();
inline constexpr int kReferenceScenario = 6;

// The scenario whose cost per sample is swept over block sizes.
inline constexpr int kSweptScenario = 1;
inline constexpr int kSweepBlockSizes[] = { 32, 64, 128, 256, 512, 1024, 2048, 4096 };
} // namespace bench
