#pragma once

#include "dsp/core/FloatRing.h"
#include "dsp/core/PeriodMeter.h"
#include "dsp/fx/lead/LeadChunk.h"
#include "dsp/fx/lead/LeadSignal.h"
#include "dsp/fx/lead/TuneSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ostrel::lead
{
// The tune stage's grain shifter (formants kept): pitch-synchronous grains of two periods, read at the
// formant ratio and laid out on the output time line at the shifted period, shifterLatency behind the
// input. Its input rings are also the tune stage's fixed-latency delay. The six rings share grainMask
// and are addressed by the tune stage's sample count f.
class GrainShifter
{
public:
    void prepare (double newSampleRate, int latency, int ringSize)
    {
        sampleRate = newSampleRate;
        shifterLatency = latency;
        pitchLookahead = (int) (0.04 * newSampleRate);
        periodMeter.prepare (newSampleRate / 70.0);
        for (auto* ring : {&grainInL, &grainInR, &grainPitch, &grainOutL, &grainOutR, &grainWinSum})
            ring->resize (ringSize);
        grainMask = ringSize - 1;
    }
    void reset() noexcept
    {
        for (auto* ring : {&grainInL, &grainInR, &grainPitch, &grainOutL, &grainOutR, &grainWinSum})
            ring->clear();
        synthMark = shifterLatency;
        analysisMark = grainHalf = 0.0;
        lastGrainVoiced = grainActive = false;
        grainCorrection = 0.0f;
    }
    void clearInput() noexcept
    {
        for (auto* ring : {&grainInL, &grainInR, &grainPitch})
            ring->clear();
    }

    void write (std::int64_t f, float left, float right, float pitch) noexcept
    {
        grainInL.at (f) = left;
        grainInR.at (f) = right;
        grainPitch.at (f) = pitch;
    }
    // The input shifterLatency samples before f; silence before the first.
    float delayedLeft (std::int64_t f) const noexcept
    {
        return f >= shifterLatency ? grainInL.at (f - shifterLatency) : 0.0f;
    }
    float delayedRight (std::int64_t f) const noexcept
    {
        return f >= shifterLatency ? grainInR.at (f - shifterLatency) : 0.0f;
    }

    bool running() const noexcept { return grainActive; }
    void stop() noexcept { grainActive = false; }
    // Starts laying grains from sample f on, with nothing laid yet.
    void start (std::int64_t f) noexcept
    {
        for (auto* ring : {&grainOutL, &grainOutR, &grainWinSum})
            ring->clear();
        synthMark = (double) f;
        analysisMark = (double) (f - shifterLatency);
        grainHalf = 0.0;
        lastGrainVoiced = false;
        grainCorrection = 0.0f;
        grainActive = true;
    }
    // Output sample f, once every grain that reaches it is laid.
    void take (const LeadChunk& chunk, const TuneSettings& settings, std::int64_t f, float& left, float& right) noexcept
    {
        placeGrains (chunk, settings, f);
        const auto norm = 1.0f / std::max (grainWinSum.at (f), 0.35f);
        left = grainOutL.at (f) * norm;
        right = grainOutR.at (f) * norm;
        grainOutL.at (f) = grainOutR.at (f) = grainWinSum.at (f) = 0.0f;
    }
    // now: the tune stage's sample count.
    void repair (double now) noexcept
    {
        repairIfNonFinite (synthMark, now);
        repairIfNonFinite (analysisMark, now - shifterLatency);
        repairIfNonFinite (grainHalf, 0.0);
        repairIfNonFinite (grainCorrection, 0.0f);
    }

    int ringLength() const noexcept { return grainInL.size(); }
    int ringMask() const noexcept { return grainMask; }
    double nextMark() const noexcept { return synthMark; } // where the next grain goes on the output time line

private:
    void placeGrains (const LeadChunk& chunk, const TuneSettings& settings, std::int64_t f) noexcept;
    void placeGrain (const LeadChunk& chunk, const TuneSettings& settings, std::int64_t f) noexcept;

    double sampleRate = 48000.0;
    int shifterLatency = 0;
    FloatRing grainInL, grainInR, grainPitch, grainOutL, grainOutR, grainWinSum;
    int grainMask = 0;
    double synthMark = 0.0;
    double analysisMark = 0.0;
    double grainHalf = 0.0;
    bool lastGrainVoiced = false;
    float grainCorrection = 0.0f;
    int pitchLookahead = 1920;
    bool grainActive = false;
    PeriodMeter periodMeter;
};
} // namespace ostrel::lead
