#include "dsp/fx/lead/MetalStage.h"

#include <cmath>

namespace ostrel::lead
{
void MetalStage::process (const LeadChunk& chunk, float* left, float* right, int n) noexcept
{
    const auto on = chunk.params->combOn;
    if (!on && level <= 0.0f)
        return;

    // A comb that was not running holds old resonance: it starts again from silence.
    for (size_t c = 0; c < 3; ++c)
        if (weight[c] > 0.0f && lastRun[c].resumesAfterGap (chunk.serial))
            for (const auto ring : {c, c + 3})
            {
                rings[ring].clear();
                damp[ring] = 0.0f;
            }

    const auto wetGain = 1.0f - 0.6f * feedback;
    float* channels[]{left, right};
    for (int i = 0; i < n; ++i)
    {
        // The combs hear the voice faded in with the ramp too, so their first echo comes in smoothly.
        level = stepToward (level, on ? 1.0f : 0.0f, chunk.fadeStep);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            const auto x = safeSample (channels[ch][i]);
            auto wet = 0.0f;
            for (size_t c = 0; c < 3; ++c)
            {
                if (weight[c] <= 0.0f)
                    continue;
                auto& ring = rings[ch * 3 + c];
                auto& d = damp[ch * 3 + c];
                d += (ring.interpolate ((double) ring.writeIndex - delay[c]) - d) * 0.45f;
                const auto v = feedback * d + x * level;
                ring.push (std::tanh (v));
                wet += weight[c] * v;
            }
            channels[ch][i] = finiteOrZero (crossfade (x, x + (wet * wetGain - x) * mixGain, level));
        }
    }
}
} // namespace ostrel::lead
