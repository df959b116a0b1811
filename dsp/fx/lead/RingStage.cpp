/*
 * Multiplies the voice by a sine whose frequency glides to the chunk's value, and blends the
 * product in by mix and on/off level.
 */
#include "dsp/fx/lead/RingStage.h"

#include "dsp/fx/lead/LeadSignal.h"

#include <cmath>
#include <numbers>

namespace ostrel::lead
{
void RingStage::process (const LeadChunk& chunk, float* left, float* right, int n) noexcept
{
    const auto on = chunk.params->ringOn;
    if (!on && level <= 0.0f)
        return;

    constexpr auto twoPi = 2.0 * std::numbers::pi;
    for (int i = 0; i < n; ++i)
    {
        // Closes 0.2% of the gap per sample, so a new frequency glides in without a jump.
        smoothHz += (hz - smoothHz) * 0.002f;
        phase += twoPi * smoothHz / sampleRate;
        if (phase > twoPi)
            phase -= twoPi;
        const auto m = (float) std::sin (phase);

        level = stepToward (level, on ? 1.0f : 0.0f, chunk.fadeStep);
        const auto l = safeSample (left[i]), r = safeSample (right[i]);
        left[i] = crossfade (l, l + (l * m - l) * mixGain, level);
        right[i] = crossfade (r, r + (r * m - r) * mixGain, level);
    }
}
} // namespace ostrel::lead
