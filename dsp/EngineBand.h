#pragma once

#include "dsp/Biquad.h"

#include <vector>

namespace ostrel
{

// One vocoder band: its filters, envelope follower, gains and envelope delay ring.
struct EngineBand
{
    Biquad analysis[2];
    Biquad synthL[2], synthR[2];
    float freq = 0.0f, q = 1.0f;
    float env = 0.0f, meanSquare = 0.0f, rms = 0.0f;
    float attack = 0.0f, release = 0.0f, rmsCoef = 0.0f;
    float trackerL = 0.0f, trackerR = 0.0f; // carrier level trackers
    float appliedGain = 0.0f, controlGain = 0.0f;
    float seqGate = 1.0f, holdPeak = 0.0f, frozenEnv = 0.0f;
    float gainL = 0.0f, gainR = 0.0f;
    float driftPhase = 0.0f, driftIncrement = 0.0f;
    std::vector<float> envelopeRing; // one entry per control tick

    // Clears what the band has heard and played; the band plan (frequency, coefficients, pan) stays.
    void clearRunningState() noexcept;

    // Zeroes filter states and envelope values that have gone non-finite.
    void repairNonFinite() noexcept;
};

} // namespace ostrel
