// Stage 1, ring: ring modulation by a sine at a set frequency or at a ratio of the sung pitch.
#include "dsp/fx/lead/LeadSignal.h"
#include "dsp/fx/lead/VocalFX.h"

#include <cmath>
#include <numbers>

namespace ostrel
{
void VocalFX::ring (float* left, float* right, int n) noexcept
{
    const auto on = params->ringOn;
    if (!on && ringLevel <= 0.0f)
        return;

    constexpr auto twoPi = 2.0 * std::numbers::pi;
    for (int i = 0; i < n; ++i)
    {
        ringSmoothHz += (ringHz - ringSmoothHz) * 0.002f;
        ringPhase += twoPi * ringSmoothHz / sampleRate;
        if (ringPhase > twoPi)
            ringPhase -= twoPi;
        const auto m = (float) std::sin (ringPhase);

        ringLevel = lead::stepToward (ringLevel, on ? 1.0f : 0.0f, fadeStep);
        const auto l = lead::safeSample (left[i]), r = lead::safeSample (right[i]);
        left[i] = lead::crossfade (l, l + (l * m - l) * ringMixGain, ringLevel);
        right[i] = lead::crossfade (r, r + (r * m - r) * ringMixGain, ringLevel);
    }
}
} // namespace ostrel
