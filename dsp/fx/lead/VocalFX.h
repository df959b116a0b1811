// dsp/fx/lead: the lead effects. VocalFX owns the seven stages (TuneStage, RingStage, DriveStage,
// MetalStage, SweepStage, GlitchStage, TapeStage), each a small object with its state private that
// reads the chunk's LeadChunk; beside them the tune stage's shifters (GrainShifter, TwoTapShifter), the
// drive's shapes and resampler (DriveShapes, Os4), the key maths (KeyCorrection) and the sample helpers
// (LeadSignal). plugin/audio runs VocalFX on the audio thread.
#pragma once

#include "dsp/fx/VocalFxParams.h"
#include "dsp/fx/lead/DriveStage.h"
#include "dsp/fx/lead/GlitchStage.h"
#include "dsp/fx/lead/LeadChunk.h"
#include "dsp/fx/lead/MetalStage.h"
#include "dsp/fx/lead/RingStage.h"
#include "dsp/fx/lead/SweepStage.h"
#include "dsp/fx/lead/TapeStage.h"
#include "dsp/fx/lead/TuneStage.h"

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

    double sampleRate = 48000.0;
    int shifterLatency = shifterLatencyFor (48000.0); // at the prepared rate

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

    float fadeStep = 0.0f; // of every on/off ramp (15 ms); set once the effects first run
    bool idleMirror = true;

    // The stages, each once; the chain runs them in its own order.
    struct Stages
    {
        lead::TuneStage tune;
        lead::RingStage ring;
        lead::DriveStage drive;
        lead::MetalStage metal;
        lead::SweepStage sweep;
        lead::GlitchStage glitch;
        lead::TapeStage tape;
    };
    const Stages& stages() const noexcept { return chain; }

private:
    void deriveStageValues() noexcept;
    lead::LeadChunk chunkInputs() const noexcept;

    bool startSettled = true;      // the first chunk after a reset
    std::uint64_t chunkSerial = 0; // chunks begun so far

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
