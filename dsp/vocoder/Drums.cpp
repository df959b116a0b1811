/*
 * Synthesizes the drums from decaying envelopes: trigger() sets an envelope to 1, and each
 * per-sample call multiplies it by a constant just below 1. Each voice must be called once per
 * sample, or its decay and pitch change speed.
 */
#include "dsp/vocoder/Drums.h"

#include "dsp/core/DspMath.h"
#include "dsp/vocoder/EngineChoices.h"

#include <cmath>
#include <numbers>

namespace ostrel
{
namespace
{
float radiansPerSample (double hz, double sampleRate) noexcept
{
    return (float) (2.0 * std::numbers::pi * hz / sampleRate);
}
} // namespace

void Drums::trigger (int carrierChoice) noexcept
{
    switch (carrierChoice)
    {
        case carrier::kick:
            kickPitchEnv = 1.0f;
            kickAmplitude = 1.0f;
            kickPhase = 0.0f;
            break;
        case carrier::click: clickEnv = 1.0f; break;
        case carrier::snare: snareEnv = 1.0f; break;
        default: break;
    }
}

float Drums::kick (double sampleRate) noexcept
{
    // The pitch falls from 185 Hz at the trigger towards 45 Hz; after 1000 samples the envelope is
    // about 0.45, giving 108 Hz.
    advancePhase (kickPhase, radiansPerSample (45.0 + 140.0 * kickPitchEnv, sampleRate));
    kickPitchEnv *= 0.9992f;
    kickAmplitude *= 0.99985f;
    return kickAmplitude > 0.0f ? std::sin (kickPhase) * kickAmplitude : 0.0f;
}

float Drums::click (float w) noexcept
{
    const auto value = 1.5f * w * clickEnv;
    clickEnv *= 0.993f;
    return value;
}

float Drums::snare (float w, double sampleRate) noexcept
{
    advancePhase (snarePhase, radiansPerSample (190.0, sampleRate));
    // The tone's phase runs on across triggers; only the envelope restarts.
    const auto value = (0.7f * w + 0.5f * std::sin (snarePhase)) * snareEnv;
    snareEnv *= 0.9996f;
    return value;
}

} // namespace ostrel
