#pragma once

#include "dsp/core/DspMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ostrel::space
{
// Louder than any real signal (120 dB above full scale); what the stages store is held within it.
inline constexpr float kLoudest = 1.0e6f;

// A sample fit to enter a stage's state: non-finite values become 0, huge ones are held to kLoudest.
inline float cleanSample (float x) noexcept
{
    return std::isfinite (x) ? std::clamp (x, -kLoudest, kLoudest) : 0.0f;
}

// A setting held within low..high; a non-finite one reads low.
inline float clampSetting (float value, float low, float high) noexcept
{
    return std::isfinite (value) ? std::clamp (value, low, high) : low;
}

// A 0..100 setting as 0..1.
inline float percent (float value) noexcept
{
    return clampSetting (value, 0.0f, 100.0f) / 100.0f;
}

// One step of an on/off fade toward 1 (on) or 0 (off).
inline void stepFade (float& fade, bool on, float step) noexcept
{
    fade = on ? std::min (1.0f, fade + step) : std::max (0.0f, fade - step);
}

// A one-pole follower with separate coefficients for rising and falling.
inline void followRiseFall (float& value, float target, float rise, float fall) noexcept
{
    value += (target - value) * (target > value ? rise : fall);
}

inline float coefficient (double seconds, double sampleRate) noexcept
{
    return (float) onePole (seconds, sampleRate);
}

// Coefficient of a one-pole low-pass with corner frequency hz.
inline float lowPassCoefficient (double hz, double sampleRate) noexcept
{
    return (float) (1.0 - std::exp (-1.0 / std::max (sampleRate / (2.0 * std::numbers::pi * hz), 1.0)));
}

// Next value of a 32-bit xorshift generator, as a float in -1..1.
inline float bipolarRandom (std::uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (float) ((double) state / 2147483647.5 - 1.0);
}

inline void keepFinite (float& value, float rest) noexcept
{
    if (!std::isfinite (value))
        value = rest;
}

inline void keepFinite (double& value, double rest) noexcept
{
    if (!std::isfinite (value))
        value = rest;
}

// Runs an insert stage over n samples: the fade moves one step per sample, and each output is
// input + (wet - input) x fade, where wet (left, right, i) turns both inputs into the full effect in
// place. A switched-off stage whose fade is out leaves the samples untouched.
template <typename Wet>
void runInsertStage (float& fade, bool on, float step, float* left, float* right, int n, Wet&& wet) noexcept
{
    if (!on && fade <= 0.0f)
        return;

    for (int i = 0; i < n; ++i)
    {
        stepFade (fade, on, step);
        const auto inLeft = cleanSample (left[i]), inRight = cleanSample (right[i]);
        auto wetLeft = inLeft, wetRight = inRight;
        wet (wetLeft, wetRight, i);
        left[i] = cleanSample (inLeft + (wetLeft - inLeft) * fade);
        right[i] = cleanSample (inRight + (wetRight - inRight) * fade);
    }
}
} // namespace ostrel::space
