#pragma once

#include <cmath>

namespace ostrel
{

// One second-order section in transposed direct form II (a0 normalised to 1).
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;

    float process (float x) noexcept
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    void clearState() noexcept { s1 = s2 = 0.0f; }

    // Zeroes a state that has gone non-finite; true when it had to.
    bool repairState() noexcept
    {
        if (std::isfinite (s1) && std::isfinite (s2))
            return false;
        clearState();
        return true;
    }
};

} // namespace ostrel
