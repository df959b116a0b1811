// dsp/vocoder: the vocal engine. OstrelEngine runs the analysis, the control tick, the harmony-note choice and
// the band vocoder (BandPlan, BandBank, BandGains, carriers, ChordBank, Drums, lane samples, output stage).
#pragma once

#include "dsp/analysis/VoiceAnalysis.h"
#include "dsp/core/BlepSaw.h"
#include "dsp/core/VectorKernels.h"
#include "dsp/core/WhiteNoise.h"
#include "dsp/harmony/HarmonyVoices.h"
#include "dsp/vocoder/BandBank.h"
#include "dsp/vocoder/BandGains.h"
#include "dsp/vocoder/BandPlan.h"
#include "dsp/vocoder/CarrierFrame.h"
#include "dsp/vocoder/ChordBank.h"
#include "dsp/vocoder/ControlUpdate.h"
#include "dsp/vocoder/Drums.h"
#include "dsp/vocoder/EngineGrid.h"
#include "dsp/vocoder/EngineOutputStage.h"
#include "dsp/vocoder/EngineParams.h"
#include "dsp/vocoder/LaneSampleSlots.h"
#include "dsp/vocoder/VoiceDelay.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace ostrel
{
// The vocal engine: analyses the sung voice and the song, chooses harmony notes and synthesises the
// vocoder signal. All audio work happens in process() on the audio thread, which never allocates,
// locks or reports. Values other threads read are atomics in `published`; requests arrive in `requests`.
class OstrelEngine
{
public:
    static constexpr int maxBands = kMaxBands;
    static constexpr int numSpectrumBands = 64;
    static constexpr int numLanes = EngineParams::numLanes;
    static constexpr int numVoices = EngineParams::numVoices;
    static constexpr int numMidiKeys = 8;
    static constexpr int maxSongBars = SongStats::kBars;
    static constexpr int blockLength = PitchTracker::kBlockSize; // pitch, sound classes, quick analysis, song recording
    static constexpr int hopLength = SpectralAnalysis::kHopSize; // spectra, chroma, key, chord, clarity

    using LaneSample = ostrel::LaneSample;

    // A MIDI key slot, written in place by the audio path between engine calls.
    struct MidiKey
    {
        int note = -1; // -1: empty
        float velocity = 0.0f; // target level of the slot's envelope
        float level = 0.0f; // the envelope, advanced by the engine
        bool held = false;
        double phase1 = 0.0, increment1 = 0.0, phase2 = 0.0, increment2 = 0.0; // cycles per sample
    };

    OstrelEngine();

    // The engine's own latency (its voice delay) at a rate, in samples.
    static int latencyFor (double sampleRate) noexcept { return VoiceDelay::lengthFor (sampleRate); }
    int latency() const noexcept { return latencyFor (sampleRate); }

    // Sizes every buffer for the rate and resets. Not concurrent with process(), which stays silent
    // until the first preparation.
    void prepare (double newSampleRate);

    // Audio thread: clears running state. Key, chord and histograms survive (only a relearn clears them).
    void reset();

    // Audio thread. voiceR null: the voice is voiceL alone, else (L + R) / 2. songL null: no song;
    // songR null with songL given: songL for both. pitchOut (may be null) receives the block pitch in Hz
    // per sample; voiceShiftOut (may be null) 8 floats per sample: the shift of each harmony voice in
    // semitones, quiet NaN for a voice that is off.
    void process (const float* voiceL, const float* voiceR, const float* songL, const float* songR, float* outL,
                  float* outR, int n, const EngineParams& params, const Transport& transport, float* pitchOut,
                  float* voiceShiftOut);

    // Audio thread, before process(): whether anything hears or reads the band synthesis. While it is
    // not needed the engine writes silence and keeps only what the rest of the plug-in uses: analysis,
    // harmony notes, MIDI key levels, and the bands' envelopes and levels (so the bands stay warm).
    void setSynthesisNeeded (bool needed) noexcept { synthesisNeeded = needed; }

    // Message thread: hands a lane sample to the audio thread (an empty vector clears the lane).
    void setLaneSample (int lane, std::vector<float> samples, double sampleRate);
    // Message thread (processor timer): frees the samples the audio thread has retired.
    void freeRetiredLaneSamples() { laneSamples.freeRetired(); }
    int freeRetireSlots() const noexcept { return laneSamples.freeRetireSlots(); }

    double getSampleRate() const noexcept { return sampleRate; }
    // The beat position reached at the end of the last call (quarter notes).
    double playPosition() const noexcept { return position; }

    // 1. Grid: written by the processor, read per control tick by the band gains.
    using Grid = EngineGrid;
    Grid grid;

    // 2. What the engine shows other threads: written on the audio thread, read by the editor without
    // locks; the editor also resets the quick analysis (learnProgress, learnState) and the song recording.
    struct Published
    {
        std::array<std::atomic<float>, maxBands> bandLevel {};
        std::array<std::atomic<float>, maxBands> bandFreq {}; // Hz
        std::array<std::atomic<float>, numSpectrumBands> specIn, specOut; // dB
        std::atomic<int> bandCount { 0 };
        std::atomic<int> seqStep { 0 };
        std::array<std::atomic<float>, numLanes> classProb; // vowel, sibilant, plosive, nasal
        std::atomic<int> chordRoot { -1 }; // -1: none
        std::atomic<int> chordType { 0 };
        std::atomic<int> keyRoot { 5 };
        std::atomic<int> keyMinor { 1 };
        std::atomic<int> keyScale { 0 }; // the scale in use, 0..5
        std::atomic<int> keyState { 0 }; // 0 none, 1 known, 2 locked
        std::atomic<float> keyCand { 0.0f };
        std::atomic<float> clarity { -1.0f };
        std::atomic<int> harmSrc { 0 }; // 0 key, 1 song chord, 2 MIDI keys
        std::atomic<int> provRoot { -1 };
        std::atomic<int> provMinor { 1 };
        std::atomic<float> chordConf { 0.0f };
        std::atomic<float> keyConf { 0.0f };
        std::array<std::atomic<int>, numVoices> voiceNote; // MIDI note per harmony voice, -1 silent
        std::atomic<float> inDb { -100.0f }, outDb { -100.0f };
        std::atomic<float> heldPitchHz { 0.0f };
        std::atomic<float> pitchConf { 0.0f };
        std::atomic<bool> songPresent { false };
        std::atomic<int> midiHeld { 0 };
        std::atomic<int> learnState { 0 }; // 0 idle, 1 running, 2 done
        std::atomic<float> learnProgress { 0.0f };
        struct LearnResult
        {
            std::atomic<float> vowel { 0.0f }, cons { 0.0f }, sib { 0.0f };
            std::atomic<float> levelDb { -100.0f };
            std::atomic<float> hf { 0.0f };
            std::atomic<int> keyRoot { 0 }, keyMinor { 1 };
            std::atomic<float> keyConf { 0.0f };
        } learnResult;
        std::atomic<int> songBar { -1 }; // the song recording's last bar written
        SongStats songStats; // its per-bar sums (frames, vowel, cons, sib, rms)
    } published;

    // 3. Requests from the editor, read at the next block or hop (keyRelearn, learnRequest taken by exchange).
    struct Requests
    {
        std::atomic<bool> keyRelearn { false }, learnRequest { false }, songRec { false };
    } requests;

    // 4. Internal state, audio thread only (the lane-sample slots also take message-thread calls).
    double sampleRate = 48000.0;
    std::array<float, numVoices> voiceShift {};
    std::array<bool, numVoices> voiceActive {};
    // What voiceShiftOut receives per sample until the next control tick: the shifts, NaN while off.
    std::array<float, numVoices> shiftsOut {};
    VoiceDelay voiceDelay;
    VoiceAnalysis analysis; // pitch, sound classes, spectra, key, chords, quick analysis
    LaneSampleSlots laneSamples;
    std::array<MidiKey, numMidiKeys> midiKeys {};
    BandBank bands;
    int bandsInUse = 0;
    const VectorKernels* kernels = &vectorKernels(); // the vector loops' build for this processor
    EngineOutputStage outputStage;
    int rootUse = 5, scaleUse = 0; // the key in use
    int beatsPerBarUse = 4;

    // Per-call constants: one-pole coefficients 1 - exp(-1 / (t * sampleRate)).
    struct CallConstants
    {
        float k12ms = 0.0f, k200ms = 0.0f, k5ms = 0.0f, k50ms = 0.0f, k350ms = 0.0f;
        double tempo = 120.0; // clamped bpm
        double beatsPerSample = 0.0;
    } callConstants;

    // Control rate: the per-call control update (band plan, chord banks, carrier filters, gains) and the
    // control tick every 32 samples (harmony voice notes).
    static constexpr int controlTickLength = HarmonyVoices::tickLength;
    BandPlanInputs bandPlanInputs {};
    bool bandPlanValid = false; // false: the next call rebuilds the band plan
    ChordBank keyBank {}, songBank {};
    int keyBankActive = 0, songBankActive = 0;
    float keyBankRoot = 1.0f, songBankRoot = 1.0f; // sqrt (max (active, 1)), the banks' level divisor
    std::uint64_t keyBankHash = ~std::uint64_t {}, songBankHash = ~std::uint64_t {};
    BlepSaw droneSaw;
    CarrierFilters carrierFilters;
    LaneUse laneUse;
    VoiceGains voiceGains;
    HarmonyVoices harmony;
    HarmonyOutputs harmonyOut;
    int controlCounter = 0; // 0..31: the control tick runs on the samples where it is 0
    BandGains bandGains;

    // Carriers (EngineCarriers.cpp): noise, drums and their filters.
    WhiteNoise noise;
    Drums drums;
    std::array<Biquad, 2> hiHatFilters {};
    Biquad shakerFilter;

private:
    // Stages of one process() call, in order.
    void controlUpdate (const EngineParams&, const Transport&);
    void beginCall (const Transport&);
    float frontEnd (float voice);
    void analysisBlock (const EngineParams&);
    void analysisHop (const EngineParams&, bool hasSong);
    void synthesise (float delayedVoice, const EngineParams&, float& outL, float& outR);
    void followBandsOnly (float delayedVoice, const EngineParams&);
    void resumeSynthesis() noexcept;
    void sampleTail (int s, float delayedVoice, float outL, float outR, float* pitchOut, float* voiceShiftOut);
    void endOfCall (const Transport&);

    void clearMidiKeys() noexcept;

    // Carriers (EngineCarriers.cpp).
    void prepareCarriers() noexcept;
    void triggerLanes (const EngineParams&) noexcept;
    void publishMidiHeld() noexcept;
    float midiKeysSample (float& gate) noexcept;
    CarrierFrame carrierSample (const EngineParams&) noexcept;

    // Control rate (EngineControl.cpp).
    void prepareControl() noexcept;
    void resetControl() noexcept;
    void updateBandPlan (const EngineParams&);
    void rebuildBands (const EngineParams&, int root, int scale);
    void updateCarrierSetup (const EngineParams&);
    void updateControlGains (const EngineParams&);
    void controlTick (const EngineParams&);
    void updateBandGains (const EngineParams&, int step);
    HarmonyInputs harmonyInputs() const noexcept;
    bool chordFollowed() const noexcept; // a chord of a present song

    bool prepared = false;
    bool synthesisNeeded = true;
    bool synthesisPaused = false; // the last call wrote silence
    double beatClock = 0.0; // free-running beats while the host is stopped
    double position = 0.0;  // beat position of the sample being processed
    bool hostPlaying = false;
    float peakIn = 0.0f, peakOut = 0.0f;

    OstrelEngine (const OstrelEngine&) = delete;
    OstrelEngine& operator= (const OstrelEngine&) = delete;
};

} // namespace ostrel
