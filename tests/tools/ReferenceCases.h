#pragma once

#include <ostream>
#include <vector>

// The committed reference renders (tests/tools/reference/): each one's input, written by the
// render tests' fixture writer into inputs/, rendered by corvid-render with these settings in
// blocks of 512. The Linux render test and the Windows module's test read the same files.
namespace referencerenders
{
struct Setting
{
    const char* id;
    float value; // in the parameter's own units
};

struct Case
{
    const char* name;
    int numChannels;
    double sampleRate;
    int numFrames;
    std::vector<Setting> settings;
};

// 12-bit requantisation is off because a rounding-level difference can move a sample across
// a quantisation step (2/4095), which would hide the difference the Linux test bounds.
inline const std::vector<Case>& cases()
{
    static const std::vector<Case> all {
        { "StereoDefaults", 2, 48000.0, 24000, { { "bit12", 0.0f } } },
        { "MonoBrightAndLoud",
          1,
          44100.0,
          12000,
          { { "bit12", 0.0f },
            { "cutoff", 2500.0f },
            { "resonance", 0.18f },
            { "envelopeAmount", 0.6f },
            { "threshold", -45.0f },
            { "outputLevel", 6.0f } } },
        { "StereoMonoSumWithoutNoise",
          2,
          48000.0,
          12000,
          { { "bit12", 0.0f }, { "monoSum", 1.0f }, { "noise", 0.0f }, { "cutoff", 150.0f } } },
    };
    return all;
}

inline void PrintTo (const Case& c, std::ostream* os) { *os << c.name; }

constexpr int kBlockSize = 512;
} // namespace referencerenders
