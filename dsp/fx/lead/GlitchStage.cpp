// Stage 5, glitch: at random grid slots, replays the fragment just before the slot start, forward or
// reversed, looping it until the next slot.
#include "dsp/fx/lead/LeadSignal.h"
#include "dsp/fx/lead/VocalFX.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
constexpr int kFullMix = 96;
constexpr float kEdge = 64.0f;
} // namespace

void VocalFX::glitch (float* left, float* right, int n) noexcept
{
    const auto& p = *params;
    if (!p.glitchOn && glitchLevel <= 0.0f)
        return;
    // The rings hold audio from the last time the glitch ran: no fragment may come from it.
    if (resumesAfterGap (glitchLastRun))
    {
        glitchState = {};
        glitchHistory = 0;
    }

    auto& g = glitchState;
    const auto samplesPerSlot = sampleRate * 60.0 / bpm / glitchSlots;
    auto beat = beatPos;
    for (int i = 0; i < n; ++i)
    {
        glitchLevel = lead::stepToward (glitchLevel, p.glitchOn ? 1.0f : 0.0f, fadeStep);
        const auto l = lead::safeSample (left[i]), r = lead::safeSample (right[i]);
        left[i] = l;
        right[i] = r;
        glitchL.push (l);
        glitchR.push (r);
        glitchHistory = std::min (glitchHistory + 1, glitchL.size());

        if (const auto slot = (std::int64_t) std::floor (beat * glitchSlots); slot != g.slot)
        {
            g.slot = slot;
            g.active = false;
            if (p.glitchChance / 100.0 > lead::randomUnit (glitchRandom))
            {
                const auto division = p.glitchDiv >= 1 ? std::clamp (p.glitchDiv - 1, 0, 2)
                                                       : (int) (lead::randomUnit (glitchRandom) * 2.999);
                const auto length = std::max (256, (int) (samplesPerSlot * divs[(size_t) division]));
                const auto reverse = p.glitchRev / 100.0 > lead::randomUnit (glitchRandom);
                if (glitchHistory >= length)
                {
                    g.length = length;
                    g.reverse = reverse;
                    g.position = g.elapsed = 0;
                    g.active = true;
                }
            }
        }
        beat += beatsPerSample;

        if (g.length < 1)
            continue;

        const auto m = g.length, e = g.position;
        const auto delay = (g.reverse ? e : m - 1 - e) + g.elapsed;
        const auto readAt = (std::int64_t) glitchL.writeIndex - 1 - delay;
        const auto edge = std::min ({(float) e / kEdge, (float) (m - 1 - e) / kEdge, 1.0f});
        g.mix = g.active ? std::min (g.mix + 1, kFullMix) : std::max (g.mix - 1, 0);
        const auto h = (float) g.mix / (float) kFullMix;
        left[i] = lead::crossfade (l, l + (glitchL.at (readAt) * edge - l) * h, glitchLevel);
        right[i] = lead::crossfade (r, r + (glitchR.at (readAt) * edge - r) * h, glitchLevel);
        if (g.mix == 0)
            g.length = 0;
        g.position = (e + 1) % m;
        ++g.elapsed;
    }
}
} // namespace ostrel
