#pragma once

#include "dsp/core/FloatRing.h"
#include "dsp/fx/space/SpaceChunk.h"

#include <array>

namespace ostrel::space
{
// Stage 2, chorus with its three modes: Chorus (one swept tap a side on the mono voice, 8..20 ms),
// Flanger (a short swept delay a side with feedback, 0.25..5.75 ms) and Phaser (six swept all-pass
// sections a side with feedback, 300 Hz up to 5.5 kHz). One LFO sweeps them, the right side a quarter
// cycle after the left; it runs free at the rate or, synced, locks to the host's beat position.
class ChorusStage
{
public:
    void prepare (double newSampleRate);
    void reset() noexcept
    {
        fade = 0.0f;
        clear();
    }
    void process (const SpaceChunk& chunk, float* left, float* right, int n) noexcept;

    float fadeLevel() const noexcept { return fade; }
    double phase() const noexcept { return lfoPhase; }                          // 0..1
    const std::array<double, 2>& delays() const noexcept { return delay; }      // samples, chorus and flanger
    const std::array<float, 2>& phaserHz() const noexcept { return allPassHz; } // of the all-pass sections

private:
    void clear() noexcept;

    double sampleRate = 48000.0;
    float fade = 0.0f;
    FloatRing ring;                        // the mono voice, for the chorus
    std::array<FloatRing, 2> flangerRings; // a side
    int modeInUse = 0;
    double lfoPhase = 0.0;
    float depth = -1.0f; // smoothed depth 0..1, -1 unset
    std::array<double, 2> delay{};
    std::array<float, 2> allPassHz{};
    std::array<std::array<float, 6>, 2> phaserStates{};
    std::array<float, 2> phaserFeedback{};
};
} // namespace ostrel::space
