/*
 * Builds a short test drum track as mono samples. The hit list gives times and sounds, and the
 * synthesiser mixes each hit into one zeroed buffer at its start sample. Hits add to what is
 * already there, so an earlier tail carries on under a later hit. One fixed-seed random source
 * serves the snares in list order.
 */
#include "DrumPattern.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace crvd::plots
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

// Kick: a sine falling from 150 to 50 Hz with a 60 ms decay; its tail is under -35 dB after 0.25 s.
void addKick (std::vector<float>& out, size_t start, double sampleRate)
{
    // The pitch changes from sample to sample, so the phase is summed step by step; computing it
    // as frequency times t would bend the sweep.
    double phase = 0.0;
    for (size_t k = 0; start + k < out.size(); ++k)
    {
        const double t = static_cast<double> (k) / sampleRate;
        if (t > 0.4)
            break;
        const double frequency = 50.0 + 100.0 * std::exp (-t / 0.03);
        phase += 2.0 * kPi * frequency / sampleRate;
        out[start + k] += static_cast<float> (0.4 * std::exp (-t / 0.06) * std::sin (phase));
    }
}

// Snare: a 190 Hz body and a band of noise, 45 ms decay.
void addSnare (std::vector<float>& out, size_t start, double sampleRate, double height, juce::Random& random)
{
    for (size_t k = 0; start + k < out.size(); ++k)
    {
        const double t = static_cast<double> (k) / sampleRate;
        if (t > 0.4)
            break;
        const double body = std::sin (2.0 * kPi * 190.0 * t) * std::exp (-t / 0.03);
        const double noise = (2.0 * random.nextDouble() - 1.0) * std::exp (-t / 0.045);
        out[start + k] += static_cast<float> (height * (0.5 * body + 0.5 * noise));
    }
}
} // namespace

std::vector<DrumHit> demonstrationHits()
{
    // The snare at 0.30 comes 200 ms after the first kick, inside a 300 ms fall.
    return { { 0.10, DrumSound::kick },
             { 0.30, DrumSound::snare },
             { 0.65, DrumSound::kick },
             { 1.05, DrumSound::snare },
             { 1.45, DrumSound::ghostNote } };
}

std::vector<float> synthesiseDrums (const std::vector<DrumHit>& hits, double lengthSeconds, double sampleRate)
{
    std::vector<float> out (static_cast<size_t> (lengthSeconds * sampleRate), 0.0f);
    juce::Random random (2044);
    for (const auto& hit : hits)
    {
        const auto start = static_cast<size_t> (hit.timeSeconds * sampleRate);
        switch (hit.sound)
        {
            case DrumSound::kick: addKick (out, start, sampleRate); break;
            case DrumSound::snare: addSnare (out, start, sampleRate, 0.35, random); break;
            // Body and noise together stay within the height, so 0.012 peaks at no more than about
            // -38.4 dB, under the -35 dB default threshold.
            case DrumSound::ghostNote: addSnare (out, start, sampleRate, 0.012, random); break;
        }
    }
    return out;
}
} // namespace crvd::plots
