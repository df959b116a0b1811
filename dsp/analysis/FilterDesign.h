#pragma once

#include "dsp/Biquad.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{

// Bilinear second-order designs (w = 2 pi f / sr, alpha = sin w / 2Q, divided by a0 = 1 + alpha)
// into a Biquad's coefficients; its state is kept. Frequencies are clamped to 10 Hz .. 0.45 x sr.
namespace filterDesign
{
inline double clampFrequency (double sampleRate, double frequency) noexcept
{
    return frequency < 10.0 ? 10.0 : std::min (frequency, 0.45 * sampleRate);
}

inline void setCoefficients (Biquad& f, double b0, double b1, double b2, double cosW, double alpha) noexcept
{
    const double a0 = 1.0 + alpha;
    f.b0 = (float) (b0 / a0);
    f.b1 = (float) (b1 / a0);
    f.b2 = (float) (b2 / a0);
    f.a1 = (float) (-2.0 * cosW / a0);
    f.a2 = (float) ((1.0 - alpha) / a0);
}

struct Angle
{
    Angle (double sampleRate, double frequency, double q) noexcept
    {
        const double w = 2.0 * 3.14159265358979323846 * clampFrequency (sampleRate, frequency) / sampleRate;
        cosW = std::cos (w);
        alpha = std::sin (w) / (2.0 * q);
    }
    double cosW, alpha;
};

inline void lowPass (Biquad& f, double sampleRate, double frequency, double q) noexcept
{
    const Angle a (sampleRate, frequency, q);
    setCoefficients (f, (1.0 - a.cosW) / 2.0, 1.0 - a.cosW, (1.0 - a.cosW) / 2.0, a.cosW, a.alpha);
}

inline void highPass (Biquad& f, double sampleRate, double frequency, double q) noexcept
{
    const Angle a (sampleRate, frequency, q);
    setCoefficients (f, (1.0 + a.cosW) / 2.0, -(1.0 + a.cosW), (1.0 + a.cosW) / 2.0, a.cosW, a.alpha);
}
} // namespace filterDesign

} // namespace ostrel
