// Stage 3, metal: damped feedback combs tuned to the key's root, or to its root, third and fifth.
#include "dsp/fx/lead/LeadSignal.h"
#include "dsp/fx/lead/VocalFX.h"

#include <cmath>

namespace ostrel
{
void VocalFX::metal (float* left, float* right, int n) noexcept
{
    const auto on = params->combOn;
    if (!on && metalLevel <= 0.0f)
        return;

    // A comb that was not running holds old resonance: it starts again from silence.
    for (size_t c = 0; c < 3; ++c)
        if (combWeight[c] > 0.0f && resumesAfterGap (combLastRun[c]))
            for (const auto ring : {c, c + 3})
            {
                combRings[ring].clear();
                combDamp[ring] = 0.0f;
            }

    const auto wetGain = 1.0f - 0.6f * combFeedback;
    float* channels[]{left, right};
    for (int i = 0; i < n; ++i)
    {
        // The combs hear the voice faded in with the ramp too, so their first echo comes in smoothly.
        metalLevel = lead::stepToward (metalLevel, on ? 1.0f : 0.0f, fadeStep);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            const auto x = lead::safeSample (channels[ch][i]);
            auto wet = 0.0f;
            for (size_t c = 0; c < 3; ++c)
            {
                if (combWeight[c] <= 0.0f)
                    continue;
                auto& ring = combRings[ch * 3 + c];
                auto& damp = combDamp[ch * 3 + c];
                damp += (ring.interpolate ((double) ring.writeIndex - combDelay[c]) - damp) * 0.45f;
                const auto v = combFeedback * damp + x * metalLevel;
                ring.push (std::tanh (v));
                wet += combWeight[c] * v;
            }
            channels[ch][i] =
                lead::finiteOrZero (lead::crossfade (x, x + (wet * wetGain - x) * combMixGain, metalLevel));
        }
    }
}
} // namespace ostrel
