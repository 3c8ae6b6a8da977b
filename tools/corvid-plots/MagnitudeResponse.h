#pragma once

#include <vector>

namespace crvd::plots
{
struct ResponseCurve
{
    float cutoffHz = 0.0f;
    float resonance = 0.0f;
    std::vector<double> frequenciesHz;
    std::vector<double> gainsDb;
};

// `count` frequencies spaced evenly on a log axis from `lowest` to `highest`, both included.
std::vector<double> logSpacedFrequencies (double lowest, double highest, int count);

// The processor's response to one small impulse, with the colouring stages off and the envelope
// idle (depth zero, and the impulse stays below the threshold), so the chain is linear.
std::vector<float> measureImpulseResponse (float cutoffHz, float resonance, double sampleRate);

// Gain in dB of an impulse response at one frequency: a direct DFT evaluated at that frequency,
// so any frequency can be asked for, not just the bins of a power-of-two transform.
double gainDbAt (const std::vector<float>& impulseResponse, double frequencyHz, double sampleRate);

// The filter's magnitude response as the engine plays it.
ResponseCurve measureResponse (float cutoffHz, float resonance, const std::vector<double>& frequenciesHz,
                               double sampleRate);
} // namespace crvd::plots
