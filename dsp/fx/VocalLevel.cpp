/*
 * Levels a voice sample by sample against a reference level learned from the voice itself. For
 * each sample, process updates the reference and the ride toward it, then applies compressorGain,
 * liftPresence and deEssGain in that order, and lets updateMakeup match the output power to the
 * input's. The later stages read the ride and the compressor reductions just computed, so the
 * order matters. Detection runs on the mean of both channels, and a ramp crossfades between input
 * and result when the leveller is switched. prepare must come first, as it sets the coefficients.
 */
#include "dsp/fx/VocalLevel.h"

#include "dsp/core/DspMath.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
double amountOf (float percent) noexcept
{
    return std::clamp ((double) percent, 0.0, 100.0) / 100.0;
}

// Moves value toward target; a value that has all but reached a target of 0 becomes exactly 0.
void follow (double& value, double target, double coefficient) noexcept
{
    value += coefficient * (target - value);
    // The approach alone would only creep toward 0, while compressorGain's shortcut waits for
    // stages that are exactly 0.
    if (isExactlyZero (target) && std::abs (value) < 1.0e-9)
        value = 0.0;
}

void followRiseFall (double& value, double target, double rise, double fall) noexcept
{
    follow (value, target, target > value ? rise : fall);
}

double decibels (double power) noexcept
{
    // The small offset makes silence -120 dB instead of minus infinity. The argument is a power,
    // so 0.01 gives -20 dB.
    return 10.0 * std::log10 (power + 1.0e-12);
}

void keepFinite (double& value, double rest) noexcept
{
    if (!std::isfinite (value))
        value = rest;
}
} // namespace

void VocalLevel::prepare (double newSampleRate)
{
    // Also forgets the learned reference, through the reset at the end.
    sampleRate = newSampleRate;
    const auto c = [newSampleRate] (double seconds) { return onePole (seconds, newSampleRate); };
    k.slowSquare = c (0.3);
    k.fastSquare = c (0.05);
    k.restSquare = c (0.01);
    k.referenceEarly = c (0.4);
    k.referenceSettled = c (4.0);
    k.rideFall = c (0.04);
    k.rideRise = c (0.35);
    k.rideReturn = c (0.12);
    k.compressorLevel = c (0.01);
    k.stage1Rise = c (0.008);
    k.stage1Fall = c (0.18);
    k.stage2Rise = c (0.008);
    k.stage2Fall = c (0.4);
    k.fingerprint = c (0.12);
    k.followRise = c (0.0001);
    k.followFall = c (0.05);
    k.reductionRise = c (0.0002);
    k.reductionFall = c (0.05);
    k.makeupTrackEarly = c (0.4);
    k.makeupTrackSettled = c (6.0);
    k.makeupGainEarly = c (0.4);
    k.makeupGainSettled = c (2.0);
    // A full fade takes 20 ms: 960 steps at 48000 Hz.
    k.rampStep = (float) (1.0 / (0.02 * newSampleRate));
    // These limits count updates, not elapsed time: the counters stand still while the voice is
    // too quiet to learn from, so silence does not use up the fast early phase.
    k.referenceEarlyUpdates = (int) (1.5 * newSampleRate);
    k.makeupEarlyUpdates = (int) (2.0 * newSampleRate);

    // The fractions of the sample rate keep the filters below half of it: at 22050 Hz the peak
    // sits at 9261 Hz instead of 14000.
    const auto bandEdge = std::min (0.45 * newSampleRate, 2000.0);
    deEssBand[0].setHighPass (bandEdge, newSampleRate, 0.7071);
    deEssBand[1].setHighPass (bandEdge, newSampleRate, 0.7071);
    deEssBand[2].setPeaking (std::max (10.0, std::min (0.42 * newSampleRate, 14000.0)), newSampleRate, 3.0, 18.0);
    reset();
}

void VocalLevel::reset() noexcept
{
    // clearRunning leaves the reference alone, so that switching the leveller on again starts from
    // the level already learned; a reset drops that too.
    clearRunning();
    reference = unset;
    referenceUpdates = 0;
}

void VocalLevel::clearRunning() noexcept
{
    rampLevel = 0.0f;
    slowSquare = fastSquare = restSquare = 0.0;
    ride = 0.0;
    compressorSquare = stage1 = stage2 = 0.0;
    fingerprint = fingerprintUsed = 0.0;
    fingerprintCountdown = 0;
    // The presence filters are replaced whole, to agree with fingerprintUsed = 0. The de-esser
    // sections are only cleared, because their coefficients come from prepare, which a restart
    // does not run.
    fingerprintLeft = fingerprintRight = Biquad{};
    for (auto& section : deEssBand)
        section.clear();
    followBand = followSignal = deEssReduction = 0.0;
    makeupIn = makeupOut = 0.0;
    makeup = 1.0;
    makeupUpdates = 0;
}

void VocalLevel::repair() noexcept
{
    // Called once at the end of a block. A state gone non-finite can last until then, while
    // process writes 0 for any non-finite output. Most states return to 0, makeup to unity, and
    // the reference to unset, to be learned again.
    keepFinite (slowSquare, 0.0);
    keepFinite (fastSquare, 0.0);
    keepFinite (restSquare, 0.0);
    keepFinite (reference, unset);
    keepFinite (ride, 0.0);
    keepFinite (compressorSquare, 0.0);
    keepFinite (stage1, 0.0);
    keepFinite (stage2, 0.0);
    keepFinite (fingerprint, 0.0);
    keepFinite (followBand, 0.0);
    keepFinite (followSignal, 0.0);
    keepFinite (deEssReduction, 0.0);
    keepFinite (makeupIn, 0.0);
    keepFinite (makeupOut, 0.0);
    keepFinite (makeup, 1.0);
    fingerprintLeft.repair();
    fingerprintRight.repair();
    for (auto& section : deEssBand)
        section.repair();
}

double VocalLevel::compressorGain (double mid, bool referenceWasSet, double compress, bool resting) noexcept
{
    if (compress <= 0.0 && isExactlyZero (stage1) && isExactlyZero (stage2))
        return 1.0;

    // Disengaging sets the targets to 0 rather than the stages, so the reduction releases smoothly
    // when the amount is turned down to 0.
    const auto engaged = compress > 0.0 && referenceWasSet ? 1.0 : 0.0;
    const auto ridden = mid * std::pow (10.0, ride / 20.0);
    follow (compressorSquare, ridden * ridden, k.compressorLevel);
    const auto level = decibels (compressorSquare);
    // In a pause the detector keeps following but both reductions are held.
    if (resting)
        return std::pow (10.0, -(stage1 + stage2) / 20.0);
    // Full compression lowers the thresholds by 10 dB. With compress 1, reference -20 and level
    // -12, stage1 settles at 0.75 * 8 = 6 dB; stage2 sees the remaining -18 against -24 and adds 3
    // dB, 9 dB in all.
    const auto offset = 6.0 - 10.0 * compress;
    followRiseFall (stage1, engaged * 0.75 * std::max (level - (reference + offset + 4.0), 0.0), k.stage1Rise,
                    k.stage1Fall);
    followRiseFall (stage2, engaged * 0.5 * std::max (level - stage1 - (reference + offset), 0.0), k.stage2Rise,
                    k.stage2Fall);
    return std::pow (10.0, -(stage1 + stage2) / 20.0);
}

void VocalLevel::liftPresence (double& left, double& right, double levelDb, double lift) noexcept
{
    if (lift <= 0.0 && fingerprint <= 0.01)
        return;

    // Before any reference is learned there is no level above it to lift for.
    const auto aboveReference = hasReference() ? std::max (levelDb - reference, 0.0) : 0.0;
    // The more the voice is turned down, the more presence is given back, up to 6 dB. With lift 1,
    // a ride of -4, 6 dB of compression and 4 dB above the reference, the target is 1.2 + 3 + 1 =
    // 5.2 dB.
    const auto target =
        lift * std::min (6.0, 0.3 * std::max (-ride, 0.0) + 0.5 * (stage1 + stage2) + 0.25 * aboveReference);
    follow (fingerprint, target, k.fingerprint);

    // Coefficients are recomputed at most every 32 samples, and only for a change above 0.05 dB;
    // the copy keeps both sides equal.
    if (--fingerprintCountdown <= 0)
    {
        fingerprintCountdown = 32;
        if (std::abs (fingerprint - fingerprintUsed) > 0.05)
        {
            fingerprintLeft.setPeaking (std::min (0.45 * sampleRate, 3200.0), sampleRate, 0.7, fingerprint);
            fingerprintRight.copyCoefficientsFrom (fingerprintLeft);
            fingerprintUsed = fingerprint;
        }
    }
    left = fingerprintLeft.process ((float) left);
    right = fingerprintRight.process ((float) right);
}

double VocalLevel::deEssGain (double left, double right, double amount) noexcept
{
    // With the amount at 0 the detector still runs until the reduction has faded, so the gain does
    // not jump.
    if (amount <= 0.0 && deEssReduction <= 0.001)
        return 1.0;

    const auto mid = (float) (0.5 * (left + right));
    const auto band = deEssBand[2].process (deEssBand[1].process (deEssBand[0].process (mid)));
    followRiseFall (followBand, std::abs ((double) band), k.followRise, k.followFall);
    followRiseFall (followSignal, std::abs ((double) mid), k.followRise, k.followFall);
    // A ratio of band to whole signal, so the decision does not depend on how loud the voice is.
    const auto excess = 20.0 * std::log10 ((followBand + 1.0e-9) / (followSignal + 1.0e-9));
    // The amount lowers the threshold and raises the cap together: at 0.5 reduction starts above
    // an excess of -1 dB and stops at 6 dB, so an excess of 3 asks for 3.6 dB.
    const auto target = amount > 0.0 && followSignal > 1.0e-4
                            ? std::min (0.9 * std::max (excess + 4.0 * amount - 1.0, 0.0), 8.0 * amount + 2.0)
                            : 0.0;
    followRiseFall (deEssReduction, target, k.reductionRise, k.reductionFall);
    return std::pow (10.0, -deEssReduction / 20.0);
}

void VocalLevel::updateMakeup (double mid, double outputMid) noexcept
{
    const auto early = makeupUpdates < k.makeupEarlyUpdates;
    follow (makeupIn, mid * mid, early ? k.makeupTrackEarly : k.makeupTrackSettled);
    follow (makeupOut, outputMid * outputMid, early ? k.makeupTrackEarly : k.makeupTrackSettled);
    if (early)
        ++makeupUpdates;
    // Near silence the ratio means little, so makeup is held. Otherwise powers of 0.04 in and 0.01
    // out aim at a gain of 2, within limits of about 12 dB either way.
    if (makeupIn > 1.0e-8 && makeupOut > 1.0e-10)
        follow (makeup, std::clamp (std::sqrt (makeupIn / makeupOut), 0.25, 4.0),
                early ? k.makeupGainEarly : k.makeupGainSettled);
}

void VocalLevel::process (float* left, float* right, int n, const LevelParams& p, float* gainOut) noexcept
{
    if (n <= 0)
        return;

    // Once faded out, the audio is left untouched and the reported gain is 1.
    if (!p.on && rampLevel <= 0.0f)
    {
        if (gainOut != nullptr)
            std::fill (gainOut, gainOut + n, 1.0f);
        return;
    }

    const auto rideRange = 10.0 * amountOf (p.ride);
    const auto compress = amountOf (p.comp);
    const auto lift = amountOf (p.harm);
    const auto deEss = amountOf (p.dess);

    for (int i = 0; i < n; ++i)
    {
        const auto inL = std::isfinite (left[i]) ? (double) left[i] : 0.0;
        const auto inR = std::isfinite (right[i]) ? (double) right[i] : 0.0;

        if (p.on)
        {
            // Starting from fully off: old states are dropped while the ramp is still 0, so the
            // jump is not heard. Switching back on during a fade-out keeps them.
            if (rampLevel <= 0.0f)
                clearRunning();
            rampLevel = std::min (1.0f, rampLevel + k.rampStep);
        }
        else
        {
            rampLevel = std::max (0.0f, rampLevel - k.rampStep);
        }

        const auto mid = 0.5 * (inL + inR);
        // Taken before learning, so the sample that first sets the reference still counts as
        // having none.
        const auto referenceBefore = reference;
        const auto referenceWasSet = referenceBefore > unsetBelow;

        // In a pause the leveller holds what it has learned of the phrase (the slow level, the ride and
        // the compression), so that the next phrase starts where the last one ended; letting them
        // drift with the fading voice would greet it with the gain at its most.
        follow (restSquare, mid * mid, k.restSquare);
        // Resting means 20 dB under the reference, but never demands less than -60 dB: a reference
        // of -20 rests at -40, one of -50 at -60.
        const auto resting = decibels (restSquare) <= std::max (referenceBefore - 20.0, -60.0);
        if (!resting)
            follow (slowSquare, mid * mid, k.slowSquare);
        follow (fastSquare, mid * mid, k.fastSquare);
        const auto slowDb = decibels (slowSquare);
        const auto fastDb = decibels (fastSquare);

        // Passages 12 dB or more under the reference do not teach it, so soft singing cannot drag
        // it down. The first level above -50 dB is adopted at once.
        if (slowDb > -50.0 && (!referenceWasSet || slowDb > referenceBefore - 12.0))
        {
            if (referenceWasSet)
                follow (reference, slowDb,
                        referenceUpdates < k.referenceEarlyUpdates ? k.referenceEarly : k.referenceSettled);
            else
                reference = slowDb;
            referenceUpdates = std::min (referenceUpdates + 1, k.referenceEarlyUpdates);
        }

        const auto quiet = resting || slowDb <= std::max (referenceBefore - 20.0, -60.0);

        if (rideRange <= 0.0)
            follow (ride, 0.0, k.rideReturn);
        else if (!quiet && referenceWasSet)
        {
            // The fast level takes over once it exceeds the slow one by 3 dB, so a sudden loud
            // note is ridden down quickly. With reference -20, slow -26, fast -25 and a range of
            // 5, the wanted 6 dB is limited to 5.
            const auto target = std::clamp (reference - std::max (fastDb - 3.0, slowDb), -rideRange, rideRange);
            follow (ride, target, target < ride ? k.rideFall : k.rideRise);
        }

        const auto gain = std::pow (10.0, ride / 20.0) * compressorGain (mid, referenceWasSet, compress, resting);
        // Reports ride and compression only, faded by the ramp; presence, de-essing and makeup are
        // left out.
        if (gainOut != nullptr)
            gainOut[i] = (float) ((gain - 1.0) * rampLevel + 1.0);

        auto l = inL * gain;
        auto r = inR * gain;
        liftPresence (l, r, slowDb, lift);
        const auto deEssed = deEssGain (l, r, deEss);
        // The output is measured before makeup is applied, so makeup does not chase its own
        // effect.
        if (!quiet)
            updateMakeup (mid, 0.5 * (l + r) * deEssed);

        const auto wet = deEssed * makeup;
        // At rampLevel 0 this is the input, at 1 the fully levelled signal.
        const auto outL = (float) ((l * wet - inL) * rampLevel + inL);
        const auto outR = (float) ((r * wet - inR) * rampLevel + inR);
        left[i] = std::isfinite (outL) ? outL : 0.0f;
        right[i] = std::isfinite (outR) ? outR : 0.0f;
    }

    repair();
}
} // namespace ostrel
