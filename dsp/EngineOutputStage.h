#pragma once

#include <vector>

namespace ostrel
{

// State of the vocoder's output stage that outlives one sample: level matching and the era rings.
struct EngineOutputStage
{
    float carrierPowerL = 0.0f, carrierPowerR = 0.0f;
    float voicePower = 0.0f, outputPower = 0.0f;
    float makeupGain = 1.0f; // level match of the band sum to the voice

    // The "Space" era's two delay rings.
    std::vector<float> spaceRingL, spaceRingR;
    int spaceWritePos = 0;
    float spaceLfoPhase = 0.0f;

    // Sizes the rings for the rate, all zero.
    void prepare (double sampleRate);

    // Clears the level follower and returns the make-up gain to 1.
    void reset() noexcept;

    // Returns a non-finite make-up gain to 1 and clears both rings when either holds a non-finite sample.
    void repairNonFinite() noexcept;
};

} // namespace ostrel
