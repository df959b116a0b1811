#pragma once

#include "dsp/fx/space/StageMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel::space
{
// The reverb's duck: down by the depth (dB) while the voice sings, back up after a short hold.
class VoiceDuck
{
public:
    void prepare (double sampleRate)
    {
        rise = coefficient (0.003, sampleRate);
        fall = coefficient (0.03, sampleRate);
        peakDecay = (float) std::exp (-1.0 / (3.0 * sampleRate));
        down = coefficient (0.02, sampleRate);
        up = coefficient (0.1, sampleRate);
        holdLength = (int) (0.08 * sampleRate);
        reset();
    }
    void reset() noexcept
    {
        env = peak = db = 0.0f;
        hold = 0;
        active = false;
    }

    // One sample of the voice's mid: both sides of the output ducked, while there is a depth or a duck
    // still to come back from.
    void process (float mid, float depth, float& left, float& right) noexcept
    {
        if (!(depth > 0.0f || db < -1.0e-4f))
            return;
        followRiseFall (env, std::abs (mid), rise, fall);
        peak = std::max (peak * peakDecay, env);
        if (env > 0.001f && env > 0.25f * peak)
        {
            active = true;
            hold = holdLength;
        }
        else if (env < 5.0e-4f || env < 0.1f * peak)
        {
            if (hold > 0)
                --hold;
            if (hold <= 0)
                active = false;
        }
        const auto target = active ? -depth : 0.0f;
        db += (target - db) * (target < db ? down : up);
        const auto gain = (float) std::exp (db * (std::numbers::ln10 / 20.0));
        left *= gain;
        right *= gain;
    }

    float depthNow() const noexcept { return db; } // dB, 0 or below
    void repair() noexcept
    {
        keepFinite (env, 0.0f);
        keepFinite (peak, 0.0f);
        keepFinite (db, 0.0f);
    }

private:
    float rise = 0.0f, fall = 0.0f, peakDecay = 0.0f, down = 0.0f, up = 0.0f;
    int holdLength = 0;
    float env = 0.0f, peak = 0.0f, db = 0.0f;
    int hold = 0;
    bool active = false;
};
} // namespace ostrel::space
