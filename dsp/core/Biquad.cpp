/*
 * Derives filter coefficients in double precision from the limited corner frequency, then divides
 * them by a0 and stores them as floats. The designs leave the filter state alone, so a running
 * filter can be retuned without being cleared.
 */
#include "dsp/core/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel
{
namespace
{
struct Angle
{
    double cosine, sine;
};

Angle angleOf (double frequency, double sampleRate) noexcept
{
    const auto w0 = 2.0 * std::numbers::pi * Biquad::limitFrequency (frequency, sampleRate) / sampleRate;
    return {std::cos (w0), std::sin (w0)};
}
} // namespace

// The state feeds back into itself, so one NaN would otherwise stay in every later output.
void Biquad::repair() noexcept
{
    if (!std::isfinite (s1) || !std::isfinite (s2))
        clear();
}

// The target keeps its own s1 and s2, so several filters can share one design while each carries
// its own signal.
void Biquad::copyCoefficientsFrom (const Biquad& other) noexcept
{
    b0 = other.b0;
    b1 = other.b1;
    b2 = other.b2;
    a1 = other.a1;
    a2 = other.a2;
}

double Biquad::limitFrequency (double frequency, double sampleRate) noexcept
{
    // The upper limit keeps the angle at or below 0.9 pi, where its sine, and so alpha for a
    // positive q, stays above zero. At 48 kHz the cap is 21600 Hz.
    return std::max (10.0, std::min (frequency, 0.45 * sampleRate));
}

void Biquad::setNormalised (double nb0, double nb1, double nb2, double na0, double na1, double na2) noexcept
{
    b0 = (float) (nb0 / na0);
    b1 = (float) (nb1 / na0);
    b2 = (float) (nb2 / na0);
    a1 = (float) (na1 / na0);
    a2 = (float) (na2 / na0);
}

void Biquad::setLowPass (double frequency, double sampleRate, double q) noexcept
{
    const auto w = angleOf (frequency, sampleRate);
    const auto alpha = w.sine / (2.0 * q);
    setNormalised ((1.0 - w.cosine) / 2.0, 1.0 - w.cosine, (1.0 - w.cosine) / 2.0, 1.0 + alpha, -2.0 * w.cosine,
                   1.0 - alpha);
}

void Biquad::setHighPass (double frequency, double sampleRate, double q) noexcept
{
    const auto w = angleOf (frequency, sampleRate);
    const auto alpha = w.sine / (2.0 * q);
    setNormalised ((1.0 + w.cosine) / 2.0, -(1.0 + w.cosine), (1.0 + w.cosine) / 2.0, 1.0 + alpha, -2.0 * w.cosine,
                   1.0 - alpha);
}

void Biquad::setBandPass (double frequency, double sampleRate, double q) noexcept
{
    const auto w = angleOf (frequency, sampleRate);
    const auto alpha = w.sine / (2.0 * q);
    setNormalised (alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * w.cosine, 1.0 - alpha);
}

void Biquad::setPeaking (double frequency, double sampleRate, double q, double gainDb) noexcept
{
    const auto w = angleOf (frequency, sampleRate);
    const auto alpha = w.sine / (2.0 * q);
    // This is the square root of the linear gain, hence 40 and not 20: the numerator gets alpha *
    // a and the denominator alpha / a, which makes a squared at the centre. For 12 dB, a is about
    // 1.995 and the gain about 3.98.
    const auto a = std::pow (10.0, gainDb / 40.0);
    setNormalised (1.0 + alpha * a, -2.0 * w.cosine, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * w.cosine,
                   1.0 - alpha / a);
}

void Biquad::setHighShelf (double frequency, double sampleRate, double gainDb) noexcept
{
    const auto w = angleOf (frequency, sampleRate);
    const auto a = std::pow (10.0, gainDb / 40.0);
    const auto alpha = w.sine / 2.0 * std::numbers::sqrt2;
    const auto root = 2.0 * std::sqrt (a) * alpha;
    // The gain is 1 at 0 Hz and a squared at half the sample rate; with gainDb at 0 both sides
    // match and the signal passes unchanged.
    setNormalised (a * ((a + 1.0) + (a - 1.0) * w.cosine + root), -2.0 * a * ((a - 1.0) + (a + 1.0) * w.cosine),
                   a * ((a + 1.0) + (a - 1.0) * w.cosine - root), (a + 1.0) - (a - 1.0) * w.cosine + root,
                   2.0 * ((a - 1.0) - (a + 1.0) * w.cosine), (a + 1.0) - (a - 1.0) * w.cosine - root);
}
} // namespace ostrel
