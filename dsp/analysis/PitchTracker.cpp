/*
 * Turns voice samples into level and balance features and a steadied pitch for each block.
 * pushSample filters the voice, sums energies and fills a decimated ring; when it returns true,
 * the caller runs runBlock before pushing the next sample, or the energies would run on into the
 * next block. runBlock calls runYin for a raw pitch, fills the features from it, and lets
 * postProcess decide whether the pitch is accepted, held or kept waiting. Accepted pitches also
 * feed sungNotes. The ring is longer than a block's worth of samples, so successive analyses
 * overlap.
 */
#include "dsp/analysis/PitchTracker.h"

#include "dsp/core/DspMath.h"
#include "dsp/core/PitchClass.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
constexpr double kButterworthQ = 0.7071;

float medianOfThree (float a, float b, float c) noexcept
{
    return std::max (std::min (a, b), std::min (std::max (a, b), c));
}
} // namespace

void PitchTracker::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // The decimated rate stays near 12 kHz: 48000 gives 4 and 12000 Hz, 44100 also gives 4 but
    // 11025 Hz. Lags must therefore be converted with decimRate, not with a fixed rate.
    decim = std::max (1, (int) std::lround (sampleRate / 12000.0));
    decimRate = sampleRate / decim;
    // The two low-passes run in series at the full rate, before samples are dropped, to keep high
    // partials from folding down into the pitch range.
    lowPassA.setLowPass (1000.0, sampleRate, kButterworthQ);
    lowPassB.copyCoefficientsFrom (lowPassA);
    highPass4k.setHighPass (4000.0, sampleRate, kButterworthQ);
    lowPass500.setLowPass (500.0, sampleRate, kButterworthQ);
    ring.fill (0.0f);
    ringPos = 0;
    decimCounter = 0;
    reset();
}

void PitchTracker::reset() noexcept
{
    // Anything from 2 up counts as a pause, so the first pitch after a reset has to be confirmed
    // by a second block.
    unvoicedBlocks = 100;
    freshPitch = true;
    candidate = 0.0f;
    blockPitch = 0.0f;
    blockCounter = 0;
    energy = energyHigh = energyLow = 0.0;
}

bool PitchTracker::pushSample (float voice) noexcept
{
    const float high = highPass4k.process (voice);
    const float low = lowPass500.process (voice);
    energy += (double) voice * voice;
    energyHigh += (double) high * high;
    energyLow += (double) low * low;

    const float smooth = lowPassB.process (lowPassA.process (voice));
    if (++decimCounter >= decim)
    {
        decimCounter = 0;
        ring[(size_t) ringPos] = smooth;
        ringPos = (ringPos + 1) % kRingSize;
    }

    if (blockCounter >= kBlockSize - 1)
    {
        blockCounter = 0;
        return true;
    }
    ++blockCounter;
    return false;
}

void PitchTracker::runBlock() noexcept
{
    // Must come first: the confidence and the pitched flag below are read from its results.
    runYin();

    const double total = energy + 1e-12;
    block.rms = (float) std::sqrt (energy / kBlockSize);
    block.rmsMax = std::max (block.rms, 0.9995f * block.rmsMax);
    block.highRatio = (float) (energyHigh / total);
    block.lowRatio = (float) (energyLow / total);
    block.confidence = rawConf;
    block.silent = block.rms < kSilenceRms;
    // A block with 35 % or more of its energy above 4 kHz is refused even if a period was found,
    // which keeps hiss out of the pitch.
    block.pitched =
        !block.silent && rawVoiced && rawF0 > kLowestPitch && rawF0 < kHighestPitch && block.highRatio < 0.35f;
    energy = energyHigh = energyLow = 0.0;

    postProcess();
}

void PitchTracker::runYin() noexcept
{
    // Cleared first, so that each early exit, and a dip at the edge of the lag range, reads as
    // unvoiced.
    rawF0 = 0.0f;
    rawConf = 0.0f;
    rawVoiced = false;

    // The shortest lag reaches a little above the highest pitch taken, so that its dip is found and
    // refined there rather than read at twice the period (an octave low).
    const int tauMax = std::min ((int) (decimRate / kLowestPitch), 400);
    int tauMin = (int) (decimRate / (kHighestPitch + 100.0));
    if (tauMin < 3)
        tauMin = 2;
    // At 12 kHz tauMax is 200 and the window 384, so 584 samples are read. Even with tauMax at its
    // cap of 400 the 784 samples fit in the ring.
    const int window = kRingSize - tauMax >= 386 ? 384 : kRingSize - tauMax - 2;
    const int length = window + tauMax;

    // Takes the newest samples, oldest first, into one unbroken run for the kernel; adding
    // kRingSize keeps the index from going negative.
    const int start = (ringPos - length + kRingSize) % kRingSize;
    for (int j = 0; j < length; ++j)
        work[(size_t) j] = ring[(size_t) ((start + j) % kRingSize)];

    double power = 0.0;
    for (int j = 0; j < window; ++j)
        power += (double) work[(size_t) j] * work[(size_t) j];
    if (power < 1e-7)
        return;

    // Cumulative-mean-normalised difference d'(tau), over the differences d(tau) it replaces.
    kernels->differences (work.data(), window, tauMax, dPrime.data());
    dPrime[0] = 1.0f;
    double runningSum = 0.0;
    for (int tau = 1; tau <= tauMax; ++tau)
    {
        const float d = dPrime[(size_t) tau];
        runningSum += d;
        // Each difference is divided by the mean of those up to its lag, so lag 1 reads 1 and the
        // near-match at tiny lags does not pass for a period.
        dPrime[(size_t) tau] = runningSum > 0.0 ? (float) (d * tau / runningSum) : 1.0f;
    }

    // The first dip below 0.15 is taken and followed to its bottom, rather than the deepest one,
    // because multiples of the period dip as well: a 200 Hz voice at 12 kHz dips at lag 60 and
    // again at 120.
    int tau = -1;
    for (int t = tauMin; t < tauMax; ++t)
    {
        if (dPrime[(size_t) t] < 0.15f)
        {
            tau = t;
            while (tau + 1 < tauMax && dPrime[(size_t) tau] > dPrime[(size_t) tau + 1])
                ++tau;
            break;
        }
    }
    // With no clear dip the deepest lag is used; it still counts as voiced if its value is below
    // 0.2, by the confidence test further down.
    if (tau < 0)
    {
        float smallest = 2.0f;
        for (int t = tauMin; t < tauMax; ++t)
            if (dPrime[(size_t) t] < smallest)
            {
                smallest = dPrime[(size_t) t];
                tau = t;
            }
    }

    // A much deeper dip at a longer lag means the first one was an overtone.
    if (tau > tauMin && tau < tauMax - 1 && dPrime[(size_t) tau] > 0.1f)
    {
        // A first dip of 0.12 at lag 30 is searched up to lag 96, a little past three times the
        // period, and gives way only to a local minimum below 0.036. Stopping at tauMax - 2 keeps
        // the right-hand neighbour in range.
        const float first = dPrime[(size_t) tau];
        const int last = std::min (tauMax - 2, (int) (tau * 3.2));
        for (int t2 = tau + 2; t2 <= last; ++t2)
        {
            const float v = dPrime[(size_t) t2];
            if (v < 0.06f && v < 0.3f * first && v <= dPrime[(size_t) t2 - 1] && v <= dPrime[(size_t) t2 + 1])
            {
                tau = t2;
                break;
            }
        }
    }

    if (tau > tauMin && tau < tauMax - 1)
    {
        // A parabola through the dip and its neighbours gives a fraction of a lag: 0.2, 0.1, 0.12
        // around lag 60 give a delta of 0.33, so 12000 / 60.33 = 198.9 Hz instead of 200.
        const double a = dPrime[(size_t) tau - 1], b = dPrime[(size_t) tau], e = dPrime[(size_t) tau + 1];
        const double den = a - 2.0 * b + e;
        const double delta = std::abs (den) > 1e-9 ? std::clamp (0.5 * (a - e) / den, -0.5, 0.5) : 0.0;
        rawConf = (float) std::clamp (1.0 - b, 0.0, 1.0);
        rawVoiced = rawConf > 0.8f;
        rawF0 = (float) (decimRate / (tau + delta));
    }
}

void PitchTracker::postProcess() noexcept
{
    if (block.silent)
    {
        countUnvoiced();
        candidate = 0.0f;
        heldPitchHz = 0.0f;
        blockPitch = 0.0f;
        pitchConf = 0.0f;
        return;
    }

    pitchConf = rawConf;

    if (!block.pitched)
    {
        countUnvoiced();
        candidate = 0.0f;
        heldPitchHz = 0.0f;
        blockPitch = 0.0f;
        return;
    }

    // A single unpitched block does not end a phrase, so the pitch goes on here without a new
    // confirmation.
    if (unvoicedBlocks < 2)
    {
        unvoicedBlocks = 0;
        median[(size_t) medianIndex] = rawF0;
        medianIndex = (medianIndex + 1) % 3;
        float m = medianOfThree (median[0], median[1], median[2]);
        if (m <= 0.0f)
            m = rawF0;
        const float r = m / std::max (lastPitch, 40.0f);
        // Both windows are 6 % wide either way. The old pitch is held for up to six blocks; if the
        // jump is still there after that, it is accepted as real.
        const bool octaveJump = std::abs (r - 2.0f) < 0.12f || std::abs (r - 0.5f) < 0.03f;
        if (octaveJump && octaveHold < 6)
        {
            ++octaveHold;
            heldPitchHz = lastPitch;
            blockPitch = lastPitch;
            return;
        }
        octaveHold = 0;
        accept (m);
        return;
    }

    // Two successive pitches within 3 %, about half a semitone, confirm a new phrase. Filling the
    // median with the new pitch keeps values of the previous phrase from pulling it back.
    if (candidate > 0.0f && std::abs (rawF0 / candidate - 1.0f) < 0.03f)
    {
        median.fill (rawF0);
        octaveHold = 0;
        unvoicedBlocks = 0;
        freshPitch = true;
        candidate = 0.0f;
        accept (rawF0);
        return;
    }

    // Not confirmed yet: blockPitch stays 0 while heldPitchHz shows the last accepted pitch.
    // unvoicedBlocks is left as it is, so the next pitched block is tested against this candidate.
    candidate = rawF0;
    heldPitchHz = lastPitch;
    blockPitch = 0.0f;
}

void PitchTracker::countUnvoiced() noexcept
{
    // Only "fewer than two" matters; the cap keeps a silent session from overflowing the count.
    unvoicedBlocks = std::min (unvoicedBlocks + 1, 1 << 20);
}

// Besides publishing the pitch, adds it to the key evidence, weighted by how well it is in tune:
// 0.2 semitones off at confidence 0.9 adds 0.72, while 0.35 or more off adds nothing.
void PitchTracker::accept (float pitch) noexcept
{
    lastPitch = pitch;
    heldPitchHz = pitch;
    blockPitch = pitch;

    const double note = noteOf (pitch);
    const double dev = note - std::round (note);
    if (std::abs (dev) < 0.35)
        sungNotes.add (pitchClass ((int) std::lround (note)), (float) ((1.0 - std::abs (dev)) * rawConf));
}

} // namespace ostrel
