/*
 * Delays the voice through a ring exactly as long as the delay, 240 cells at 48 kHz, so the cell
 * about to be overwritten holds the sample due out. A zero length passes the input straight
 * through.
 */
#include "dsp/analysis/VoiceDelay.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{

int VoiceDelay::lengthFor (double sampleRate) noexcept
{
    return (int) std::lround (0.005 * sampleRate);
}

void VoiceDelay::prepare (double sampleRate)
{
    delayLength = lengthFor (sampleRate);
    ring.assign ((size_t) std::max (1, delayLength), 0.0f);
    writePos = 0;
}

void VoiceDelay::reset() noexcept
{
    std::fill (ring.begin(), ring.end(), 0.0f);
    writePos = 0;
}

float VoiceDelay::process (float x) noexcept
{
    if (delayLength < 1)
        return x;
    auto& slot = ring[(size_t) writePos];
    const float delayed = slot;
    slot = x;
    writePos = writePos + 1 < delayLength ? writePos + 1 : 0;
    return delayed;
}

} // namespace ostrel
