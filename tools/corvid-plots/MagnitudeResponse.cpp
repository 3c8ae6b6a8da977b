#include "MagnitudeResponse.h"

#include "EngineProbe.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace crvd::plots
{
namespace
{
// Long enough for the slowest section (44.1 Hz, Q 3) and the shelf to ring out far below float
// resolution, so the truncated response is the whole response.
constexpr double kImpulseResponseSeconds = 1.5;
constexpr float kImpulseHeight = 0.1f; // below the loudest threshold (-10 dB), so nothing triggers
constexpr float kQuietestThresholdDb = -10.0f;
constexpr double kPi = 3.14159265358979323846;
} // namespace

std::vector<double> logSpacedFrequencies (double lowest, double highest, int count)
{
    std::vector<double> frequencies;
    if (count < 2)
        return { lowest };
    const double ratio = std::log (highest / lowest);
    for (int i = 0; i < count; ++i)
        frequencies.push_back (lowest * std::exp (ratio * i / (count - 1)));
    return frequencies;
}

std::vector<float> measureImpulseResponse (float cutoffHz, float resonance, double sampleRate)
{
    EngineSettings settings;
    settings.cutoffHz = cutoffHz;
    settings.resonance = resonance;
    settings.envelopeAmount = 0.0f;
    settings.thresholdDb = kQuietestThresholdDb;
    settings.saturation = settings.bit12 = settings.noise = false;

    EngineProbe probe (settings, sampleRate);
    std::vector<float> response (static_cast<size_t> (kImpulseResponseSeconds * sampleRate), 0.0f);
    response[0] = kImpulseHeight;
    probe.process (response, 512);
    for (auto& sample : response)
        sample /= kImpulseHeight;
    return response;
}

double gainDbAt (const std::vector<float>& impulseResponse, double frequencyHz, double sampleRate)
{
    // e^(-jwn) by repeated rotation; renormalised now and then so rounding cannot change its length.
    const std::complex<double> step = std::polar (1.0, -2.0 * kPi * frequencyHz / sampleRate);
    std::complex<double> rotor (1.0, 0.0), sum (0.0, 0.0);
    for (size_t n = 0; n < impulseResponse.size(); ++n)
    {
        sum += static_cast<double> (impulseResponse[n]) * rotor;
        rotor *= step;
        if ((n & 1023u) == 1023u)
            rotor /= std::abs (rotor);
    }
    return 20.0 * std::log10 (std::max (std::abs (sum), 1.0e-12));
}

ResponseCurve measureResponse (float cutoffHz, float resonance, const std::vector<double>& frequenciesHz,
                               double sampleRate)
{
    const auto impulseResponse = measureImpulseResponse (cutoffHz, resonance, sampleRate);
    ResponseCurve curve { cutoffHz, resonance, frequenciesHz, {} };
    for (double f : frequenciesHz)
        curve.gainsDb.push_back (gainDbAt (impulseResponse, f, sampleRate));
    return curve;
}
} // namespace crvd::plots
