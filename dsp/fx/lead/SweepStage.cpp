// Stage 4, sweep: a state-variable filter whose cutoff swings around its centre in time with the beat.
#include "dsp/fx/lead/LeadSignal.h"
#include "dsp/fx/lead/VocalFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel
{
void VocalFX::sweep (float* left, float* right, int n) noexcept
{
    const auto& p = *params;
    if (!p.filtOn && sweepLevel <= 0.0f)
        return;
    if (resumesAfterGap (sweepLastRun))
    {
        sweepBand.fill (0.0f);
        sweepLow.fill (0.0f);
    }

    const auto type = std::clamp (p.filtType, 0, 2);
    const auto k = (double) filtDamp;
    const auto depth = 3.0 * p.filtDepth / 100.0;
    const auto outGain = 1.0f - 0.45f * filtResAmt;
    const auto highest = 0.45 * sampleRate;
    float* channels[]{left, right};

    auto beat = beatPos;
    for (int i = 0; i < n; ++i)
    {
        const auto lfo = std::sin (2.0 * std::numbers::pi * beat / filterBeats);
        const auto cutoff = std::clamp (p.filtFreq * std::exp2 (lfo * depth), 30.0, highest);
        const auto g = std::tan (std::numbers::pi * cutoff / sampleRate);
        const auto a1 = 1.0 / (1.0 + g * (g + k));
        const auto a2 = g * a1, a3 = g * a2;
        sweepLevel = lead::stepToward (sweepLevel, p.filtOn ? 1.0f : 0.0f, fadeStep);

        for (size_t c = 0; c < 2; ++c)
        {
            const auto x = (double) lead::safeSample (channels[c][i]);
            auto& band = sweepBand[c];
            auto& low = sweepLow[c];
            const auto v3 = x - low;
            const auto v1 = a1 * band + a2 * v3;
            const auto v2 = low + a2 * band + a3 * v3;
            band = (float) (2.0 * v1 - band);
            low = (float) (2.0 * v2 - low);

            const auto y = type == 0 ? v2 : type == 1 ? v1 * k : x - k * v1 - v2;
            channels[c][i] = lead::finiteOrZero (lead::crossfade ((float) x, (float) y * outGain, sweepLevel));
        }
        beat += beatsPerSample;
    }
}
} // namespace ostrel
