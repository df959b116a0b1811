/*
 * Filters both channels with one state-variable filter each, recomputing the shared coefficients
 * per sample from a sine locked to the beat position. The integrator states and the fade level
 * carry over from chunk to chunk, while the beat is taken anew from the transport.
 */
#include "dsp/fx/lead/SweepStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel::lead
{
void SweepStage::process (const LeadChunk& chunk, float* left, float* right, int n) noexcept
{
    const auto& p = *chunk.params;
    if (!p.filtOn && level <= 0.0f)
        return;
    if (lastRun.resumesAfterGap (chunk.serial))
    {
        band.fill (0.0f);
        low.fill (0.0f);
    }

    const auto type = std::clamp (p.filtType, 0, 2);
    const auto k = (double) damping;
    const auto depth = 3.0 * p.filtDepth / 100.0;
    const auto outGain = 1.0f - 0.45f * resonance;
    const auto highest = 0.45 * sampleRate;
    float* channels[]{left, right};

    auto beat = chunk.beatPos;
    for (int i = 0; i < n; ++i)
    {
        const auto lfo = std::sin (2.0 * std::numbers::pi * beat / cycleBeats);
        // At depth 100 the swing is three octaves either way: a centre of 800 Hz peaks at 6400 Hz.
        // The upper limit keeps the tangent below its pole at half the sample rate.
        const auto cutoff = std::clamp (p.filtFreq * std::exp2 (lfo * depth), 30.0, highest);
        const auto g = std::tan (std::numbers::pi * cutoff / sampleRate);
        const auto a1 = 1.0 / (1.0 + g * (g + k));
        const auto a2 = g * a1, a3 = g * a2;
        level = stepToward (level, p.filtOn ? 1.0f : 0.0f, chunk.fadeStep);

        for (size_t c = 0; c < 2; ++c)
        {
            const auto x = (double) safeSample (channels[c][i]);
            auto& b = band[c];
            auto& l = low[c];
            const auto v3 = x - l;
            const auto v1 = a1 * b + a2 * v3;
            const auto v2 = l + a2 * b + a3 * v3;
            b = (float) (2.0 * v1 - b);
            l = (float) (2.0 * v2 - l);

            // Low-pass, band-pass or high-pass; the band is scaled by k so that its peak has gain
            // 1 before outGain, whatever the resonance.
            const auto y = type == 0 ? v2 : type == 1 ? v1 * k : x - k * v1 - v2;
            channels[c][i] = finiteOrZero (crossfade ((float) x, (float) y * outGain, level));
        }
        beat += chunk.beatsPerSample;
    }
}
} // namespace ostrel::lead
