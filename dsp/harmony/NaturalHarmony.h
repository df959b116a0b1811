// dsp/harmony: the harmony voices: the notes they sing (HarmonyNotes, HarmonyVoices, VoiceSettings) and
// NaturalHarmony, which sings them in the singer's own voice (GrainOutputs mixes its eight voices).
#pragma once

#include "dsp/core/FloatRing.h"
#include "dsp/core/PeriodMeter.h"
#include "dsp/harmony/GrainOutputs.h"
#include "dsp/harmony/VoiceSettings.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ostrel
{
// The "Real voices" renderer: up to eight harmony voices resynthesised from the singer's own voice by
// pitch-synchronous grains (two-period windowed grains taken at the input's period and laid down at
// the target period). Its output is late by `latency` samples.
class NaturalHarmony
{
public:
    using VoiceSettings = HarmonyVoiceSettings;
    static constexpr int numVoices = 8;

    // Sizes every ring for the rate, then reset(). Not on the audio thread.
    void prepare (double newSampleRate);
    void reset() noexcept;

    // Renders n samples of the harmony bus from the mono voice, the per-sample pitch in Hz (0 unvoiced;
    // may be null: all unvoiced) and the voice shifts (8 per sample, semitones from the sung note, NaN
    // while a voice is off; may be null: no voice wanted).
    void render (const float* voice, const float* pitch, const float* shifts, float* outLeft, float* outRight,
                 int n) noexcept;

    // No voice is on and every voice gate has fallen silent: the render adds nothing.
    bool isIdle() const noexcept;

    // Glide of the voices' notes from the harmony glide (ms) and the arrangement (0..6).
    void setGlide (float hGlideMs, int arrange) noexcept;

    // Delays a stereo signal by `latency` through the renderer's own rings, addressed with the sample
    // counter of the chunk just rendered (call after render with the same n).
    void delayByLatency (float* left, float* right, int n) noexcept;
    // The pitch input of the chunk just rendered, delayed by `latency` (0 before it has filled).
    // Exact for n up to ringSize() - latency.
    void readAlignedPitch (float* out, int n) const noexcept;

    // The renderer's output is late by this many samples at the given rate.
    static int latencyFor (double sampleRate);
    static int ringSizeFor (double sampleRate);
    int ringSize() const noexcept { return input.size(); }

    // Per-chunk settings.
    std::array<VoiceSettings, numVoices> voices{};
    SingerSettings singing;
    double glide = glideCoefficient (30.0f, 0, 48000.0);

    double sampleRate = 48000.0;
    int latency = latencyFor (48000.0);

private:
    struct Voice
    {
        bool active = false;
        bool previousVoiced = false;
        double nextGrain = 0.0; // T: output time of the next grain's centre
        double anchor = 0.0;    // analysis centre of the last grain
        double period = 0.0;    // analysis period of the last grain
        double lag = 0.0;       // of the last grain, samples
        std::int64_t wholeLag = 0;
        float current = 0.0f;   // glided MIDI note
        float target = 0.0f;
        float lastTarget = 0.0f;
        std::int64_t changeTime = 0;
        float gate = 0.0f;
        float randomLag = 0.0f;
        float randomGain = 1.0f;
        float grainGain = 1.0f;
        double formantSemitones = 0.0, formantRatio = 1.0; // the last formant and its ratio
        bool formantKnown = false;
    };

    // Values fixed for one chunk.
    struct ChunkSettings
    {
        float gate;
        GrainOutputs::Coefficients output;
        double sep, expr, breath;
        double breathScale;
        std::array<double, numVoices> baseLag; // b·sr·a_k in samples
    };

    void trackInput (float x, float pitchHz) noexcept;
    void humaniseOnset() noexcept;
    void targetVoice (int k, float shift, bool wanted, double sungNote) noexcept;
    bool activate (int k) noexcept;
    // The voice's next grain is due: W >= floor (T - P), for a whole-number W.
    bool grainDue (const Voice& v) const noexcept { return (double) W + 1.0 > v.nextGrain - v.period; }
    void layGrains (int k) noexcept;
    void layGrain (int k, double centre, double half, double ratio) noexcept;
    double pitchRatio (int k, const Voice& v, bool voiced, double f, float sungAtLookAhead) const noexcept;
    double audioPeriod (double centre, double guess) noexcept;
    double gridPeriod (std::int64_t cell, double guess) noexcept;
    double lagOf (int k, const Voice& v) const noexcept;
    double formantOf (int k, Voice& v) const noexcept;
    void clearAhead (int k) noexcept;
    void balance (float& x, float& state) const noexcept;
    void repair() noexcept;

    // Set by prepare.
    int maxLag = 0, holdLen = 0, hangLen = 0;
    double noteSmoothing = 0.0, envelopeAttack = 0.0, envelopeRelease = 0.0, crossingSmoothing = 0.0;
    double balanceCoefficient = 0.0;

    // Shared rings, indexed by W.
    FloatRing input, pitchRing, heldRing, crossingRing, sungRing, leadLeft, leadRight;

    // Trackers.
    std::int64_t W = 0;
    float heldPitch = 0.0f;
    int holdCountdown = 0, hangCountdown = 0;
    double envelope = 0.0, voicedEnvelope = 0.0, crossingRate = 0.0;
    float lastInput = 0.0f;
    double heldNote = 0.0;      // MIDI note of the held pitch while one is held
    float heldNotePitch = 0.0f; // the pitch heldNote was taken from
    double sungNote = -1.0;
    int unvoicedRun = 0, onsetCountdown = 0;
    std::uint32_t onsetCounter = 0;
    float balanceLeft = 0.0f, balanceRight = 0.0f;

    // Periods measured from the input on a grid of input times, shared by the voices.
    struct MeasuredPeriod
    {
        std::int64_t cell = -1;
        double guess = 0.0;
        double period = 0.0;
    };
    static constexpr int kPeriodGrid = 128;
    PeriodMeter periodMeter;
    std::array<MeasuredPeriod, 256> measuredPeriods{};

    ChunkSettings chunk{};
    std::array<Voice, numVoices> voiceState{};
    GrainOutputs outputs;
    GrainOutputs::Sample outputSample;
};

} // namespace ostrel
