#pragma once

#include "dsp/fx/lead/GrainShifter.h"
#include "dsp/fx/lead/LeadChunk.h"
#include "dsp/fx/lead/TuneSettings.h"
#include "dsp/fx/lead/TwoTapShifter.h"

#include <cstdint>

namespace ostrel::lead
{
// Stage 0, tune: the dry path with its fixed-latency crossfade, and the crossfades between the dry
// voice, the two-tap shifter and the grain shifter.
class TuneStage
{
public:
    // latency: the grain shifter's, in samples at the rate.
    void prepare (double newSampleRate, int latency, int grainRingSize)
    {
        grains.prepare (newSampleRate, latency, grainRingSize);
        taps.prepare (newSampleRate, latency);
        sampleRate = newSampleRate;
    }
    // serial: the chunks begun so far; the cleared history needs no clearing when the stage next runs.
    void reset (std::uint64_t serial) noexcept
    {
        grains.reset();
        taps.reset();
        sampleCounter = 0;
        lastMode = -1;
        dryWeight = 1.0f;
        tapWeight = grainMix = latencyMix = 0.0f;
        lastRun.chunk = serial;
    }
    void forgetPitchTargets() noexcept { taps.forgetPitchTargets(); }
    void beginChunk (const VocalFxParams& p, float heldPitch) noexcept;
    // Nothing has come out since the reset, so nothing needs a crossfade: the stage starts in the
    // chunk's mode and latency, and its output is in step with the reported latency from the first sample.
    void settle (bool fixedLat) noexcept
    {
        dryWeight = settings.shifterMode == 0 ? 1.0f : 0.0f;
        tapWeight = settings.shifterMode == 1 ? 1.0f : 0.0f;
        grainMix = settings.shifterMode == 2 ? 1.0f : 0.0f;
        latencyMix = fixedLat ? 1.0f : 0.0f;
    }
    void process (const LeadChunk& chunk, float* left, float* right, int n) noexcept;
    // The recursive states and running values: a non-finite one returns to its rest value.
    void repair() noexcept
    {
        grains.repair ((double) sampleCounter);
        taps.repair();
    }

    // The voice passes dry and undelayed: nothing of the stage is left to hear.
    bool isDry() const noexcept { return dryWeight >= 1.0f && latencyMix <= 0.0f; }
    int mode() const noexcept { return lastMode; } // 0 dry, 1 two-tap, 2 grain; -1 none since the reset
    float dryLevel() const noexcept { return dryWeight; }
    float latencyLevel() const noexcept { return latencyMix; } // 0 undelayed, 1 delayed by the latency
    std::int64_t samplesRun() const noexcept { return sampleCounter; }
    const TuneSettings& chunkSettings() const noexcept { return settings; }
    const GrainShifter& grainShifter() const noexcept { return grains; }
    const TwoTapShifter& twoTapShifter() const noexcept { return taps; }

private:
    void moveEngineWeights (float fadeStep) noexcept;

    double sampleRate = 48000.0;
    LastRun lastRun;
    std::int64_t sampleCounter = 0; // the shifters' time line
    GrainShifter grains;
    TwoTapShifter taps;

    // Weights of the dry path, the two-tap shifter and the grain shifter.
    int lastMode = -1;
    float dryWeight = 1.0f;
    float tapWeight = 0.0f;
    float grainMix = 0.0f;
    float latencyMix = 0.0f;

    TuneSettings settings;
};
} // namespace ostrel::lead
