/*
 * Writes each sample to a ring and crossfades two moving read taps, so each tap jumps back across
 * the window while its weight is zero.
 */
#include "dsp/fx/space/Shifter.h"

#include "dsp/fx/space/StageMath.h"

#include <cmath>
#include <numbers>

namespace ostrel::space
{
float Shifter::process (float x, double ratio) noexcept
{
    written = true;
    ring.push (cleanSample (x));
    // At ratio 2 the phase falls by 1 / windowLength per sample: the delay shrinks as the ring
    // advances, so the taps read at nearly double speed.
    tapPhase += (1.0 - ratio) / windowLength;
    tapPhase -= std::floor (tapPhase);
    if (!std::isfinite (tapPhase))
        tapPhase = 0.0;

    const auto size = (double) ring.size();
    const auto tap = [this, size] (double along)
    {
        auto position = (double) ring.writeIndex - 2.0 - along * (windowLength - 2.0);
        while (position < 0.0)
            position += size;
        return ring.interpolate (position);
    };

    auto other = tapPhase + 0.5;
    if (other >= 1.0)
        other -= 1.0;
    // sin^2 (pi x phase); the other tap, half a cycle on, weighs cos^2 = 1 - that.
    const auto s = std::sin ((float) (std::numbers::pi * tapPhase));
    const auto weight = s * s;
    return tap (tapPhase) * weight + tap (other) * (1.0f - weight);
}
} // namespace ostrel::space
