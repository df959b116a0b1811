/*
 * Turns the features of each block into smoothed class weights and edge triggers. runBlock looks
 * for a level jump first, because the plosive envelope it starts takes its share from the other
 * three classes in the same block. In silent blocks the envelope and onset count still advance
 * while the smoothed values hold. followLanes then glides laneGate towards those values between
 * blocks.
 */
#include "dsp/analysis/SoundClassDetector.h"

#include "dsp/core/DspMath.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
constexpr float kTriggerLevel = 0.55f;
constexpr int kIdleOnsetCount = 100000;
} // namespace

void SoundClassDetector::prepare (double sampleRate)
{
    // Block-rate decay with a 40 ms time constant: 256 samples at 48 kHz give exp(-0.133), about
    // 0.875 per block.
    envelopeDecay = (float) std::exp (-(PitchTracker::kBlockSize / sampleRate) / 0.04);
    laneCoefficient = (float) onePole (0.012, sampleRate);
    onsetSpacing = (int) (0.06 * sampleRate);
    reset();
}

void SoundClassDetector::reset() noexcept
{
    previousRms = rmsBefore = 0.0f;
    samplesSinceOnset = kIdleOnsetCount;
    plosiveEnvelope = 0.0f;
    onset = false;
}

void SoundClassDetector::runBlock (const BlockFeatures& f, std::span<const float, 4> sens) noexcept
{
    std::array<float, 4> k{};
    for (size_t i = 0; i < 4; ++i)
        k[i] = sens[i] / 100.0f + 0.5f;

    // Capped so that hours without an onset never wrap the count.
    samplesSinceOnset = std::min (samplesSinceOnset + PitchTracker::kBlockSize, kIdleOnsetCount);
    // The quieter of the two preceding blocks is the reference, so a rise spread over two blocks
    // still counts. A sensitivity of 50 gives k = 1 and needs a 2.6-fold jump; 100 gives 1.5 and
    // needs about 1.73.
    onset =
        f.rms > 0.004f && f.rms > std::min (previousRms, rmsBefore) * 2.6f / k[2] && samplesSinceOnset > onsetSpacing;
    if (onset)
    {
        samplesSinceOnset = 0;
        plosiveEnvelope = std::clamp (0.3f * k[2] + 0.55f, 0.0f, 1.0f);
    }
    plosiveEnvelope *= envelopeDecay;
    rmsBefore = previousRms;
    previousRms = f.rms;

    if (!f.silent)
    {
        float v = 0.0f, s = 0.0f, n = 0.0f, q = 0.0f;
        if (f.pitched)
        {
            n = std::clamp ((k[3] * f.lowRatio - 0.78f) / 0.15f, 0.0f, 1.0f) * (f.highRatio < 0.06f ? 1.0f : 0.0f) *
                (f.rms < 0.6f * f.rmsMax ? 1.0f : 0.4f);
            v = (1.0f - n) * k[0];
        }
        else
        {
            q = std::clamp ((k[1] * f.highRatio - 0.12f) * 4.0f, 0.0f, 1.0f);
            v = 0.6f * (1.0f - q);
            s = q + 0.4f * (1.0f - q);
        }

        const float p = plosiveEnvelope;
        rawClasses = {v * (1.0f - p), s * (1.0f - p), p, n * (1.0f - p), 1.0f, q};
        const float total = rawClasses.vowel + rawClasses.sibilant + rawClasses.plosive + rawClasses.nasal;
        if (total < 1e-4f)
            rawClasses.vowel = 1.0f;
        else
            rawClasses.divisor = total;

        // The raw values stay unnormalised, so they are divided here. A class going from 0 to 1
        // reaches 0.55 after one block, which is not above kTriggerLevel, and 0.7975 after two, so
        // it fires on the second.
        const std::array<float, 4> fresh{rawClasses.vowel, rawClasses.sibilant, rawClasses.plosive, rawClasses.nasal};
        for (size_t i = 0; i < 4; ++i)
            smoothed[i] += 0.55f * (fresh[i] / rawClasses.divisor - smoothed[i]);
    }

    for (size_t lane : {size_t (classVowel), size_t (classSibilant), size_t (classNasal)})
    {
        const bool above = smoothed[lane] > kTriggerLevel;
        fired[lane] = above && !latch[lane];
        latch[lane] = above;
    }
    fired[classPlosive] = onset;
}

void SoundClassDetector::followLanes() noexcept
{
    for (size_t i = 0; i < 4; ++i)
        laneGate[i] += (smoothed[i] - laneGate[i]) * laneCoefficient;
}

} // namespace ostrel
