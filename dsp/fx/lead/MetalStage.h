#pragma once

#include "dsp/core/FloatRing.h"
#include "dsp/fx/lead/LeadChunk.h"
#include "dsp/fx/lead/LeadSignal.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ostrel::lead
{
// Stage 3, metal: damped feedback combs tuned to the key's root, or to its root, third and fifth.
class MetalStage
{
public:
    void prepare (double newSampleRate)
    {
        sampleRate = newSampleRate;
        for (auto& comb : rings)
            comb.resize ((int) (newSampleRate / 30.0) + 8);
    }
    // serial: the chunks begun so far; the cleared combs need no clearing when they next run.
    void reset (std::uint64_t serial) noexcept
    {
        for (auto& comb : rings)
            comb.clear();
        damp.fill (0.0f);
        level = 0.0f;
        lastRun.fill ({serial});
    }
    // Combs on the key's root, third (major or minor) and fifth.
    void beginChunk (const VocalFxParams& p, int keyRoot, int keyScale) noexcept
    {
        const auto pitchClass = ((keyRoot % 12) + 12) % 12;
        const auto rootNote = 36 + pitchClass + 12 * std::clamp (p.combOct, 0, 3);
        const auto major = keyScale == 1;
        const int notes[]{rootNote, rootNote + (major ? 4 : 3), rootNote + 7};
        for (size_t c = 0; c < 3; ++c)
        {
            const auto frequency = (float) (440.0 * std::exp2 ((notes[c] - 69) / 12.0));
            delay[c] = sampleRate / frequency;
        }
        weight = p.combChord
                     ? (major ? std::array<float, 3>{0.32f, 0.40f, 0.28f} : std::array<float, 3>{0.32f, 0.26f, 0.42f})
                     : std::array<float, 3>{1.0f, 0.0f, 0.0f};
        mixGain = percent (p.combMix);
        feedback = std::min (percent (p.combFb), 0.98f);
    }
    void process (const LeadChunk& chunk, float* left, float* right, int n) noexcept;
    void repair() noexcept
    {
        for (auto& state : damp)
            repairIfNonFinite (state, 0.0f);
    }

    float fadeLevel() const noexcept { return level; }
    const std::array<double, 3>& delays() const noexcept { return delay; } // samples: root, third, fifth
    const std::array<float, 3>& weights() const noexcept { return weight; }
    float feedbackGain() const noexcept { return feedback; }

private:
    double sampleRate = 48000.0;
    float level = 0.0f;             // on/off ramp
    std::array<FloatRing, 6> rings; // root, third and fifth, left then right
    std::array<float, 6> damp{};
    std::array<LastRun, 3> lastRun{}; // of each comb
    std::array<double, 3> delay{};
    std::array<float, 3> weight{};
    float mixGain = 0.0f, feedback = 0.0f;
};
} // namespace ostrel::lead
