#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ostrel::lead
{
// Far above any real signal (+120 dB over full scale), low enough that squares and sums stay finite.
inline constexpr float kInputLimit = 1.0e6f;

// A stage's input sample: non-finite becomes 0, anything huge is held at the limit.
inline float safeSample (float x) noexcept
{
    return std::isfinite (x) ? std::clamp (x, -kInputLimit, kInputLimit) : 0.0f;
}

// A pitch in Hz: non-finite or negative is unvoiced (0).
inline float safePitch (float hz) noexcept
{
    return std::isfinite (hz) && hz > 0.0f ? std::min (hz, 20000.0f) : 0.0f;
}

inline float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

template <typename T>
void repairIfNonFinite (T& value, T rest) noexcept
{
    if (!std::isfinite (value))
        value = rest;
}

// Moves value toward target by at most step, stopping there.
inline float stepToward (float value, float target, float step) noexcept
{
    return value < target ? std::min (value + step, target) : std::max (value - step, target);
}

// The stage's input faded toward its output by level (0 the input, 1 the output).
inline float crossfade (float input, float output, float level) noexcept
{
    return input + level * (output - input);
}

// Equal-power crossfade from the undelayed to the delayed signal as mix goes from 0 to 1.
inline float latencyBlend (float undelayed, float delayed, float mix) noexcept
{
    if (mix <= 0.0f)
        return undelayed;
    if (mix >= 1.0f)
        return delayed;
    const auto theta = mix * (std::numbers::pi_v<float> / 2.0f);
    return undelayed * std::cos (theta) + delayed * std::sin (theta);
}

// The next draw in [0, 1) of a 32-bit xorshift generator.
inline double randomUnit (std::uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<std::int32_t> (state) * (1.0 / 2147483648.0) * 0.5 + 0.5;
}
} // namespace ostrel::lead
