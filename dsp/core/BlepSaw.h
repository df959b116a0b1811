#pragma once

#include <cmath>

namespace ostrel
{

// Increment in cycles per sample of a (fractional) MIDI note: the frequency is rounded to float
// before the division, as every oscillator tuning of the carriers does.
inline double noteIncrement (double note, double sampleRate) noexcept
{
    return (double) (float) (440.0 * std::exp2 ((note - 69.0) / 12.0)) / sampleRate;
}

// A band-limited sawtooth (polyBLEP at the wrap), -1..1.
struct BlepSaw
{
    double phase = 0.0;     // 0..1
    double increment = 0.0; // cycles per sample; 0 or less: silent and still

    float next() noexcept { return step (phase, increment); }

    // One sample of a sawtooth whose phase lives elsewhere (the MIDI key slots keep their own).
    static float step (double& phase, double increment) noexcept
    {
        if (increment <= 0.0)
            return 0.0f;

        const auto p = phase;
        double blep = 0.0;
        if (p < increment)
        {
            const auto t = p / increment;
            blep = 2.0 * t - t * t - 1.0;
        }
        else if (p > 1.0 - increment)
        {
            const auto t = (p - 1.0) / increment;
            blep = t * t + 2.0 * t + 1.0;
        }
        const auto out = (float) (2.0 * p - 1.0) - (float) blep;

        phase = p + increment;
        if (phase >= 1.0)
            phase -= 1.0;
        return out;
    }
};

} // namespace ostrel
