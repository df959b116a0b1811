#pragma once

#include "dsp/core/Biquad.h"

#include <vector>

namespace ostrel
{

// State of the vocoder's output stage that outlives one sample: level matching and the era stages.
struct EngineOutputStage
{
    float carrierPowerL = 0.0f, carrierPowerR = 0.0f;
    float voicePower = 0.0f, outputPower = 0.0f;
    float makeupGain = 1.0f; // level match of the band sum to the voice

    // The "Lo-fi Radio" era: telephone band filters per channel and the sample-and-hold.
    Biquad lofiHighPass[2], lofiLowPass[2];
    float lofiHeldL = 0.0f, lofiHeldR = 0.0f;
    int lofiCounter = 0;

    // The "Space" era's two delay rings.
    std::vector<float> spaceRingL, spaceRingR;
    int spaceWritePos = 0;
    float spaceLfoPhase = 0.0f;

    // Sizes the rings and designs the era filters for the rate, all state zero.
    void prepare (double sampleRate);

    // Clears the level follower and returns the make-up gain to 1.
    void reset() noexcept;
    // Clears what the era stages hold of earlier output (filters, the held pair, the delay rings).
    void clearEraState() noexcept;

    // Follows the carrier's power (50 ms) for the bands' normalisation floors.
    void followCarrier (float left, float right, float k50ms) noexcept;
    float floorL() const noexcept;
    float floorR() const noexcept;

    // Moves the make-up gain toward the voice level over the band sum's level; it holds while the
    // voice is silent and while frozen.
    void matchLevel (float voice, float sumL, float sumR, bool frozen) noexcept;

    // Returns a non-finite make-up gain to 1 and clears both rings when either holds a non-finite sample.
    void repairNonFinite() noexcept;
};

} // namespace ostrel
