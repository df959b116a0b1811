#pragma once

#include "dsp/core/Biquad.h"
#include "dsp/core/FloatRing.h"
#include "dsp/fx/space/SpaceChunk.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel::space
{
// Stage 3, widen, in mid/side: the side above 150 Hz is scaled by the width (below it never more
// than its own), and a side made from the mid at two short delays, band-limited to 300 Hz .. 9 kHz,
// adds spread. The mid is never touched, so the mono sum of the output is the input's.
class WidenStage
{
public:
    void prepare (double newSampleRate)
    {
        sampleRate = newSampleRate;
        ring.resize ((int) (0.03 * newSampleRate) + 8);
        pole = 1.0 - std::exp (-2.0 * std::numbers::pi * 150.0 / newSampleRate);
        highPass.setHighPass (std::min (0.45 * newSampleRate, 300.0), newSampleRate, 0.7071);
        lowPass.setLowPass (std::min (0.45 * newSampleRate, 9000.0), newSampleRate, 0.7071);
        reset();
    }
    void reset() noexcept
    {
        fade = 0.0f;
        clear();
    }
    void process (const SpaceChunk& chunk, float* left, float* right, int n) noexcept;

    float fadeLevel() const noexcept { return fade; }

private:
    void clear() noexcept;

    double sampleRate = 48000.0;
    float fade = 0.0f;
    FloatRing ring;    // the mid
    double pole = 0.0; // one-pole coefficient at 150 Hz
    float poleState = 0.0f;
    Biquad highPass, lowPass;
};
} // namespace ostrel::space
