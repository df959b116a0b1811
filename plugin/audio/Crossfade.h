#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

// A crossfade position moved toward its target by one step, stopping there.
inline float stepToward (float position, float target, float step) noexcept
{
    return position < target ? std::min (target, position + step) : std::max (target, position - step);
}

// An equal-power crossfade from `from` (mix 0) to `to` (mix 1): from cos θ + to sin θ, θ = mix π/2.
// Either end gives its own signal alone.
inline float equalPowerBlend (float from, float to, float mix) noexcept
{
    if (mix >= 1.0f)
        return to;
    if (mix <= 0.0f)
        return from;
    const auto theta = mix * std::numbers::pi_v<float> * 0.5f;
    return from * std::cos (theta) + to * std::sin (theta);
}
