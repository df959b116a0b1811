/*
 * Stores the sample rate that the effects are prepared for.
 */
#include "dsp/SpaceFX.h"

namespace ostrel
{

void SpaceFX::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    reset();
}

void SpaceFX::reset() {}

} // namespace ostrel
