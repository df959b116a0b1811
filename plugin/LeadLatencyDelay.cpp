/*
 * Runs a stereo ring buffer one latency long and blends its output with the direct signal, moving
 * `mix` toward `target` a little per sample.
 */
#include "plugin/LeadLatencyDelay.h"

#include "dsp/VocalFX.h"
#include "plugin/Crossfade.h"

#include <algorithm>

void LeadLatencyDelay::prepare (double sampleRate, bool delayed)
{
    const auto samples = (size_t) std::max (1, ostrel::VocalFX::shifterLatencyFor (sampleRate));
    ringLeft.assign (samples, 0.0f);
    ringRight.assign (samples, 0.0f);
    step = (float) (1.0 / (0.015 * sampleRate));
    // Must precede reset(), which copies `target` into `mix`; the other way round, playback would
    // begin with a crossfade.
    setDelayed (delayed);
    reset();
}

void LeadLatencyDelay::reset() noexcept
{
    std::fill (ringLeft.begin(), ringLeft.end(), 0.0f);
    std::fill (ringRight.begin(), ringRight.end(), 0.0f);
    position = 0;
    mix = target;
}

void LeadLatencyDelay::process (float* left, float* right, int n) noexcept
{
    const auto size = length();
    if (size <= 0)
        return;

    for (int i = 0; i < n; ++i)
    {
        // The line always runs, so a delay that fades in starts from the recent lead.
        const auto cell = (size_t) position;
        // Read before the cell is overwritten: it still holds the sample written `size` samples
        // ago, which makes the delay exactly one ring length.
        const auto delayedLeft = ringLeft[cell];
        const auto delayedRight = ringRight[cell];
        ringLeft[cell] = left[i];
        ringRight[cell] = right[i];
        position = position + 1 < size ? position + 1 : 0;

        mix = stepToward (mix, target, step);
        left[i] = equalPowerBlend (left[i], delayedLeft, mix);
        right[i] = equalPowerBlend (right[i], delayedRight, mix);
    }
}
