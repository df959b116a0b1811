// Stage 4, delay: a tempo-synced stereo (or ping-pong) delay sent from the voice, with a high-passed,
// toned and saturated feedback path, repeats optionally pitched by a shifter, ducking under the
// voice, a send into the reverb (wash) and the throw of phrase ends (DelayThrow.cpp).
#include "dsp/fx/lead/KeyCorrection.h"
#include "dsp/fx/space/SpaceFX.h"
#include "dsp/fx/space/StageMath.h"

#include <cmath>

namespace ostrel
{
void SpaceFX::clearDelay() noexcept
{
    for (auto* ring : {&delayLeft, &delayRight, &throwLeft, &throwRight, &throwPitch})
        ring->clear();
    for (auto& section : delayHighPass)
        section.clear();
    delayToneState.fill (0.0f);
    delayFade = delayPitchFade = 0.0f;
    delayPitchIndex = 1;
    fifthSemis = fifthTarget = 7.0f;
    delayTime = 0.0;
    delayEnv = phraseEnv = phrasePeak = 0.0f;
    voicedCount = silentCount = 0;
    phraseArmed = false;
    for (auto* buffer : {&choirMono, &choirPitch, &choirLeft, &choirRight, &washBuffer})
        std::fill (buffer->begin(), buffer->end(), 0.0f);
    delayShifter.reset();
    choirThrow = {};
    washCount = 0;
    washReady = false;
    delayPeak = 0.0f;
    delaySilentCount = 0;
    delaySilent = true;
}

double SpaceFX::delayTargetSamples (int dlyTime) const noexcept
{
    // "1 bar" is the host's bar, however many beats it holds.
    const auto lastIndex = (int) kDelayBeats.size() - 1;
    const auto beats = dlyTime >= lastIndex ? (double) (beatsPerBar < 2 ? 1 : beatsPerBar)
                                            : kDelayBeats[(size_t) std::clamp (dlyTime, 0, lastIndex - 1)];
    const auto target = beats * 60.0 / std::clamp (bpm, 30.0, 300.0) * sampleRate;
    return std::clamp (target, 1.0, 4.5 * sampleRate - 4.0);
}

void SpaceFX::delay (float* left, float* right, int n) noexcept
{
    const auto& p = *params;
    const auto sr = sampleRate;
    const auto throwAmount = space::percent (p.dlyThrow);
    const auto wash = space::percent (p.dlyWash);
    const auto feedback = space::clampSetting (p.dlyFb, 0.0f, 95.0f) / 100.0f * 0.92f;
    const auto duck = space::percent (p.dlyDuck);
    const auto mix = space::percent (p.dlyMix);

    const bool pitchOn = p.dlyPitch > 0;
    if (pitchOn)
        delayPitchIndex = std::min (p.dlyPitch, 3);

    // "Fifth up" stays in key while a key and a held note are known.
    if (p.keyRoot < 0)
        fifthTarget = 7.0f;
    else if (p.heldPitchHz > 60.0f && std::isfinite (p.heldPitchHz))
        fifthTarget = inKeyShift ((float) noteOf (p.heldPitchHz), 7.0f, p.keyRoot, p.keyScale);

    const auto target = delayTargetSamples (p.dlyTime);
    if (delayTime <= 0.0)
        delayTime = target;

    const auto toneHz = 1500.0 * std::exp2 (3.0 * space::percent (p.dlyTone));
    delayToneCoef.fill (space::lowPassCoefficient (toneHz, sr));

    // The wash for the reverb: silent while the delay does not run.
    washCount = std::min (n, (int) washBuffer.size());
    washReady = true;
    if (!delayRun)
    {
        std::fill (washBuffer.begin(), washBuffer.begin() + washCount, 0.0f);
        choirThrow = {};
        return;
    }

    const auto envRise = space::coefficient (0.005, sr), envFall = space::coefficient (0.25, sr);
    const auto timeCoef = onePole (0.08, sr);
    const auto fifthCoef = space::coefficient (0.02, sr);
    const auto halfWindow = 0.5 * delayShifter.window;
    const auto phrase = phraseTimes();

    for (int i = 0; i < n; ++i)
    {
        const auto inLeft = space::cleanSample (left[i]), inRight = space::cleanSample (right[i]);
        const auto mid = 0.5f * inLeft + 0.5f * inRight;
        const auto g = sendGain (i);

        space::stepFade (delayFade, p.dlyOn, fadeStep);
        space::followRiseFall (delayEnv, std::abs (mid), envRise, envFall);
        delayTime += (target - delayTime) * timeCoef;

        // Repeat pitch, faded in and out; the shifter starts from silence each time.
        if (delayPitchFade <= 0.0f && !pitchOn && delayShifter.used)
            delayShifter.reset();
        space::stepFade (delayPitchFade, pitchOn, fadeStep);
        auto sendLeft = g * inLeft, sendRight = g * inRight;
        if (delayPitchFade > 0.0f)
        {
            auto ratio = kPitchRatio[(size_t) delayPitchIndex];
            if (delayPitchIndex == 3)
            {
                fifthSemis += (fifthTarget - fifthSemis) * fifthCoef;
                if (!isExactlyZero (fifthSemis - 7.0f))
                    ratio = std::exp2 (fifthSemis / 12.0);
            }
            const auto shifted = delayShifter.process (mid * g, ratio);
            sendLeft += delayPitchFade * (shifted - sendLeft);
            sendRight += delayPitchFade * (shifted - sendRight);
        }

        // The shifter's latency is taken off the read length.
        const auto readLength = std::max (delayTime - halfWindow * delayPitchFade, 1.0);
        const auto outLeft = delayLeft.interpolate ((double) delayLeft.writeIndex - readLength - 1.0);
        const auto outRight = delayRight.interpolate ((double) delayRight.writeIndex - readLength - 1.0);
        if (i < washCount)
            washBuffer[(size_t) i] = (0.5f * outLeft + 0.5f * outRight) * wash;

        delayToneState[0] += (delayHighPass[0].process (outLeft) - delayToneState[0]) * delayToneCoef[0];
        delayToneState[1] += (delayHighPass[1].process (outRight) - delayToneState[1]) * delayToneCoef[1];
        const auto backLeft = std::tanh (delayToneState[0] * feedback);
        const auto backRight = std::tanh (delayToneState[1] * feedback);

        const auto inputGain = delayFade * (1.0f - throwAmount);
        if (p.dlyPing)
        {
            // The voice enters on the left; the repeats cross sides.
            delayLeft.push ((0.5f * sendLeft + 0.5f * sendRight) * inputGain + backRight);
            delayRight.push (backLeft);
        }
        else
        {
            delayLeft.push (sendLeft * inputGain + backLeft);
            delayRight.push (sendRight * inputGain + backRight);
        }

        // The last half second of the sends, for the throw.
        throwLeft.push (sendLeft);
        throwRight.push (sendRight);
        throwPitch.push (p.heldPitchHz);
        advanceChoirThrow();
        if (throwAmount > 0.0f)
            followPhrase (phrase, mid, readLength, throwAmount);

        // No duck at -42 dB, full at -12 dB.
        auto duckGain = 1.0f;
        if (duck > 0.0f)
        {
            const auto loudness = (20.0f * std::log10 (std::max (delayEnv, 1.0e-6f)) + 42.0f) / 30.0f;
            duckGain -= 0.85f * duck * std::clamp (loudness, 0.0f, 1.0f);
        }
        left[i] = space::cleanSample (inLeft + mix * outLeft * duckGain);
        right[i] = space::cleanSample (inRight + mix * outRight * duckGain);
        delayPeak = std::max ({delayPeak, std::abs (outLeft), std::abs (outRight)});
    }

    repairDelay();
}

void SpaceFX::repairDelay() noexcept
{
    for (auto& section : delayHighPass)
        section.repair();
    for (auto& state : delayToneState)
        space::keepFinite (state, 0.0f);
    space::keepFinite (delayEnv, 0.0f);
    space::keepFinite (fifthSemis, 7.0f);
    space::keepFinite (delayTime, 0.0);
    space::keepFinite (phraseEnv, 0.0f);
    space::keepFinite (phrasePeak, 0.0f);
    if (!std::isfinite (delayPeak))
    {
        delayLeft.clear();
        delayRight.clear();
        delayPeak = 0.0f;
    }
}
} // namespace ostrel
