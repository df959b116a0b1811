#pragma once

#include "dsp/analysis/PitchTracker.h"

#include <array>
#include <span>

namespace ostrel
{

// Lane order of the sound classes.
enum SoundClass : int
{
    classVowel = 0,
    classSibilant,
    classPlosive,
    classNasal
};

// One block's class values before normalisation and smoothing; divisor normalises them.
struct RawClasses
{
    float vowel = 1.0f, sibilant = 0.0f, plosive = 0.0f, nasal = 0.0f;
    float divisor = 1.0f;
    float sibilanceScore = 0.0f; // 0 in pitched blocks
};

// Vowel / sibilant / plosive / nasal probabilities per 256-sample block from the block features,
// onset detection for plosives, per-lane triggers and the 12 ms per-sample lane weights.
class SoundClassDetector
{
public:
    SoundClassDetector() { prepare (48000.0); }
    void prepare (double sampleRate);
    void reset() noexcept;

    // Block step after the pitch step; sens holds the four lane sensitivities in %.
    void runBlock (const BlockFeatures& features, std::span<const float, 4> sens) noexcept;

    // Per sample: the lane weights follow the smoothed probabilities.
    void followLanes() noexcept;

    const RawClasses& raw() const noexcept { return rawClasses; }

    std::array<float, 4> smoothed{1.0f, 0.0f, 0.0f, 0.0f}; // published as classProb
    std::array<float, 4> laneGate{1.0f, 0.0f, 0.0f, 0.0f}; // per-sample lane weights
    std::array<bool, 4> fired{};                           // lanes triggered by the last block
    bool onset = false;                                    // the last block was an onset

private:
    float envelopeDecay = 1.0f, laneCoefficient = 1.0f;
    int onsetSpacing = 2880;

    float previousRms = 0.0f, rmsBefore = 0.0f;
    int samplesSinceOnset = 100000;
    float plosiveEnvelope = 0.0f;
    std::array<bool, 4> latch{};
    RawClasses rawClasses;
};

} // namespace ostrel
