#include "dsp/fx/lead/VocalFX.h"

#include "dsp/core/DspMath.h"
#include "dsp/fx/lead/LeadSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel
{
namespace
{
float percent (float value) noexcept
{
    return value / 100.0f;
}
} // namespace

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
    driveDcCoeff = (float) (1.0 - std::exp (-2.0 * std::numbers::pi * 20.0 / newSampleRate));

    tapRingL.resize ((int) (0.5 * newSampleRate));
    tapRingR.resize ((int) (0.5 * newSampleRate));
    for (auto& comb : combRings)
        comb.resize ((int) (newSampleRate / 30.0) + 8);
    glitchL.resize ((int) std::ceil (5.0 * newSampleRate));
    glitchR.resize ((int) std::ceil (5.0 * newSampleRate));
    tapeL.resize ((int) std::ceil (9.0 * newSampleRate));
    tapeR.resize ((int) std::ceil (9.0 * newSampleRate));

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
    for (auto* buffer : {&grainInL, &grainInR, &grainPitch, &grainOutL, &grainOutR, &grainWinSum, &tapRingL, &tapRingR,
                         &glitchL, &glitchR, &tapeL, &tapeR})
        buffer->clear();
    for (auto& comb : combRings)
        comb.clear();
    combDamp.fill (0.0f);
    sweepBand.fill (0.0f);
    sweepLow.fill (0.0f);

    driveLevel = 0.0f;
    ringLevel = metalLevel = sweepLevel = glitchLevel = tapeLevel = 0.0f;
    for (auto* resampler : {&driveUp[0], &driveUp[1], &driveDown[0], &driveDown[1]})
        resampler->fill (0.0f);
    drivePrev.fill (0.0);
    drivePrimed = false;
    crushCount = 0;
    crushHeld.fill (0.0f);
    driveDc.fill (0.0f);
    driveInLevel = driveOutLevel = 0.0f;
    driveMatch = 1.0f;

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
    ringPhase = 0.0;

    glitchState = {};
    glitchHistory = 0;
    tapeState = {};
    startSettled = true;

    // Every history was just cleared: no stage needs to clear it again when it next runs.
    tuneLastRun = sweepLastRun = glitchLastRun = tapeLastRun = chunkSerial;
    combLastRun.fill (chunkSerial);
}

bool VocalFX::resumesAfterGap (std::uint64_t& lastRun) const noexcept
{
    const auto gap = lastRun + 1 < chunkSerial;
    lastRun = chunkSerial;
    return gap;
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
    const auto fadedOut = driveLevel <= 0.0f && ringLevel <= 0.0f && metalLevel <= 0.0f && sweepLevel <= 0.0f &&
                          glitchLevel <= 0.0f && tapeLevel <= 0.0f;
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
        followPitch = tapPeriodPitch = heldPitch;

    ringHz = p.ringFollow ? std::clamp (p.ringRatio, 0.125f, 8.0f) * followPitch : p.ringHz;
    ringMixGain = percent (p.ringMix);
}

void VocalFX::deriveStageValues() noexcept
{
    const auto& p = *params;

    driveGain = 1.0f + 39.0f * percent (p.distDrive);
    distMixGain = percent (p.distMix);
    driveTarget = p.distOn ? 1.0f : 0.0f;
    tubeMakeup = 1.0f / std::sqrt (driveGain);
    crushHold = (int) (percent (p.distDrive) * 24.0f) + 1;
    crushLevels = std::exp2 (14.0f - 11.0f * percent (p.distDrive));

    // Metal: combs on the key's root, third (major or minor) and fifth.
    const auto pitchClass = ((keyRoot % 12) + 12) % 12;
    const auto rootNote = 36 + pitchClass + 12 * std::clamp (p.combOct, 0, 3);
    const auto major = keyScale == 1;
    const int notes[]{rootNote, rootNote + (major ? 4 : 3), rootNote + 7};
    for (size_t c = 0; c < 3; ++c)
    {
        const auto frequency = (float) (440.0 * std::exp2 ((notes[c] - 69) / 12.0));
        combDelay[c] = sampleRate / frequency;
    }
    combWeight = p.combChord
                     ? (major ? std::array<float, 3>{0.32f, 0.40f, 0.28f} : std::array<float, 3>{0.32f, 0.26f, 0.42f})
                     : std::array<float, 3>{1.0f, 0.0f, 0.0f};
    combMixGain = percent (p.combMix);
    combFeedback = std::min (percent (p.combFb), 0.98f);

    filtResAmt = std::clamp (percent (p.filtRes), 0.0f, 1.0f);
    filtDamp = 2.0f - 1.75f * filtResAmt;
    filterBeats = kFilterBeats[(size_t) std::clamp (p.filtRate, 0, 4)];
    glitchSlots = kGlitchSlotsPerBeat[(size_t) std::clamp (p.glitchRate, 0, 4)];
    tapeBeats = std::min (kTapeBeats[(size_t) std::clamp (p.tapeLen, 0, 3)], (double) beatsPerBar);
}

void VocalFX::stage (int index, float* left, float* right, int n) noexcept
{
    using Stage = void (VocalFX::*) (float*, float*, int) noexcept;
    static constexpr std::array<Stage, numStages> stages{&VocalFX::tune,  &VocalFX::ring,  &VocalFX::drive,
                                                         &VocalFX::metal, &VocalFX::sweep, &VocalFX::glitch,
                                                         &VocalFX::tape};
    if (index < 0 || index >= numStages || n < 1 || params == nullptr)
        return;
    (this->*stages[(size_t) index]) (left, right, n);
    repairState();
}

// The recursive states and running values of every stage: a non-finite one returns to its rest value.
void VocalFX::repairState() noexcept
{
    using lead::repairIfNonFinite;
    const auto now = (double) sampleCounter;
    repairIfNonFinite (synthMark, now);
    repairIfNonFinite (analysisMark, now - shifterLatency);
    repairIfNonFinite (grainHalf, 0.0);
    for (auto* value : {&grainCorrection, &tapCorrection, &smoothedShift, &ringSmoothHz, &driveInLevel, &driveOutLevel})
        repairIfNonFinite (*value, 0.0f);
    repairIfNonFinite (driveMatch, 1.0f);
    for (size_t tap = 0; tap < 2; ++tap)
    {
        repairIfNonFinite (tapDelay[tap], 1.0);
        repairIfNonFinite (tapWindow[tap], (double) initialTapWindow);
        repairIfNonFinite (tapPhase[tap], 0.0);
        repairIfNonFinite (drivePrev[tap], 0.0);
        repairIfNonFinite (crushHeld[tap], 0.0f);
        repairIfNonFinite (driveDc[tap], 0.0f);
        repairIfNonFinite (sweepBand[tap], 0.0f);
        repairIfNonFinite (sweepLow[tap], 0.0f);
        driveUp[tap].repair();
        driveDown[tap].repair();
    }
    for (auto& state : combDamp)
        repairIfNonFinite (state, 0.0f);
    if (!std::isfinite (ringPhase) || ringPhase < 0.0 || ringPhase > 2.0 * std::numbers::pi)
        ringPhase = 0.0;
    repairIfNonFinite (tapeState.offset, 0.0);
}
} // namespace ostrel
