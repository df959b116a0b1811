#pragma once

#include "dsp/core/FloatRing.h"

namespace ostrel::space
{
// A two-tap rotating delay-line pitch shifter: two taps a half window apart slide through a ring at
// the pitch ratio, each faded in and out over the window.
class Shifter
{
public:
    void prepare (double sampleRate);
    void reset() noexcept;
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
