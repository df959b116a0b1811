/*
 * Stores the sample rate and the shifter delay derived from it.
 */
#include "dsp/VocalFX.h"

#include <cmath>

namespace ostrel
{

int VocalFX::shifterLatencyFor (double sr)
{
    // At 48000 the grain is 1656 samples, so the latency is 1672.
    const auto grainLength = (int) std::ceil (sr / 70.0 * 2.4142271248762555);
    return grainLength + 16;
}

void VocalFX::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    shifterLatency = shifterLatencyFor (newSampleRate);
    reset();
}

void VocalFX::reset() {}

} // namespace ostrel
