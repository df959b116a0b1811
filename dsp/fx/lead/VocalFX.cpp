/*
 * Drives the lead effect stages one chunk at a time, with the chunk's inputs held as members that
 * every stage reads through one LeadChunk. For each chunk, setTransport resolves tempo and beat
 * position, beginChunk then decides whether the chain idles and hands the settings to the stages,
 * and stage() runs one of them in place. setTransport has to come before beginChunk, which moves
 * the free beat clock on to the start of the next chunk.
 */
#include "dsp/fx/lead/VocalFX.h"

#include "dsp/core/DspMath.h"
#include "dsp/fx/lead/LeadSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace ostrel
{
using lead::percent;

int VocalFX::shifterLatencyFor (double sr)
{
    // At 48 kHz this is ceil (685.71 * 2.41423) = 1656 samples, so the latency is 1672.
    const auto grainLength = (int) std::ceil (sr / 70.0 * 2.4142271248762555);
    return grainLength + 16;
}

int VocalFX::grainRingSizeFor (double sr)
{
    // Takes off the same 16 that shifterLatencyFor adds, so the two constants must change
    // together. At 48 kHz lengthFor is asked for 4 * 1656 + 8256 = 14880.
    const auto grainLength = shifterLatencyFor (sr) - 16;
    return FloatRing::lengthFor (4 * grainLength + 8256);
}

void VocalFX::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    shifterLatency = shifterLatencyFor (newSampleRate);
    chain.tune.prepare (newSampleRate, shifterLatency, grainRingSizeFor (newSampleRate));
    std::apply ([newSampleRate] (auto&... stage) { (stage.prepare (newSampleRate), ...); },
                std::tie (chain.ring, chain.drive, chain.metal, chain.sweep, chain.glitch, chain.tape));
    beatsPerSample = bpm / 60.0 / newSampleRate;
    reset();
}

void VocalFX::reset() noexcept
{
    // Every history is cleared: no stage needs to clear it again when it next runs.
    chain.tune.reset (chunkSerial);
    chain.ring.reset();
    chain.drive.reset();
    chain.metal.reset (chunkSerial);
    chain.sweep.reset (chunkSerial);
    chain.glitch.reset (chunkSerial);
    chain.tape.reset (chunkSerial);
    startSettled = true;
}

lead::LeadChunk VocalFX::chunkInputs() const noexcept
{
    // Passed by position, so the order here must match LeadChunk.
    return {params, pitchTrack,     heldPitch, keyRoot,  keyScale,   beatsPerBar,
            bpm,    beatsPerSample, beatPos,   fadeStep, chunkSerial};
}

void VocalFX::setTransport (double hostBpm, double hostBeat, int barBeats, bool hostPlaying) noexcept
{
    // The finite test comes first because clamp would let a NaN through; 400 BPM becomes 300, a
    // NaN becomes 120.
    bpm = std::isfinite (hostBpm) ? std::clamp (hostBpm, 30.0, 300.0) : 120.0;
    beatsPerSample = bpm / 60.0 / sampleRate;
    beatsPerBar = std::max (1, barBeats);
    playing = hostPlaying;
    beatPos = playing && std::isfinite (hostBeat) ? hostBeat : freeBeatPos;
}

bool VocalFX::isIdleNow() const noexcept
{
    // Null settings count as idle, which keeps beginChunk from dereferencing them.
    if (params == nullptr)
        return true;

    const auto& p = *params;
    const auto anyOn = p.pitchOn || p.ringOn || p.distOn || p.combOn || p.filtOn || p.glitchOn || p.tapeOn;
    // With the fixed latency on, the tune stage must keep delaying the lead, so the chain never idles.
    const auto fadedOut = chain.drive.fadeLevel() <= 0.0f && chain.ring.fadeLevel() <= 0.0f &&
                          chain.metal.fadeLevel() <= 0.0f && chain.sweep.fadeLevel() <= 0.0f &&
                          chain.glitch.fadeLevel() <= 0.0f && chain.tape.fadeLevel() <= 0.0f;
    return !anyOn && chain.tune.isDry() && !p.fixedLat && fadedOut;
}

void VocalFX::beginChunk (int n) noexcept
{
    ++chunkSerial;
    chain.tune.forgetPitchTargets();
    // Judged from the fade levels the previous chunk left, before any stage sees the new settings.
    idle = idleMirror = isIdleNow();

    if (!playing && n > 0)
    {
        // Summed per sample while the stages run, so the next chunk starts where their own clocks ended.
        if (idle)
            freeBeatPos += n * beatsPerSample;
        else
            for (int i = 0; i < n; ++i)
                freeBeatPos += beatsPerSample;
    }

    if (!idle)
    {
        // A full ramp takes 15 ms: 720 samples at 48 kHz, so a step of 1/720.
        fadeStep = (float) (1.0 / (0.015 * sampleRate));
        deriveStageValues();
        if (startSettled)
            chain.tune.settle (params->fixedLat);
    }
    // Dropped after an idle chunk too, so only the first chunk after a reset can settle the tune
    // stage.
    startSettled = false;
}

void VocalFX::deriveStageValues() noexcept
{
    const auto& p = *params;
    chain.tune.beginChunk (p, heldPitch);
    chain.ring.beginChunk (p, heldPitch);
    chain.drive.beginChunk (p);
    chain.metal.beginChunk (p, keyRoot, keyScale);
    chain.sweep.beginChunk (p);
    chain.glitch.beginChunk (p);
    chain.tape.beginChunk (p, beatsPerBar);
}

void VocalFX::stage (int index, float* left, float* right, int n) noexcept
{
    if (index < 0 || index >= numStages || n < 1 || params == nullptr)
        return;
    using Run = void (*) (VocalFX&, const lead::LeadChunk&, float*, float*, int) noexcept;
    // The position in this table is the stage index, so reordering it changes what callers run.
    static constexpr std::array<Run, numStages> runs{&run<&Stages::tune>,  &run<&Stages::ring>,  &run<&Stages::drive>,
                                                     &run<&Stages::metal>, &run<&Stages::sweep>, &run<&Stages::glitch>,
                                                     &run<&Stages::tape>};
    runs[(size_t) index](*this, chunkInputs(), left, right, n);
}
} // namespace ostrel
