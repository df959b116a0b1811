#pragma once

#include "dsp/fx/space/StageMath.h"

#include <algorithm>
#include <cmath>

namespace ostrel::space
{
// The reverb's gate: open while the send is near its recent peak, closing after a hold that the gate
// setting shortens from 450 ms to 70 ms; at 0 it stays open.
class TailGate
{
public:
    void prepare (double newSampleRate)
    {
        sampleRate = newSampleRate;
        rise = coefficient (0.002, newSampleRate);
        fall = coefficient (0.04, newSampleRate);
        close = coefficient (0.03, newSampleRate);
        peakDecay = (float) std::exp (-1.0 / (2.0 * newSampleRate));
        reset();
    }
    void reset() noexcept
    {
        env = peak = 0.0f;
        level = 1.0f;
        hold = 0;
    }
    void beginChunk (float gate) noexcept
    {
        amount = gate;
        holdLength = (int) ((0.45 - 0.38 * gate) * sampleRate);
    }

    // One sample of the send; returns the gain for the reverb's output.
    float follow (float send) noexcept
    {
        followRiseFall (env, std::abs (send), rise, fall);
        peak = std::max (peak * peakDecay, env);
        auto target = 1.0f;
        if (amount > 0.0f)
        {
            if (env > std::max (0.1f * peak, 1.0e-4f))
                hold = holdLength;
            else if (hold > 0)
                --hold;
            target = hold > 0 ? 1.0f : 0.0f;
        }
        followRiseFall (level, target, rise, close);
        return level;
    }

    float gain() const noexcept { return level; }
    void repair() noexcept
    {
        keepFinite (env, 0.0f);
        keepFinite (peak, 0.0f);
        keepFinite (level, 1.0f);
    }

private:
    double sampleRate = 48000.0;
    float rise = 0.0f, fall = 0.0f, close = 0.0f, peakDecay = 0.0f;
    float amount = 0.0f;
    int holdLength = 0;
    float env = 0.0f, peak = 0.0f, level = 1.0f;
    int hold = 0;
};
} // namespace ostrel::space
