#include "dsp/fx/space/SpaceFX.h"
#include "dsp/fx/space/StageMath.h"

#include <cmath>
#include <numbers>

namespace ostrel
{
void SpaceFX::Shifter::prepare (double sampleRate)
{
    window = std::max (0.06 * sampleRate, 64.0);
    ring.resize ((int) window + 8);
    reset();
}

void SpaceFX::Shifter::reset() noexcept
{
    ring.clear();
    phase = 0.0;
    used = false;
}

float SpaceFX::Shifter::process (float x, double ratio) noexcept
{
    used = true;
    ring.push (space::cleanSample (x));
    phase += (1.0 - ratio) / window;
    phase -= std::floor (phase);
    if (!std::isfinite (phase))
        phase = 0.0;

    const auto size = (double) ring.size();
    const auto tap = [this, size] (double tapPhase)
    {
        auto position = (double) ring.writeIndex - 2.0 - tapPhase * (window - 2.0);
        while (position < 0.0)
            position += size;
        return ring.interpolate (position);
    };

    auto other = phase + 0.5;
    if (other >= 1.0)
        other -= 1.0;
    // sin^2 (pi x phase); the other tap, half a cycle on, weighs cos^2 = 1 - that.
    const auto s = std::sin ((float) (std::numbers::pi * phase));
    const auto weight = s * s;
    return tap (phase) * weight + tap (other) * (1.0f - weight);
}
} // namespace ostrel
