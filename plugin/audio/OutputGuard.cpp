// The last two steps of a chunk: the output limiter and the guard against runaway output.
#include "plugin/audio/AudioPath.h"

#include <cmath>

namespace
{
constexpr double kLimiterCeiling = 0.96605; // about -0.3 dB
constexpr float kRunawayLevel = 15.85f;     // about +24 dB
} // namespace

// Attack is immediate and release gradual: a peak of 2.0 drops the gain to 0.483 on that very
// sample, and the gain then creeps back towards 1. Both channels share one gain, so the stereo
// balance holds. limiterGain carries over from chunk to chunk.
void AudioPath::limitOutput (juce::AudioBuffer<float>& chunk, int n, bool idle) noexcept
{
    const auto channels = mainOutputChannels (chunk);
    // Both values must have reached 1; while bypassMix is still moving, the limiter keeps working.
    const bool bypassed = bypassMix >= 1.0f && bypassTarget >= 1.0f;
    if (idle || bypassed || channels <= 0)
    {
        limiterGain = 1.0;
        return;
    }

    auto* left = chunk.getWritePointer (0);
    auto* right = channels > 1 ? chunk.getWritePointer (1) : nullptr;
    auto lowest = 1.0;
    for (int i = 0; i < n; ++i)
    {
        const auto peak = right != nullptr ? juce::jmax (std::abs (left[i]), std::abs (right[i])) : std::abs (left[i]);
        // The release step comes first, so that the ceiling test below has the last word on this
        // sample.
        limiterGain += (1.0 - limiterGain) * limiterRelease;
        if (peak * limiterGain > kLimiterCeiling)
            limiterGain = kLimiterCeiling / peak;
        if (limiterGain < 1.0)
        {
            const auto gain = (float) limiterGain;
            left[i] *= gain;
            if (right != nullptr)
                right[i] *= gain;
        }
        lowest = juce::jmin (lowest, limiterGain);
    }
    // The release only approaches 1, so the gain is snapped there and later quiet chunks pass
    // unscaled.
    if (limiterGain > 0.99999)
        limiterGain = 1.0;

    // A running minimum that the editor takes back to 0 by exchange.
    const auto db = (float) (20.0 * std::log10 (juce::jmax (lowest, 1.0e-6)));
    auto shown = publishedValues.ceilDb.load();
    // A failed exchange reloads shown, so a value the editor has just reset to 0 is compared
    // afresh.
    while (db < shown && ! publishedValues.ceilDb.compare_exchange_weak (shown, db))
    {
    }
}

void AudioPath::guardOutput (juce::AudioBuffer<float>& chunk, int n) noexcept
{
    const auto outputs = mainOutputChannels (chunk);
    const auto watched = juce::jmin (2, outputs);

    bool runaway = false;
    for (int ch = 0; ch < watched && ! runaway; ++ch)
    {
        const auto* out = chunk.getReadPointer (ch);
        // The isfinite() test is needed because a NaN would pass the level comparison unnoticed.
        for (int i = 0; i < n; ++i)
            if (! std::isfinite (out[i]) || std::abs (out[i]) > kRunawayLevel)
            {
                runaway = true;
                break;
            }
    }

    if (runaway)
    {
        // One trip per mute: a second runaway during the mute only restarts it.
        if (muteCountdown <= 0)
            publishedValues.guardCount.fetch_add (1);
        // A quarter of a second is 12000 samples at 48 kHz, counted from the next chunk on; in
        // chunks of 512 that makes 24 more silent chunks.
        muteCountdown = (int) (0.25 * sampleRateOrDefault());
        fadeInGain = 0.0f;
        engine.reset();
        vocalFx.reset();
        naturalHarmony.reset();
        spaceLead.reset();
        spaceHarmony.reset();
        for (int ch = 0; ch < outputs; ++ch)
            chunk.clear (ch, 0, n);
        return;
    }

    if (muteCountdown > 0)
    {
        // The mute ends on a chunk boundary: a chunk longer than the remaining count is still
        // silenced whole.
        muteCountdown = juce::jmax (0, muteCountdown - n);
        for (int ch = 0; ch < outputs; ++ch)
            chunk.clear (ch, 0, n);
        return;
    }

    if (fadeInGain < 1.0f && watched > 0)
    {
        const auto step = 1.0f / (float) juce::jmax (1, fadeInLength);
        auto* left = chunk.getWritePointer (0);
        auto* right = watched > 1 ? chunk.getWritePointer (1) : nullptr;
        for (int i = 0; i < n; ++i)
        {
            // The gain is a member, so a fade longer than this chunk goes on in the next one.
            fadeInGain = juce::jmin (1.0f, fadeInGain + step);
            left[i] *= fadeInGain;
            if (right != nullptr)
                right[i] *= fadeInGain;
        }
    }
}
