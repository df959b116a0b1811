#pragma once

#include <cmath>

namespace ostrel::lead
{
// The drive's wave shapers with their antiderivatives, for first-order antiderivative anti-aliasing.
enum class DriveShape
{
    tube,
    fold,
    fuzz
};

inline double shapeValue (DriveShape shape, double v) noexcept
{
    switch (shape)
    {
    case DriveShape::tube:
        return std::tanh (v + 0.15) - std::tanh (0.15);
    case DriveShape::fold:
        return 0.8 * std::sin (1.3 * v);
    case DriveShape::fuzz:
        return 0.7 * std::copysign (1.0 - std::exp (-2.0 * std::abs (v)), v);
    }
    return 0.0;
}

inline double shapeIntegral (DriveShape shape, double v) noexcept
{
    switch (shape)
    {
    case DriveShape::tube:
    {
        const auto u = std::abs (v + 0.15);
        return u + std::log1p (std::exp (-2.0 * u)) - 0.6931471805599453 - std::tanh (0.15) * v;
    }
    case DriveShape::fold:
        return -0.6153846153846154 * std::cos (1.3 * v);
    case DriveShape::fuzz:
    {
        const auto u = std::abs (v);
        return 0.7 * (u + 0.5 * std::exp (-2.0 * u));
    }
    }
    return 0.0;
}

// The shaper's mean over the step from previous to v: (F(v) - F(previous)) / (v - previous), or the
// value at the midpoint where the step is too small to divide by.
inline double antialiasedShape (DriveShape shape, double v, double previous) noexcept
{
    const auto step = v - previous;
    if (std::abs (step) > 1.0e-5)
        return (shapeIntegral (shape, v) - shapeIntegral (shape, previous)) / step;
    return shapeValue (shape, 0.5 * (v + previous));
}
} // namespace ostrel::lead
