// The tune stage's preparation, reset, per-chunk values and repair.
#include "dsp/core/DspMath.h"
#include "dsp/fx/lead/LeadSignal.h"
#include "dsp/fx/lead/TuneStage.h"

#include <algorithm>
#include <cmath>

namespace ostrel::lead
{
void TuneStage::prepare (double newSampleRate, int latency, int grainRingSize)
{
    sampleRate = newSampleRate;
    shifterLatency = latency;
    // 45 ms, which is 2160 samples at 48 kHz, but at least 256.
    initialTapWindow = std::max (256, (int) (0.045 * newSampleRate));
    inKeyCoeff = (float) onePole (0.01, newSampleRate);
    tapRingL.resize ((int) (0.5 * newSampleRate));
    tapRingR.resize ((int) (0.5 * newSampleRate));
    pitchLookahead = (int) (0.04 * newSampleRate);
    periodMeter.prepare (newSampleRate / 70.0);
    for (auto* buffer : {&grainInL, &grainInR, &grainPitch, &grainOutL, &grainOutR, &grainWinSum})
        buffer->resize (grainRingSize);
    // Usable as an index mask only if grainRingSize is a power of two.
    grainMask = grainRingSize - 1;
}

void TuneStage::reset (std::uint64_t serial) noexcept
{
    for (auto* buffer : {&grainInL, &grainInR, &grainPitch, &grainOutL, &grainOutR, &grainWinSum, &tapRingL, &tapRingR})
        buffer->clear();
    sampleCounter = 0;
    // The synthesis mark starts one latency ahead of the analysis mark; repair() puts the two back
    // at the same distance.
    synthMark = shifterLatency;
    analysisMark = grainHalf = 0.0;
    lastGrainVoiced = grainActive = false;
    // No mode equals -1, so the next beginChunk() counts as a mode change.
    lastMode = -1;
    grainCorrection = tapCorrection = smoothedShift = 0.0f;
    dryWeight = 1.0f;
    tapWeight = grainMix = latencyMix = 0.0f;
    tapDelay = {1.0, 1.0};
    tapWindow = {(double) initialTapWindow, (double) initialTapWindow};
    // Half a window apart, 0 and 1080 of 2160, so that one tap is at full weight while the other
    // is at zero.
    tapPhase = {0.0, initialTapWindow / 2.0};
    lastRun.chunk = serial;
}

void TuneStage::beginChunk (const VocalFxParams& p, float heldPitch) noexcept
{
    const auto sr = sampleRate;
    shiftRatio = std::exp2 (std::clamp ((double) p.pitchSt, -24.0, 24.0) / 12.0);
    pitchMixGain = percent (p.pitchMix);

    shifterMode = !p.pitchOn ? 0 : p.pitchKeep ? 2 : 1;
    if (shifterMode != lastMode)
    {
        // The correction starts from zero on entry, not from where it stood when the taps last
        // ran.
        if (shifterMode == 1)
            tapCorrection = 0.0f;
        lastMode = shifterMode;
    }

    formantRatio = std::exp2 (std::clamp ((double) p.pitchFmt, -6.0, 6.0) / 12.0);
    tuneAmount = std::clamp (p.pitchTune, 0.0f, 100.0f) / 100.0f;
    retuneSeconds = std::clamp (p.pitchSpeed, 0.0f, 100.0f) / 1000.0f;
    // Per-sample share of the gap to close: a speed of 20 is 0.02 s, about 0.001 at 48 kHz. Up to
    // half a millisecond the correction jumps at once, which also keeps zero out of the division.
    retuneCoeff = retuneSeconds <= 0.0005f ? 1.0f : (float) (1.0 - std::exp (-1.0 / (retuneSeconds * sr)));

    if (heldPitch > 50.0f)
        tapPeriodPitch = heldPitch;
}

// Sets the weights at once, without a fade; it reads shifterMode, so beginChunk() must have run
// first.
void TuneStage::settle (bool fixedLat) noexcept
{
    dryWeight = shifterMode == 0 ? 1.0f : 0.0f;
    tapWeight = shifterMode == 1 ? 1.0f : 0.0f;
    grainMix = shifterMode == 2 ? 1.0f : 0.0f;
    latencyMix = fixedLat ? 1.0f : 0.0f;
}

// The recursive states and running values: a non-finite one returns to its rest value.
void TuneStage::repair() noexcept
{
    const auto now = (double) sampleCounter;
    repairIfNonFinite (synthMark, now);
    repairIfNonFinite (analysisMark, now - shifterLatency);
    repairIfNonFinite (grainHalf, 0.0);
    for (auto* value : {&grainCorrection, &tapCorrection, &smoothedShift})
        repairIfNonFinite (*value, 0.0f);
    for (size_t tap = 0; tap < 2; ++tap)
    {
        repairIfNonFinite (tapDelay[tap], 1.0);
        // The phase is divided by the window, so its rest value is a length, not 0.
        repairIfNonFinite (tapWindow[tap], (double) initialTapWindow);
        repairIfNonFinite (tapPhase[tap], 0.0);
    }
}
} // namespace ostrel::lead
