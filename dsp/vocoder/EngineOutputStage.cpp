/*
 * Keeps the running levels and stored audio that the last part of synthesis works from. Per
 * sample, the carrier follower is updated first, then the floors are read for the bands, and the
 * finished band sum goes to the level match, whose gain scales that same sum. The era filters,
 * held pair and rings are only sized and cleared here; the era code reads and writes them
 * directly. prepare() must run before the rings have any length.
 */
#include "dsp/vocoder/EngineOutputStage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace ostrel
{
namespace
{
// A float is not finite when all its exponent bits are set; the test over the whole ring, or-ed
// together, runs on whole vectors.
bool allFinite (const std::vector<float>& ring) noexcept
{
    std::uint32_t nonFinite = 0;
    for (float x : ring)
        nonFinite |= (std::uint32_t) ((std::bit_cast<std::uint32_t> (x) & 0x7f800000u) == 0x7f800000u);
    return nonFinite == 0;
}

// The least level a carrier band is divided by: a fraction of the carrier's own level.
float normalisationFloor (float carrierPower) noexcept
{
    // A carrier power of 0.25 (level 0.5) gives a floor of about 0.04. On a silent carrier the
    // 1e-5 remains, so the divisor never reaches zero.
    return 0.08f * std::sqrt (carrierPower) + 1e-5f;
}
} // namespace

void EngineOutputStage::prepare (double sampleRate)
{
    // At 48 kHz this is 1924 samples. The longest delay the "Space" era asks for at full drift is
    // 22 ms, or 1056 samples, so it fits with room to spare.
    const auto length = (size_t) (0.04 * sampleRate) + 4;
    spaceRingL.assign (length, 0.0f);
    spaceRingR.assign (length, 0.0f);
    spaceWritePos = 0;
    spaceLfoPhase = 0.0f;

    for (int side = 0; side < 2; ++side)
    {
        lofiHighPass[side].setHighPass (300.0, sampleRate, 0.7071);
        lofiLowPass[side].setLowPass (3400.0, sampleRate, 0.7071);
    }
    clearEraState();
    reset();
}

// Leaves the filters, held samples and rings alone; clearEraState() does those, so the two can be
// called separately.
void EngineOutputStage::reset() noexcept
{
    carrierPowerL = carrierPowerR = 0.0f;
    voicePower = outputPower = 0.0f;
    makeupGain = 1.0f;
}

// The write position and the LFO phase stay where they are: with both rings all zero, any write
// position reads as silence.
void EngineOutputStage::clearEraState() noexcept
{
    for (int side = 0; side < 2; ++side)
    {
        lofiHighPass[side].clear();
        lofiLowPass[side].clear();
    }
    lofiHeldL = lofiHeldR = 0.0f;
    lofiCounter = 0;
    std::fill (spaceRingL.begin(), spaceRingL.end(), 0.0f);
    std::fill (spaceRingR.begin(), spaceRingR.end(), 0.0f);
}

void EngineOutputStage::followCarrier (float left, float right, float k50ms) noexcept
{
    carrierPowerL += (left * left - carrierPowerL) * k50ms;
    carrierPowerR += (right * right - carrierPowerR) * k50ms;
}

float EngineOutputStage::floorL() const noexcept
{
    return normalisationFloor (carrierPowerL);
}

float EngineOutputStage::floorR() const noexcept
{
    return normalisationFloor (carrierPowerR);
}

void EngineOutputStage::matchLevel (float voice, float sumL, float sumR, bool frozen) noexcept
{
    // The step is fixed per sample, not per second: 2e-5 averages over about 50000 samples,
    // roughly one second at 48 kHz. Both followers run before the early return, so they stay
    // current while the gain is held.
    voicePower += (voice * voice - voicePower) * 2e-5f;
    outputPower += (0.5f * (sumL * sumL + sumR * sumR) - outputPower) * 2e-5f;
    if (voicePower <= 1e-7f || frozen)
        return;

    // A voice level of 0.2 over a band level of 0.05 asks for a gain of 4. With a silent band sum
    // the 1e-7 avoids a division by zero and the huge ratio is cut to 16.
    const float ratio = std::sqrt (voicePower) / (std::sqrt (outputPower) + 1e-7f);
    const float target = ratio < 0.05f ? 0.05f : std::min (ratio, 16.0f);
    makeupGain += (target - makeupGain) * 8e-5f;
}

void EngineOutputStage::repairNonFinite() noexcept
{
    // The gain moves by adding to its own old value, so a non-finite value would never leave by
    // itself.
    if (! std::isfinite (makeupGain))
        makeupGain = 1.0f;
    // Both rings are cleared together because each is fed with a quarter of what is read from the
    // other, so one bad sample would soon be in both.
    if (! allFinite (spaceRingL) || ! allFinite (spaceRingR))
    {
        std::fill (spaceRingL.begin(), spaceRingL.end(), 0.0f);
        std::fill (spaceRingR.begin(), spaceRingR.end(), 0.0f);
    }
}

} // namespace ostrel
