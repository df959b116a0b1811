#pragma once

#include "dsp/fx/FxParams.h"
#include "dsp/fx/lead/KeyCorrection.h"
#include "dsp/fx/space/Shifter.h"
#include "dsp/fx/space/StageMath.h"

#include <cmath>

namespace ostrel::space
{
// The delay's repeat pitch (octave up, octave down or fifth up, the fifth in key while a key and a
// held note are known): the sends move to the shifted voice as it fades in, and the shifter starts
// from silence each time.
class RepeatPitch
{
public:
    void prepare (double sampleRate)
    {
        shifter.prepare (sampleRate);
        fifthCoef = coefficient (0.02, sampleRate);
        reset();
    }
    void reset() noexcept
    {
        shifter.reset();
        fade = 0.0f;
        index = 1;
        fifthSemis = fifthTarget = 7.0f;
    }

    void beginChunk (const FxParams& p) noexcept
    {
        on = p.dlyPitch > 0;
        if (on)
            index = std::min (p.dlyPitch, 3);
        if (p.keyRoot < 0)
            fifthTarget = 7.0f;
        else if (p.heldPitchHz > 60.0f && std::isfinite (p.heldPitchHz))
            fifthTarget = inKeyShift ((float) noteOf (p.heldPitchHz), 7.0f, p.keyRoot, p.keyScale);
    }

    // One sample: the sends moved toward voice (the mid send) at the repeat pitch.
    void process (float voice, float& sendLeft, float& sendRight, float fadeStep) noexcept
    {
        if (fade <= 0.0f && !on && shifter.used())
            shifter.reset();
        stepFade (fade, on, fadeStep);
        if (fade <= 0.0f)
            return;
        auto ratio = kPitchRatio[(size_t) index];
        if (index == 3)
        {
            fifthSemis += (fifthTarget - fifthSemis) * fifthCoef;
            if (!isExactlyZero (fifthSemis - 7.0f))
                ratio = std::exp2 (fifthSemis / 12.0);
        }
        const auto shifted = shifter.process (voice, ratio);
        sendLeft += fade * (shifted - sendLeft);
        sendRight += fade * (shifted - sendRight);
    }

    // Samples the shifted sends are late by, to take off the delay's read length.
    double latency() const noexcept { return 0.5 * shifter.window() * fade; }
    void repair() noexcept { keepFinite (fifthSemis, 7.0f); }

private:
    Shifter shifter;
    float fade = 0.0f;
    int index = 1;
    float fifthSemis = 7.0f, fifthTarget = 7.0f;
    float fifthCoef = 0.0f;
    bool on = false;
};
} // namespace ostrel::space
