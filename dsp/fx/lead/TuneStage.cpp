/*
 * Runs the voice through up to three paths, dry, two-tap and grain, and adds them by weights that
 * fade when the mode changes. beginChunk() turns the settings into ratios and a mode; process()
 * then feeds both shifters on every sample, moves the weights and takes output from the shifters
 * in use or still fading. sampleCounter is the grain shifter's clock and moves on once per sample,
 * after the reads and writes for it.
 */
#include "dsp/fx/lead/TuneStage.h"

#include "dsp/fx/lead/LeadSignal.h"

#include <algorithm>

namespace ostrel::lead
{
void TuneStage::process (const LeadChunk& chunk, float* left, float* right, int n) noexcept
{
    // The stage did not hear the voice for a while: old input must not come back through the delays.
    if (lastRun.resumesAfterGap (chunk.serial))
    {
        grains.clearInput();
        taps.clearInput();
    }

    const auto latencyTarget = chunk.params->fixedLat ? 1.0f : 0.0f;

    for (int i = 0; i < n; ++i)
    {
        const auto f = sampleCounter;
        const auto inL = safeSample (left[i]), inR = safeSample (right[i]);
        const auto pitch = safePitch (chunk.pitchTrack != nullptr ? chunk.pitchTrack[i] : chunk.heldPitch);
        // Both shifters record even while unheard, so that a mode change finds recent voice to
        // read.
        grains.write (f, inL, inR, pitch);
        taps.write (inL, inR);

        moveEngineWeights (chunk.fadeStep);
        // The shares add up to 1 even when the mode changes in mid-fade: weights 0.3, 0.3 and 0.2
        // give 0.375, 0.375 and 0.25.
        const auto weightSum = dryWeight + tapWeight + grainMix;
        const auto dryShare = weightSum > 0.0f ? dryWeight / weightSum : 1.0f;
        const auto tapShare = weightSum > 0.0f ? tapWeight / weightSum : 0.0f;
        const auto grainShare = weightSum > 0.0f ? grainMix / weightSum : 0.0f;

        latencyMix = stepToward (latencyMix, latencyTarget, chunk.fadeStep);
        const auto delayedL = grains.delayedLeft (f), delayedR = grains.delayedRight (f);
        const auto dryL = latencyBlend (inL, delayedL, latencyMix);
        const auto dryR = latencyBlend (inR, delayedR, latencyMix);
        auto outL = dryShare * dryL, outR = dryShare * dryR;

        const auto mixGain = settings.pitchMixGain;
        // The grain shifter is stopped only once its weight has reached 0, or its fade-out would
        // be cut short.
        if (grains.running() && settings.shifterMode != 2 && grainMix <= 0.0f)
            grains.stop();
        if (grains.running())
        {
            float grainL = 0.0f, grainR = 0.0f;
            grains.take (chunk, settings, f, grainL, grainR);
            // The unshifted part here is the delayed voice, in step with the grains' latency; the
            // taps below follow latencyMix and so mix with dryL.
            outL += grainShare * (delayedL + (grainL - delayedL) * mixGain);
            outR += grainShare * (delayedR + (grainR - delayedR) * mixGain);
        }

        // After a mode change the taps run on until their weight is 0.
        if (settings.shifterMode == 1 || tapWeight > 0.0f)
        {
            float tapL = 0.0f, tapR = 0.0f;
            taps.process (chunk, settings, pitch, latencyMix, tapL, tapR);
            outL += tapShare * (dryL + (tapL - dryL) * mixGain);
            outR += tapShare * (dryR + (tapR - dryR) * mixGain);
        }

        left[i] = finiteOrZero (outL);
        right[i] = finiteOrZero (outR);
        taps.advance();
        ++sampleCounter;
    }
}

void TuneStage::beginChunk (const VocalFxParams& p, float heldPitch) noexcept
{
    const auto sr = sampleRate;
    settings.shiftRatio = std::exp2 (std::clamp ((double) p.pitchSt, -24.0, 24.0) / 12.0);
    settings.pitchMixGain = percent (p.pitchMix);

    settings.shifterMode = !p.pitchOn ? 0 : p.pitchKeep ? 2 : 1;
    if (settings.shifterMode != lastMode)
    {
        if (settings.shifterMode == 1)
            taps.restartCorrection();
        lastMode = settings.shifterMode;
    }

    settings.formantRatio = std::exp2 (std::clamp ((double) p.pitchFmt, -6.0, 6.0) / 12.0);
    settings.tuneAmount = std::clamp (p.pitchTune, 0.0f, 100.0f) / 100.0f;
    settings.retuneSeconds = std::clamp (p.pitchSpeed, 0.0f, 100.0f) / 1000.0f;
    settings.retuneCoeff =
        settings.retuneSeconds <= 0.0005f ? 1.0f : (float) (1.0 - std::exp (-1.0 / (settings.retuneSeconds * sr)));

    taps.follow (heldPitch);
}

void TuneStage::moveEngineWeights (float fadeStep) noexcept
{
    const auto target = [fadeStep] (float& weight, bool on)
    { weight = stepToward (weight, on ? 1.0f : 0.0f, fadeStep); };
    const auto mode = settings.shifterMode;
    // A return to grain mode during its fade-out finds the shifter still running and does not
    // restart it.
    if (mode == 2 && !grains.running())
        grains.start (sampleCounter);
    target (dryWeight, mode == 0);
    target (tapWeight, mode == 1);
    target (grainMix, mode == 2);
}
} // namespace ostrel::lead
