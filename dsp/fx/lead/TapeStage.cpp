// Stage 6, tape: bars chosen at random slow down to a standstill over their last beats, like a tape
// machine stopping, and the next bar comes back in over 8 ms.
#include "dsp/fx/lead/LeadSignal.h"
#include "dsp/fx/lead/VocalFX.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
void VocalFX::tape (float* left, float* right, int n) noexcept
{
    const auto& p = *params;
    if (!p.tapeOn && tapeLevel <= 0.0f)
        return;
    if (resumesAfterGap (tapeLastRun))
        tapeState = {};

    auto& t = tapeState;
    const auto barBeats = (double) std::max (1, beatsPerBar);
    const auto stopBeats = std::max (tapeBeats, 1.0e-3);
    const auto stopStart = barBeats - stopBeats;
    const auto returnStep = (float) (1.0 / (0.008 * sampleRate));
    auto beat = beatPos;
    for (int i = 0; i < n; ++i)
    {
        tapeLevel = lead::stepToward (tapeLevel, p.tapeOn ? 1.0f : 0.0f, fadeStep);
        const auto dryL = lead::safeSample (left[i]), dryR = lead::safeSample (right[i]);
        auto l = dryL, r = dryR;
        tapeL.push (l);
        tapeR.push (r);

        if (const auto bar = (std::int64_t) std::floor (beat / barBeats); bar != t.bar)
        {
            if (t.stopping && t.speed < 1.0)
                t.returnGain = 0.0f;
            t.bar = bar;
            t.stopping = p.tapeChance / 100.0 > lead::randomUnit (tapeRandom);
            t.offset = 0.0;
            t.speed = 1.0;
        }

        if (const auto q = beat - (double) t.bar * barBeats; t.stopping && q >= stopStart)
        {
            const auto x = std::min ((q - stopStart) / stopBeats, 1.0);
            t.speed = std::pow (1.0 - x, 1.6);
            t.offset += 1.0 - t.speed;
            const auto readAt = (double) (tapeL.writeIndex - 1) - t.offset;
            const auto fade = (float) std::min (8.0 * (1.0 - x), 1.0);
            l = tapeL.interpolate (readAt) * fade;
            r = tapeR.interpolate (readAt) * fade;
        }
        else
        {
            t.offset = 0.0; // a jump back within the bar starts the stop afresh
        }

        if (t.returnGain < 1.0f)
        {
            t.returnGain = std::min (1.0f, t.returnGain + returnStep);
            l *= t.returnGain;
            r *= t.returnGain;
        }
        left[i] = lead::crossfade (dryL, l, tapeLevel);
        right[i] = lead::crossfade (dryR, r, tapeLevel);
        beat += beatsPerSample;
    }
}
} // namespace ostrel
