// Stage 1, ring: ring modulation by a sine at a set frequency or at a ratio of the sung pitch.
#include "dsp/VocalFX.h"
#include "dsp/lead/LeadSignal.h"

#include <cmath>
#include <numbers>

namespace ostrel
{
void VocalFX::ring (float* left, float* right, int n) noexcept
{
    if (!params->ringOn)
        return;

    constexpr auto twoPi = 2.0 * std::numbers::pi;
    for (int i = 0; i < n; ++i)
    {
        ringSmoothHz += (ringHz - ringSmoothHz) * 0.002f;
        ringPhase += twoPi * ringSmoothHz / sampleRate;
        if (ringPhase > twoPi)
            ringPhase -= twoPi;
        const auto m = (float) std::sin (ringPhase);

        const auto l = lead::safeSample (left[i]), r = lead::safeSample (right[i]);
        left[i] = l + (l * m - l) * ringMixGain;
        right[i] = r + (r * m - r) * ringMixGain;
    }
}
} // namespace ostrel
