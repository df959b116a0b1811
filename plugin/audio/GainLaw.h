#pragma once

#include <cmath>

// The gain of a level in dB: exactly 1 within a thousandth of a dB of 0.
inline float gainFromDb (float db) noexcept
{
    return std::abs (db) < 0.001f ? 1.0f : std::pow (10.0f, db / 20.0f);
}
