#pragma once

#include "dsp/fx/lead/LeadChunk.h"
#include "dsp/fx/lead/LeadSignal.h"

#include <algorithm>
#include <array>

namespace ostrel::lead
{
// Stage 4, sweep: a state-variable filter whose cutoff swings around its centre in time with the beat.
class SweepStage
{
public:
    void prepare (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    // serial: the chunks begun so far; the cleared history needs no clearing when the stage next runs.
    void reset (std::uint64_t serial) noexcept
    {
        band.fill (0.0f);
        low.fill (0.0f);
        level = 0.0f;
        lastRun.chunk = serial;
    }
    void beginChunk (const VocalFxParams& p) noexcept
    {
        resonance = std::clamp (percent (p.filtRes), 0.0f, 1.0f);
        damping = 2.0f - 1.75f * resonance;
        cycleBeats = kFilterBeats[(size_t) std::clamp (p.filtRate, 0, 4)];
    }
    void process (const LeadChunk& chunk, float* left, float* right, int n) noexcept;
    void repair() noexcept
    {
        for (size_t c = 0; c < 2; ++c)
        {
            repairIfNonFinite (band[c], 0.0f);
            repairIfNonFinite (low[c], 0.0f);
        }
    }

    float fadeLevel() const noexcept { return level; }

private:
    double sampleRate = 48000.0;
    float level = 0.0f;                 // on/off ramp
    std::array<float, 2> band{}, low{}; // integrator states, left then right
    LastRun lastRun;
    float resonance = 0.0f, damping = 2.0f;
    double cycleBeats = 4.0;
};
} // namespace ostrel::lead
