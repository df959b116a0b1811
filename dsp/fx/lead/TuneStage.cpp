// The tune stage's path of one sample: the dry voice with its fixed-latency crossfade, and the
// crossfades between it, the two-tap shifter and the grain shifter.
#include "dsp/fx/lead/TuneStage.h"

#include "dsp/fx/lead/LeadSignal.h"

#include <algorithm>

namespace ostrel::lead
{
void TuneStage::process (const LeadChunk& chunk, float* left, float* right, int n) noexcept
{
    if (lastRun.resumesAfterGap (chunk.serial))
        clearShifterHistory();

    const auto latencyTarget = chunk.params->fixedLat ? 1.0f : 0.0f;
    const auto latency = (std::int64_t) shifterLatency;

    for (int i = 0; i < n; ++i)
    {
        const auto f = sampleCounter;
        const auto inL = safeSample (left[i]), inR = safeSample (right[i]);
        const auto pitch = safePitch (chunk.pitchTrack != nullptr ? chunk.pitchTrack[i] : chunk.heldPitch);
        grainInL.at (f) = inL;
        grainInR.at (f) = inR;
        grainPitch.at (f) = pitch;
        tapRingL.at (tapRingL.writeIndex) = inL;
        tapRingR.at (tapRingR.writeIndex) = inR;

        moveEngineWeights (chunk.fadeStep);
        const auto weightSum = dryWeight + tapWeight + grainMix;
        const auto dryShare = weightSum > 0.0f ? dryWeight / weightSum : 1.0f;
        const auto tapShare = weightSum > 0.0f ? tapWeight / weightSum : 0.0f;
        const auto grainShare = weightSum > 0.0f ? grainMix / weightSum : 0.0f;

        latencyMix = stepToward (latencyMix, latencyTarget, chunk.fadeStep);
        const auto delayedL = f >= latency ? grainInL.at (f - latency) : 0.0f;
        const auto delayedR = f >= latency ? grainInR.at (f - latency) : 0.0f;
        const auto dryL = latencyBlend (inL, delayedL, latencyMix);
        const auto dryR = latencyBlend (inR, delayedR, latencyMix);
        auto outL = dryShare * dryL, outR = dryShare * dryR;

        if (grainActive && shifterMode != 2 && grainMix <= 0.0f)
            grainActive = false;
        if (grainActive)
        {
            placeGrains (chunk, f);
            const auto norm = 1.0f / std::max (grainWinSum.at (f), 0.35f);
            const auto grainL = grainOutL.at (f) * norm, grainR = grainOutR.at (f) * norm;
            grainOutL.at (f) = grainOutR.at (f) = grainWinSum.at (f) = 0.0f;
            outL += grainShare * (delayedL + (grainL - delayedL) * pitchMixGain);
            outR += grainShare * (delayedR + (grainR - delayedR) * pitchMixGain);
        }

        if (shifterMode == 1 || tapWeight > 0.0f)
        {
            float tapL = 0.0f, tapR = 0.0f;
            twoTapSample (twoTapRatio (chunk, pitch), latencyMix, tapL, tapR);
            outL += tapShare * (dryL + (tapL - dryL) * pitchMixGain);
            outR += tapShare * (dryR + (tapR - dryR) * pitchMixGain);
        }

        left[i] = finiteOrZero (outL);
        right[i] = finiteOrZero (outR);
        tapRingL.writeIndex = (tapRingL.writeIndex + 1) & tapRingL.mask();
        tapRingR.writeIndex = (tapRingR.writeIndex + 1) & tapRingR.mask();
        ++sampleCounter;
    }
}

// The stage did not hear the voice for a while: old input must not come back through the delays.
void TuneStage::clearShifterHistory() noexcept
{
    for (auto* buffer : {&grainInL, &grainInR, &grainPitch, &tapRingL, &tapRingR})
        buffer->clear();
}

void TuneStage::moveEngineWeights (float fadeStep) noexcept
{
    const auto target = [fadeStep] (float& weight, bool on)
    { weight = stepToward (weight, on ? 1.0f : 0.0f, fadeStep); };
    if (shifterMode == 2 && !grainActive)
        activateGrainShifter();
    target (dryWeight, shifterMode == 0);
    target (tapWeight, shifterMode == 1);
    target (grainMix, shifterMode == 2);
}

void TuneStage::activateGrainShifter() noexcept
{
    for (auto* buffer : {&grainOutL, &grainOutR, &grainWinSum})
        buffer->clear();
    synthMark = (double) sampleCounter;
    analysisMark = (double) (sampleCounter - shifterLatency);
    grainHalf = 0.0;
    lastGrainVoiced = false;
    grainCorrection = 0.0f;
    grainActive = true;
}
} // namespace ostrel::lead
