/*
 * Resets a band's running state or removes non-finite values from it, without touching its
 * frequency, envelope coefficients or pan.
 */
#include "dsp/EngineBand.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{

void EngineBand::clearRunningState() noexcept
{
    for (auto* filters : { analysis, synthL, synthR })
        for (int i = 0; i < 2; ++i)
            filters[i].clear();
    env = meanSquare = rms = 0.0f;
    trackerL = trackerR = 0.0f;
    appliedGain = controlGain = 0.0f;
    // The gate rests open at 1; from 0 the band would fade in after each clear.
    seqGate = 1.0f;
    holdPeak = frozenEnv = 0.0f;
    std::fill (envelopeRing.begin(), envelopeRing.end(), 0.0f);
}

void EngineBand::repairNonFinite() noexcept
{
    for (auto* filters : { analysis, synthL, synthR })
        for (int i = 0; i < 2; ++i)
            filters[i].repair();
    // These values feed back into themselves, so a NaN would never decay away.
    for (auto* value : { &env, &meanSquare, &rms })
        if (! std::isfinite (*value))
            *value = 0.0f;
}

} // namespace ostrel
