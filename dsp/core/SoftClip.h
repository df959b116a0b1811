#pragma once

#include <cmath>

namespace ostrel
{

// Leaves |x| < 2 alone and bends larger values toward at most 2.2; a non-finite x becomes 0.
inline float softClip (float x) noexcept
{
    if (! std::isfinite (x))
        return 0.0f;
    const auto magnitude = std::abs (x);
    if (magnitude < 2.0f)
        return x;
    return std::copysign (2.0f + 0.2f * std::tanh ((magnitude - 2.0f) / 0.2f), x);
}

} // namespace ostrel
