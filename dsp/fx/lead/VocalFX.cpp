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
    const auto grainLength = (int) std::ceil (sr / 70.0 * 2.4142271248762555);
    return grainLength + 16;
}

int VocalFX::grainRingSizeFor (double sr)
{
    const auto grainLength = shifterLatencyFor (sr) - 16;
    return FloatRing::lengthFor (4 * grainLength + 8256);
}

void VocalFX::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    initialTapWindow = std::max (256, (int) (0.045 * newSampleRate));
    inKeyCoeff = (float) onePole (0.01, newSampleRate);

    tapRingL.resize ((int) (0.5 * newSampleRate));
    tapRingR.resize ((int) (0.5 * newSampleRate));
    std::apply ([newSampleRate] (auto&... stage) { (stage.prepare (newSampleRate), ...); },
                std::tie (chain.ring, chain.drive, chain.metal, chain.sweep, chain.glitch, chain.tape));

    shifterLatency = shifterLatencyFor (newSampleRate);
    pitchLookahead = (int) (0.04 * newSampleRate);
    periodMeter.prepare (newSampleRate / 70.0);
    const auto grainSize = grainRingSizeFor (newSampleRate);
    for (auto* buffer : {&grainInL, &grainInR, &grainPitch, &grainOutL, &grainOutR, &grainWinSum})
        buffer->resize (grainSize);
    grainMask = grainSize - 1;

    beatsPerSample = bpm / 60.0 / newSampleRate;
    reset();
}

void VocalFX::reset() noexcept
{
    for (auto* buffer : {&grainInL, &grainInR, &grainPitch, &grainOutL, &grainOutR, &grainWinSum, &tapRingL, &tapRingR})
        buffer->clear();
    // Every history is cleared: no stage needs to clear it again when it next runs.
    chain.ring.reset();
    chain.drive.reset();
    chain.metal.reset (chunkSerial);
    chain.sweep.reset (chunkSerial);
    chain.glitch.reset (chunkSerial);
    chain.tape.reset (chunkSerial);

    sampleCounter = 0;
    synthMark = shifterLatency;
    analysisMark = grainHalf = 0.0;
    lastGrainVoiced = grainActive = false;
    lastMode = -1;
    grainCorrection = tapCorrection = smoothedShift = 0.0f;
    dryWeight = 1.0f;
    tapWeight = grainMix = latencyMix = 0.0f;
    tapDelay = {1.0, 1.0};
    tapWindow = {(double) initialTapWindow, (double) initialTapWindow};
    tapPhase = {0.0, initialTapWindow / 2.0};
    startSettled = true;
    tuneLastRun.chunk = chunkSerial;
}

lead::LeadChunk VocalFX::chunkInputs() const noexcept
{
    return {params, pitchTrack,     heldPitch, keyRoot,  keyScale,   beatsPerBar,
            bpm,    beatsPerSample, beatPos,   fadeStep, chunkSerial};
}

void VocalFX::setTransport (double hostBpm, double hostBeat, int barBeats, bool hostPlaying) noexcept
{
    bpm = std::isfinite (hostBpm) ? std::clamp (hostBpm, 30.0, 300.0) : 120.0;
    beatsPerSample = bpm / 60.0 / sampleRate;
    beatsPerBar = std::max (1, barBeats);
    playing = hostPlaying;
    beatPos = playing && std::isfinite (hostBeat) ? hostBeat : freeBeatPos;
}

bool VocalFX::isIdleNow() const noexcept
{
    if (params == nullptr)
        return true;

    const auto& p = *params;
    const auto anyOn = p.pitchOn || p.ringOn || p.distOn || p.combOn || p.filtOn || p.glitchOn || p.tapeOn;
    // With the fixed latency on, the tune stage must keep delaying the lead, so the chain never idles.
    const auto fadedOut = chain.drive.fadeLevel() <= 0.0f && chain.ring.fadeLevel() <= 0.0f &&
                          chain.metal.fadeLevel() <= 0.0f && chain.sweep.fadeLevel() <= 0.0f &&
                          chain.glitch.fadeLevel() <= 0.0f && chain.tape.fadeLevel() <= 0.0f;
    return !anyOn && dryWeight >= 1.0f && !p.fixedLat && latencyMix <= 0.0f && fadedOut;
}

void VocalFX::beginChunk (int n) noexcept
{
    ++chunkSerial;
    tapTargetsPitch = noPitchKey;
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
        deriveChunkValues();
        deriveStageValues();
        if (startSettled)
            settleTuneWeights();
    }
    startSettled = false;
}

// Nothing has come out since the reset, so nothing needs a crossfade: the tune stage starts in the
// chunk's mode and latency, and its output is in step with the reported latency from the first sample.
void VocalFX::settleTuneWeights() noexcept
{
    dryWeight = shifterMode == 0 ? 1.0f : 0.0f;
    tapWeight = shifterMode == 1 ? 1.0f : 0.0f;
    grainMix = shifterMode == 2 ? 1.0f : 0.0f;
    latencyMix = params->fixedLat ? 1.0f : 0.0f;
}

void VocalFX::deriveChunkValues() noexcept
{
    const auto& p = *params;
    const auto sr = sampleRate;

    shiftRatio = std::exp2 (std::clamp ((double) p.pitchSt, -24.0, 24.0) / 12.0);
    pitchMixGain = percent (p.pitchMix);

    shifterMode = !p.pitchOn ? 0 : p.pitchKeep ? 2 : 1;
    if (shifterMode != lastMode)
    {
        if (shifterMode == 1)
            tapCorrection = 0.0f;
        lastMode = shifterMode;
    }

    fadeStep = (float) (1.0 / (0.015 * sr));
    formantRatio = std::exp2 (std::clamp ((double) p.pitchFmt, -6.0, 6.0) / 12.0);
    tuneAmount = std::clamp (p.pitchTune, 0.0f, 100.0f) / 100.0f;
    retuneSeconds = std::clamp (p.pitchSpeed, 0.0f, 100.0f) / 1000.0f;
    retuneCoeff = retuneSeconds <= 0.0005f ? 1.0f : (float) (1.0 - std::exp (-1.0 / (retuneSeconds * sr)));

    if (heldPitch > 50.0f)
        tapPeriodPitch = heldPitch;
}

void VocalFX::deriveStageValues() noexcept
{
    const auto& p = *params;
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
    if (index == 0)
    {
        tune (left, right, n);
        repairState();
        return;
    }
    using Run = void (*) (VocalFX&, const lead::LeadChunk&, float*, float*, int) noexcept;
    static constexpr std::array<Run, numStages - 1> runs{&run<&Stages::ring>,   &run<&Stages::drive>,
                                                         &run<&Stages::metal>,  &run<&Stages::sweep>,
                                                         &run<&Stages::glitch>, &run<&Stages::tape>};
    runs[(size_t) index - 1](*this, chunkInputs(), left, right, n);
}

// The tune stage's running values: a non-finite one returns to its rest value.
void VocalFX::repairState() noexcept
{
    using lead::repairIfNonFinite;
    const auto now = (double) sampleCounter;
    repairIfNonFinite (synthMark, now);
    repairIfNonFinite (analysisMark, now - shifterLatency);
    repairIfNonFinite (grainHalf, 0.0);
    for (auto* value : {&grainCorrection, &tapCorrection, &smoothedShift})
        repairIfNonFinite (*value, 0.0f);
    for (size_t tap = 0; tap < 2; ++tap)
    {
        repairIfNonFinite (tapDelay[tap], 1.0);
        repairIfNonFinite (tapWindow[tap], (double) initialTapWindow);
        repairIfNonFinite (tapPhase[tap], 0.0);
    }
}
} // namespace ostrel
