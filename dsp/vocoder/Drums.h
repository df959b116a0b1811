#pragma once

namespace ostrel
{

// The vocoder's synthesized drums: one kick, click and snare voice, shared by every lane that
// triggers them. Decays are per sample, whatever the sample rate.
struct Drums
{
    float kickAmplitude = 0.0f, kickPhase = 0.0f, kickPitchEnv = 50.0f;
    float clickEnv = 0.0f;
    float snareEnv = 0.0f, snarePhase = 0.0f;

    void reset() noexcept { kickAmplitude = clickEnv = snareEnv = 0.0f; }

    // Starts the drum of a carrier choice; other carriers are ignored.
    void trigger (int carrierChoice) noexcept;

    // One sample of each drum; w is the sample period's white-noise value.
    float kick (double sampleRate) noexcept;
    float click (float w) noexcept;
    float snare (float w, double sampleRate) noexcept;
};

} // namespace ostrel
