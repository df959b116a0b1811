/*
 * Stores the sample rate and the delay in samples derived from it.
 */
#include "dsp/NaturalHarmony.h"

#include <cmath>

namespace ostrel
{

int NaturalHarmony::latencyFor (double sr)
{
    // At 48000 this is 1280 + 16 = 1296.
    return (int) std::ceil (2.0 * sr / 75.0) + 16;
}

void NaturalHarmony::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    latency = latencyFor (newSampleRate);
    reset();
}

void NaturalHarmony::reset() {}

} // namespace ostrel
