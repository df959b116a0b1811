#pragma once

#include <algorithm>
#include <cmath>

namespace ostrel
{

// One second-order section in transposed direct form II, coefficients normalised by a0.
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;

    float process (float x) noexcept
    {
        const float y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    void reset() noexcept { s1 = s2 = 0.0f; }

    // Every design clamps its frequency to 10 Hz .. 0.45 x the sample rate; states are kept.
    void setLowPass (double sampleRate, double frequency, double q) noexcept
    {
        const Design d (sampleRate, frequency, q);
        set ((1.0 - d.cosW) / 2.0, 1.0 - d.cosW, (1.0 - d.cosW) / 2.0, d);
    }

    void setHighPass (double sampleRate, double frequency, double q) noexcept
    {
        const Design d (sampleRate, frequency, q);
        set ((1.0 + d.cosW) / 2.0, -(1.0 + d.cosW), (1.0 + d.cosW) / 2.0, d);
    }

    // Band-pass with a 0 dB peak.
    void setBandPass (double sampleRate, double frequency, double q) noexcept
    {
        const Design d (sampleRate, frequency, q);
        set (d.alpha, 0.0, -d.alpha, d);
    }

    static double clampFrequency (double sampleRate, double frequency) noexcept
    {
        return frequency < 10.0 ? 10.0 : std::min (frequency, 0.45 * sampleRate);
    }

private:
    struct Design
    {
        Design (double sampleRate, double frequency, double q) noexcept
        {
            const double w = 2.0 * 3.14159265358979323846 * clampFrequency (sampleRate, frequency) / sampleRate;
            cosW = std::cos (w);
            alpha = std::sin (w) / (2.0 * q);
        }
        double cosW = 1.0, alpha = 0.0;
    };

    void set (double nb0, double nb1, double nb2, const Design& d) noexcept
    {
        const double a0 = 1.0 + d.alpha;
        b0 = (float) (nb0 / a0);
        b1 = (float) (nb1 / a0);
        b2 = (float) (nb2 / a0);
        a1 = (float) (-2.0 * d.cosW / a0);
        a2 = (float) ((1.0 - d.alpha) / a0);
    }
};

} // namespace ostrel
