/*
 * Records the voice into two rings and, in bars picked by chance, reads them back ever more slowly
 * until the bar ends. A new bar draws again and returns to the live voice, through a short gain
 * ramp if a stop was under way. The stop's state lives across chunks, and a skipped chunk resets
 * it.
 */
#include "dsp/fx/lead/TapeStage.h"

#include <algorithm>
#include <cmath>

namespace ostrel::lead
{
void TapeStage::process (const LeadChunk& chunk, float* left, float* right, int n) noexcept
{
    const auto& p = *chunk.params;
    if (!p.tapeOn && level <= 0.0f)
        return;
    if (lastRun.resumesAfterGap (chunk.serial))
        stop = {};

    auto& t = stop;
    const auto barBeats = (double) std::max (1, chunk.beatsPerBar);
    const auto stopBeats = std::max (stopLength, 1.0e-3);
    const auto stopStart = barBeats - stopBeats;
    const auto returnStep = (float) (1.0 / (0.008 * sampleRate));
    auto beat = chunk.beatPos;
    for (int i = 0; i < n; ++i)
    {
        level = stepToward (level, p.tapeOn ? 1.0f : 0.0f, chunk.fadeStep);
        const auto dryL = safeSample (left[i]), dryR = safeSample (right[i]);
        auto l = dryL, r = dryR;
        ringL.push (l);
        ringR.push (r);

        if (const auto bar = (std::int64_t) std::floor (beat / barBeats); bar != t.bar)
        {
            if (t.stopping && t.speed < 1.0)
                t.returnGain = 0.0f;
            t.bar = bar;
            // The draw lies in [0, 1), so a chance of 0 never stops a bar and 100 stops each one.
            t.stopping = p.tapeChance / 100.0 > randomUnit (random);
            t.offset = 0.0;
            t.speed = 1.0;
        }

        if (const auto q = beat - (double) t.bar * barBeats; t.stopping && q >= stopStart)
        {
            const auto x = std::min ((q - stopStart) / stopBeats, 1.0);
            // For a one-beat stop in a bar of four, q = 3.5 gives x = 0.5 and a speed of about
            // 0.33; the read position then falls about 0.67 samples further behind per sample.
            t.speed = std::pow (1.0 - x, 1.6);
            t.offset += 1.0 - t.speed;
            const auto readAt = (double) (ringL.writeIndex - 1) - t.offset;
            // Full until x = 0.875, then down to silence at the bar's end.
            const auto fade = (float) std::min (8.0 * (1.0 - x), 1.0);
            l = ringL.interpolate (readAt) * fade;
            r = ringR.interpolate (readAt) * fade;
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
        left[i] = crossfade (dryL, l, level);
        right[i] = crossfade (dryR, r, level);
        beat += chunk.beatsPerSample;
    }
}
} // namespace ostrel::lead
