#pragma once

#include "dsp/fx/lead/LeadChunk.h"
#include "dsp/fx/lead/LeadSignal.h"
#include "dsp/fx/lead/Os4.h"

#include <array>
#include <cmath>
#include <numbers>

namespace ostrel::lead
{
// Stage 2, drive: tube, fold and fuzz shapers at four times the rate with antiderivative
// anti-aliasing, or a bit crusher; level-matched, mixed, and faded in and out over 15 ms.
class DriveStage
{
public:
    void prepare (double sampleRate) noexcept
    {
        dcCoeff = (float) (1.0 - std::exp (-2.0 * std::numbers::pi * 20.0 / sampleRate));
    }
    void reset() noexcept
    {
        level = 0.0f;
        for (auto* resampler : {&up[0], &up[1], &down[0], &down[1]})
            resampler->fill (0.0f);
        prev.fill (0.0);
        primed = false;
        crushCount = 0;
        crushHeld.fill (0.0f);
        dc.fill (0.0f);
        inLevel = outLevel = 0.0f;
        match = 1.0f;
    }
    void beginChunk (const VocalFxParams& p) noexcept
    {
        driveGain = 1.0f + 39.0f * percent (p.distDrive);
        mixGain = percent (p.distMix);
        target = p.distOn ? 1.0f : 0.0f;
        tubeMakeup = 1.0f / std::sqrt (driveGain);
        hold = (int) (percent (p.distDrive) * 24.0f) + 1;
        levels = std::exp2 (14.0f - 11.0f * percent (p.distDrive));
    }
    void process (const LeadChunk& chunk, float* left, float* right, int n) noexcept;
    void repair() noexcept
    {
        for (size_t c = 0; c < 2; ++c)
        {
            repairIfNonFinite (prev[c], 0.0);
            repairIfNonFinite (crushHeld[c], 0.0f);
            repairIfNonFinite (dc[c], 0.0f);
            up[c].repair();
            down[c].repair();
        }
        repairIfNonFinite (inLevel, 0.0f);
        repairIfNonFinite (outLevel, 0.0f);
        repairIfNonFinite (match, 1.0f);
    }

    float fadeLevel() const noexcept { return level; } // on/off ramp, the drive's tail
    float gain() const noexcept { return driveGain; }
    int crushHold() const noexcept { return hold; }       // samples each crushed value is held
    float crushLevels() const noexcept { return levels; } // quantisation steps per unit
    float matchGain() const noexcept { return match; }

private:
    float level = 0.0f;
    std::array<Os4, 2> up, down;
    std::array<double, 2> prev{};
    bool primed = false;
    int crushCount = 0;
    std::array<float, 2> crushHeld{};
    float inLevel = 0.0f, outLevel = 0.0f;
    float match = 1.0f;
    std::array<float, 2> dc{}; // DC blocker after the shapers, per channel
    float dcCoeff = 0.0f;
    float driveGain = 1.0f, mixGain = 1.0f, target = 0.0f, tubeMakeup = 1.0f;
    int hold = 1;
    float levels = 16384.0f;
};
} // namespace ostrel::lead
