#pragma once

#include "dsp/fx/lead/LeadChunk.h"
#include "dsp/fx/lead/LeadSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel::lead
{
// Stage 1, ring: ring modulation by a sine at a set frequency or at a ratio of the sung pitch.
class RingStage
{
public:
    void prepare (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    // The smoothed frequency and the followed pitch keep their values.
    void reset() noexcept
    {
        level = 0.0f;
        phase = 0.0;
    }
    // Follows a held pitch above 50 Hz.
    void beginChunk (const VocalFxParams& p, float heldPitch) noexcept
    {
        if (heldPitch > 50.0f)
            followed = heldPitch;
        hz = p.ringFollow ? std::clamp (p.ringRatio, 0.125f, 8.0f) * followed : p.ringHz;
        mixGain = percent (p.ringMix);
    }
    void process (const LeadChunk& chunk, float* left, float* right, int n) noexcept;
    void repair() noexcept
    {
        repairIfNonFinite (smoothHz, 0.0f);
        if (!std::isfinite (phase) || phase < 0.0 || phase > 2.0 * std::numbers::pi)
            phase = 0.0;
    }

    float fadeLevel() const noexcept { return level; }
    float frequency() const noexcept { return hz; }
    float followedPitch() const noexcept { return followed; }

private:
    double sampleRate = 48000.0;
    float level = 0.0f; // on/off ramp
    double phase = 0.0;
    float smoothHz = 120.0f;
    float followed = 150.0f;
    float hz = 120.0f, mixGain = 0.0f;
};
} // namespace ostrel::lead
