#pragma once

#include "dsp/core/FloatRing.h"
#include "dsp/core/PeriodMeter.h"
#include "dsp/fx/lead/LeadChunk.h"

#include <array>
#include <cstdint>

namespace ostrel::lead
{
// Stage 0, tune: the dry path with its fixed-latency crossfade, and the crossfades between the dry
// voice, the two-tap shifter (TwoTapShifter.cpp) and the grain shifter (GrainShifter.cpp: grains laid
// out on the output time line at the shifted period, the latency behind the input). Set-up and the
// per-chunk values are in TuneSetup.cpp.
class TuneStage
{
public:
    // latency: the grain shifter's, in samples at the rate.
    void prepare (double newSampleRate, int latency, int grainRingSize);
    // serial: the chunks begun so far; the cleared history needs no clearing when the stage next runs.
    void reset (std::uint64_t serial) noexcept;
    // Every chunk: the key and settings may differ, so no in-key target is known yet.
    void forgetPitchTargets() noexcept { tapTargetsPitch = noPitchKey; }
    void beginChunk (const VocalFxParams& p, float heldPitch) noexcept;
    // Nothing has come out since the reset, so nothing needs a crossfade: the stage starts in the
    // chunk's mode and latency, and its output is in step with the reported latency from the first sample.
    void settle (bool fixedLat) noexcept;
    void process (const LeadChunk& chunk, float* left, float* right, int n) noexcept;
    void repair() noexcept;

    // The voice passes dry and undelayed: nothing of the stage is left to hear.
    bool isDry() const noexcept { return dryWeight >= 1.0f && latencyMix <= 0.0f; }
    int mode() const noexcept { return lastMode; } // 0 dry, 1 two-tap, 2 grain; -1 none since the reset
    float dryLevel() const noexcept { return dryWeight; }
    float latencyLevel() const noexcept { return latencyMix; } // 0 undelayed, 1 delayed by the latency
    std::int64_t samplesRun() const noexcept { return sampleCounter; }
    double ratio() const noexcept { return shiftRatio; }
    float retuneCoefficient() const noexcept { return retuneCoeff; }
    float periodPitch() const noexcept { return tapPeriodPitch; } // Hz, of the two-tap windows
    int grainRingLength() const noexcept { return grainInL.size(); }
    int grainRingMask() const noexcept { return grainMask; }
    int tapRingLength() const noexcept { return tapRingL.size(); }
    const std::array<double, 2>& tapWindows() const noexcept { return tapWindow; }
    const std::array<double, 2>& tapPhases() const noexcept { return tapPhase; }
    double nextGrainMark() const noexcept { return synthMark; }

private:
    void clearShifterHistory() noexcept;
    void moveEngineWeights (float fadeStep) noexcept;
    void activateGrainShifter() noexcept;
    void placeGrains (const LeadChunk& chunk, std::int64_t f) noexcept;
    void placeGrain (const LeadChunk& chunk, std::int64_t f) noexcept;
    double twoTapRatio (const LeadChunk& chunk, float pitch) noexcept;
    void twoTapSample (double ratio, float latencyBlend, float& outL, float& outR) noexcept;
    void startTapWindow (size_t tap, double ratio) noexcept;

    double sampleRate = 48000.0;
    int shifterLatency = 0;
    LastRun lastRun;

    // Grain shifter (kept formants). The six rings share grainMask and are written at sampleCounter.
    FloatRing grainInL, grainInR, grainPitch, grainOutL, grainOutR, grainWinSum;
    int grainMask = 0;
    std::int64_t sampleCounter = 0;
    double synthMark = 0.0;
    double analysisMark = 0.0;
    double grainHalf = 0.0;
    bool lastGrainVoiced = false;
    int pitchLookahead = 1920;
    bool grainActive = false;
    PeriodMeter periodMeter;

    // Weights of the dry path, the two-tap shifter and the grain shifter.
    int lastMode = -1;
    float grainCorrection = 0.0f;
    float tapCorrection = 0.0f;
    float smoothedShift = 0.0f;
    float dryWeight = 1.0f;
    float tapWeight = 0.0f;
    float grainMix = 0.0f;
    float latencyMix = 0.0f;

    // Two-tap shifter.
    FloatRing tapRingL, tapRingR;
    std::array<double, 2> tapDelay{1.0, 1.0};
    std::array<double, 2> tapWindow{1024.0, 2048.0};
    std::array<double, 2> tapPhase{0.0, 0.0};
    float tapPeriodPitch = 150.0f;
    int initialTapWindow = 2160;
    float inKeyCoeff = 1.0f; // 10 ms follower of the in-key shift
    // The in-key shift and correction for the pitch (as bits) they were found for.
    static constexpr std::uint32_t noPitchKey = 0xFFFFFFFFu; // a NaN, never a safe pitch
    std::uint32_t tapTargetsPitch = noPitchKey;
    float tapInKeyTarget = 0.0f, tapCorrectionTarget = 0.0f;

    // This chunk's, from the settings (not written while the effects are idle).
    double shiftRatio = 1.0;
    double formantRatio = 1.0;
    int shifterMode = 0;
    float pitchMixGain = 1.0f;
    float tuneAmount = 0.0f;
    float retuneSeconds = 0.0f;
    float retuneCoeff = 1.0f;
};
} // namespace ostrel::lead
