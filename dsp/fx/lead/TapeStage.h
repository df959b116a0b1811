#pragma once

#include "dsp/core/FloatRing.h"
#include "dsp/fx/lead/LeadChunk.h"
#include "dsp/fx/lead/LeadSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ostrel::lead
{
// Stage 6, tape: bars chosen at random slow down to a standstill over their last beats, like a tape
// machine stopping, and the next bar comes back in over 8 ms.
class TapeStage
{
public:
    void prepare (double newSampleRate)
    {
        sampleRate = newSampleRate;
        ringL.resize ((int) std::ceil (9.0 * newSampleRate));
        ringR.resize ((int) std::ceil (9.0 * newSampleRate));
    }
    // The random generator keeps running; serial: the chunks begun so far.
    void reset (std::uint64_t serial) noexcept
    {
        ringL.clear();
        ringR.clear();
        stop = {};
        level = 0.0f;
        lastRun.chunk = serial;
    }
    // A stop lasts its length, but never more than a bar.
    void beginChunk (const VocalFxParams& p, int beatsPerBar) noexcept
    {
        stopLength = std::min (kTapeBeats[(size_t) std::clamp (p.tapeLen, 0, 3)], (double) beatsPerBar);
    }
    void process (const LeadChunk& chunk, float* left, float* right, int n) noexcept;
    void repair() noexcept { repairIfNonFinite (stop.offset, 0.0); }

    float fadeLevel() const noexcept { return level; }
    double stopBeats() const noexcept { return stopLength; }
    int ringLength() const noexcept { return ringL.size(); }

private:
    struct Stop
    {
        std::int64_t bar = -1;
        double offset = 0.0; // read position behind the newest sample
        double speed = 1.0;
        float returnGain = 1.0f;
        bool stopping = false;
    };

    double sampleRate = 48000.0;
    float level = 0.0f; // on/off ramp
    FloatRing ringL, ringR;
    Stop stop;
    std::uint32_t random = 0x2545F491u;
    LastRun lastRun;
    double stopLength = 1.0; // beats
};
} // namespace ostrel::lead
