/*
 * Records the input into two rings and, on slots picked at random, crossfades to a looped fragment
 * read back from them. A change of slot ends the current fragment and may start another; the read
 * position, loop edges and mix then follow from the fragment's counters. Recording goes on during
 * playback, so the read delay has to grow with it.
 */
#include "dsp/fx/lead/GlitchStage.h"

#include "dsp/fx/lead/LeadSignal.h"

#include <algorithm>
#include <cmath>

namespace ostrel::lead
{
namespace
{
constexpr int kFullMix = 96;
constexpr float kEdge = 64.0f;
} // namespace

void GlitchStage::process (const LeadChunk& chunk, float* left, float* right, int n) noexcept
{
    const auto& p = *chunk.params;
    if (!p.glitchOn && level <= 0.0f)
        return;
    // The rings hold audio from the last time the glitch ran: no fragment may come from it.
    if (lastRun.resumesAfterGap (chunk.serial))
    {
        fragment = {};
        history = 0;
    }

    auto& g = fragment;
    const auto samplesPerSlot = sampleRate * 60.0 / chunk.bpm / slotsPerBeat;
    auto beat = chunk.beatPos;
    for (int i = 0; i < n; ++i)
    {
        level = stepToward (level, p.glitchOn ? 1.0f : 0.0f, chunk.fadeStep);
        const auto l = safeSample (left[i]), r = safeSample (right[i]);
        left[i] = l;
        right[i] = r;
        ringL.push (l);
        ringR.push (r);
        history = std::min (history + 1, ringL.size());

        if (const auto slot = (std::int64_t) std::floor (beat * slotsPerBeat); slot != g.slot)
        {
            g.slot = slot;
            g.active = false;
            if (p.glitchChance / 100.0 > randomUnit (random))
            {
                const auto division =
                    p.glitchDiv >= 1 ? std::clamp (p.glitchDiv - 1, 0, 2) : (int) (randomUnit (random) * 2.999);
                const auto length = std::max (256, (int) (samplesPerSlot * divs[(size_t) division]));
                const auto reverse = p.glitchRev / 100.0 > randomUnit (random);
                // A fragment needs its whole length recorded since the last restart, so the first
                // slot after a gap stays dry.
                if (history >= length)
                {
                    g.length = length;
                    g.reverse = reverse;
                    g.position = g.elapsed = 0;
                    g.active = true;
                }
            }
        }
        beat += chunk.beatsPerSample;

        if (g.length < 1)
            continue;

        const auto m = g.length, e = g.position;
        // Adding elapsed cancels the ring's advance. Forward with m = 1000, the delay is 999 at
        // first and 1999 after one loop, which is the same recorded sample.
        const auto delay = (g.reverse ? e : m - 1 - e) + g.elapsed;
        const auto readAt = (std::int64_t) ringL.writeIndex - 1 - delay;
        // Each pass fades to zero at both ends, so the wrap does not click; the 256-sample minimum
        // leaves room for both 64-sample ramps.
        const auto edge = std::min ({(float) e / kEdge, (float) (m - 1 - e) / kEdge, 1.0f});
        g.mix = g.active ? std::min (g.mix + 1, kFullMix) : std::max (g.mix - 1, 0);
        const auto h = (float) g.mix / (float) kFullMix;
        left[i] = crossfade (l, l + (ringL.at (readAt) * edge - l) * h, level);
        right[i] = crossfade (r, r + (ringR.at (readAt) * edge - r) * h, level);
        // An ended fragment keeps playing until its mix has run down to 0; only then is it
        // dropped.
        if (g.mix == 0)
            g.length = 0;
        g.position = (e + 1) % m;
        ++g.elapsed;
    }
}
} // namespace ostrel::lead
