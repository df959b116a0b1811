#pragma once

#include "dsp/core/FloatRing.h"
#include "dsp/core/PeriodMeter.h"
#include "dsp/fx/VocalFxParams.h"
#include "dsp/fx/lead/DriveStage.h"
#include "dsp/fx/lead/GlitchStage.h"
#include "dsp/fx/lead/LeadChunk.h"
#include "dsp/fx/lead/MetalStage.h"
#include "dsp/fx/lead/RingStage.h"
#include "dsp/fx/lead/SweepStage.h"
#include "dsp/fx/lead/TapeStage.h"

#include <array>
#include <cstdint>

namespace ostrel
{
// The seven lead effects of the chain: tune, ring, drive, metal, sweep, glitch and tape. The audio path
// writes the chunk inputs, calls setTransport and beginChunk, and then runs the stages in the chain's
// order unless the effects are idle.
class VocalFX
{
public:
    static constexpr int numStages = 7;

    // Sizes every ring for the rate, then reset(). Not on the audio thread.
    void prepare (double newSampleRate);
    // Clears every ring and the running state; the followed pitches, the smoothed ring frequency, the
    // free-running beat clock and the random generators keep their values.
    void reset() noexcept;

    // Lead pitch-shifter latency in samples at the prepared rate.
    static int shifterLatencyFor (double sampleRate);
    // Whether the tune stage's output is late by shifterLatency: with the fixed latency, or with the
    // grain shifter (pitch on, formants kept).
    static constexpr bool delaysByShifterLatency (bool fixedLat, bool pitchOn, bool pitchKeep) noexcept
    {
        return fixedLat || (pitchOn && pitchKeep);
    }
    // Length of each grain-shifter ring at the rate.
    static int grainRingSizeFor (double sampleRate);

    // Transport chunk inputs: tempo (held within 30..300 BPM), the host's beat position (used while it
    // plays; else the free-running beat clock), beats per bar and whether the host plays.
    void setTransport (double hostBpm, double hostBeat, int barBeats, bool hostPlaying) noexcept;
    // The chunk's idle flag, beat clock and derived values, once the chunk inputs are written.
    void beginChunk (int n) noexcept;
    // All lead stages off, their fades and tails finished, and no fixed latency to apply.
    bool isIdleNow() const noexcept;

    // Runs stage index (0..6) in place on n samples; any other index does nothing.
    void stage (int index, float* left, float* right, int n) noexcept;

    // Rate.
    double sampleRate = 48000.0;

    // Grain shifter (tune with kept formants). The six rings share grainMask and are written at
    // sampleCounter.
    FloatRing grainInL, grainInR, grainPitch, grainOutL, grainOutR, grainWinSum;
    int grainMask = 0;
    std::int64_t sampleCounter = 0;
    double synthMark = 0.0;
    double analysisMark = 0.0;
    double grainHalf = 0.0;
    bool lastGrainVoiced = false;
    int shifterLatency = shifterLatencyFor (48000.0);
    int pitchLookahead = 1920;
    bool grainActive = false;

    // Weights of the dry path, the two-tap shifter and the grain shifter.
    int lastMode = -1;
    float grainCorrection = 0.0f;
    float tapCorrection = 0.0f;
    float smoothedShift = 0.0f;
    float dryWeight = 1.0f;
    float tapWeight = 0.0f;
    float grainMix = 0.0f;
    float latencyMix = 0.0f; // 0 undelayed, 1 delayed by shifterLatency

    // Two-tap shifter.
    FloatRing tapRingL, tapRingR;
    std::array<double, 2> tapDelay{1.0, 1.0};
    std::array<double, 2> tapWindow{1024.0, 2048.0};
    std::array<double, 2> tapPhase{0.0, 0.0};

    double freeBeatPos = 0.0;

    // Chunk inputs.
    const VocalFxParams* params = nullptr;
    const float* pitchTrack = nullptr; // Hz per sample, 0 unvoiced
    float heldPitch = 0.0f;
    int keyRoot = 0;
    int keyScale = 0;
    int beatsPerBar = 4;
    bool playing = false;
    bool idle = true;
    double bpm = 120.0;
    double beatsPerSample = 120.0 / 60.0 / 48000.0;
    double beatPos = 0.0;

    // Per-chunk derived values (not written while idle).
    double shiftRatio = 1.0;
    double formantRatio = 1.0;
    int shifterMode = 0;
    float pitchMixGain = 1.0f;
    float fadeStep = 0.0f;
    float tuneAmount = 0.0f;
    float retuneSeconds = 0.0f;
    float retuneCoeff = 1.0f;
    float tapPeriodPitch = 150.0f;
    bool idleMirror = true;

    // The stages after tune, each once; the chain runs them in its own order.
    struct Stages
    {
        lead::RingStage ring;
        lead::DriveStage drive;
        lead::MetalStage metal;
        lead::SweepStage sweep;
        lead::GlitchStage glitch;
        lead::TapeStage tape;
    };
    const Stages& stages() const noexcept { return chain; }

private:
    void deriveChunkValues() noexcept;
    void deriveStageValues() noexcept;

    lead::LeadChunk chunkInputs() const noexcept;

    // Tune stage parts, per sample.
    void clearShifterHistory() noexcept;
    void moveEngineWeights() noexcept;
    void activateGrainShifter() noexcept;
    void placeGrains (std::int64_t f) noexcept;
    void placeGrain (std::int64_t f) noexcept;
    double twoTapRatio (float pitch) noexcept;
    void twoTapSample (double ratio, float latencyBlend, float& outL, float& outR) noexcept;
    void startTapWindow (size_t tap, double ratio) noexcept;

    void tune (float* left, float* right, int n) noexcept;

    void repairState() noexcept;
    void settleTuneWeights() noexcept;

    PeriodMeter periodMeter;
    int initialTapWindow = 2160;
    bool startSettled = true; // the first chunk after a reset
    float inKeyCoeff = 1.0f;  // 10 ms follower of the two-tap shifter's in-key shift

    // The two-tap shifter's in-key shift and correction for the pitch (as bits) they were found for;
    // the key and settings of a chunk may differ, so every chunk starts without one.
    static constexpr std::uint32_t noPitchKey = 0xFFFFFFFFu; // a NaN, never a safe pitch
    std::uint32_t tapTargetsPitch = noPitchKey;
    float tapInKeyTarget = 0.0f, tapCorrectionTarget = 0.0f;

    std::uint64_t chunkSerial = 0; // chunks begun so far
    lead::LastRun tuneLastRun;

    Stages chain;

    // Runs a stage object and repairs its running values.
    template <auto stage>
    static void run (VocalFX& fx, const lead::LeadChunk& chunk, float* left, float* right, int n) noexcept
    {
        auto& s = fx.chain.*stage;
        s.process (chunk, left, right, n);
        s.repair();
    }
};

} // namespace ostrel
