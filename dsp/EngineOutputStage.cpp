/*
 * Prepares, resets and repairs the state that the output stage carries from sample to sample.
 * prepare must come first because it sizes the rings; reset leaves them untouched.
 */
#include "dsp/EngineOutputStage.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
bool allFinite (const std::vector<float>& ring) noexcept
{
    return std::all_of (ring.begin(), ring.end(), [] (float x) { return std::isfinite (x); });
}
} // namespace

void EngineOutputStage::prepare (double sampleRate)
{
    // Holds 40 ms plus four spare samples, 1924 at 48000.
    const auto length = (size_t) (0.04 * sampleRate) + 4;
    spaceRingL.assign (length, 0.0f);
    spaceRingR.assign (length, 0.0f);
    spaceWritePos = 0;
    spaceLfoPhase = 0.0f;
    reset();
}

void EngineOutputStage::reset() noexcept
{
    carrierPowerL = carrierPowerR = 0.0f;
    voicePower = outputPower = 0.0f;
    makeupGain = 1.0f;
}

void EngineOutputStage::repairNonFinite() noexcept
{
    if (! std::isfinite (makeupGain))
        makeupGain = 1.0f;
    // Both rings are cleared together, so one side does not play on alone.
    if (! allFinite (spaceRingL) || ! allFinite (spaceRingR))
    {
        std::fill (spaceRingL.begin(), spaceRingL.end(), 0.0f);
        std::fill (spaceRingR.begin(), spaceRingR.end(), 0.0f);
    }
}

} // namespace ostrel
