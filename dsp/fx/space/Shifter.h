#pragma once

#include "dsp/core/FloatRing.h"

#include <algorithm>

namespace ostrel::space
{
// A two-tap rotating delay-line pitch shifter: two taps a half window apart slide through a ring at
// the pitch ratio, each faded in and out over the window.
class Shifter
{
public:
    void prepare (double sampleRate)
    {
        windowLength = std::max (0.06 * sampleRate, 64.0);
        ring.resize ((int) windowLength + 8);
        reset();
    }
    void reset() noexcept
    {
        ring.clear();
        tapPhase = 0.0;
        written = false;
    }
    float process (float x, double ratio) noexcept;

    double window() const noexcept { return windowLength; } // samples
    double phase() const noexcept { return tapPhase; }      // 0 <= phase < 1
    bool used() const noexcept { return written; }          // written to since the last reset

private:
    FloatRing ring;
    double tapPhase = 0.0;
    double windowLength = 64.0;
    bool written = false;
};
} // namespace ostrel::space
