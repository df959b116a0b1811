// dsp/core: the building blocks the engine shares (this file's maths, Biquad, BlepSaw, FloatRing, WhiteNoise,
// SoftClip, PitchClass, PeriodMeter, VectorKernels): plain values and functions, owned by their users.
#pragma once

#include <cmath>
#include <numbers>

namespace ostrel
{
// True for +0 and -0 only (no equality operator on floating-point values).
inline bool isExactlyZero (double x) noexcept
{
    return std::fpclassify (x) == FP_ZERO;
}

// MIDI note number of a frequency in Hz.
inline double noteOf (double hz) noexcept
{
    return 12.0 * std::log2 (hz / 440.0) + 69.0;
}

// Per-sample coefficient of a one-pole follower with the given time constant.
inline double onePole (double seconds, double sampleRate) noexcept
{
    return 1.0 - std::exp (-1.0 / (seconds * sampleRate));
}

// Advances a phase in radians, wrapping it back by one turn once it passes 2 pi.
inline void advancePhase (float& phase, float increment) noexcept
{
    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
    phase += increment;
    if (phase > twoPi)
        phase -= twoPi;
}
} // namespace ostrel
