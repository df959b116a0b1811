/*
 * Echoes the voice through two long delay lines, with filtered feedback, optional ping-pong and
 * ducking under the voice. For each sample, process reads the repeats first, filters and limits
 * them, pushes them back with the new sends, and then mixes them onto the dry voice. The fade acts
 * on what enters the lines, not on what leaves them, so repeats ring out after the switch goes
 * off. It also fills a mono wash buffer for the reverb, and trackTail restarts the delay time and
 * envelope when the tail tells it to.
 */
#include "dsp/fx/space/DelayStage.h"

#include "dsp/fx/space/StageMath.h"

#include <cmath>

namespace ostrel::space
{
void DelayStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // The 8 spare samples leave room for interpolation beyond the longest time targetSamples
    // allows, 4.5 s less 4 samples.
    lines.left.resize ((int) (4.5 * newSampleRate) + 8);
    lines.right.resize ((int) (4.5 * newSampleRate) + 8);
    for (auto& section : highPass)
        section.setHighPass (std::min (0.45 * newSampleRate, 180.0), newSampleRate, 0.7071);
    // Allocated here once; process writes no more than this many wash samples in a chunk.
    washBuffer.assign ((size_t) (0.5 * newSampleRate) + 8, 0.0f);
    pitch.prepare (newSampleRate);
    throwing.prepare (newSampleRate);
    reset();
}

void DelayStage::reset() noexcept
{
    lines.left.clear();
    lines.right.clear();
    for (auto& section : highPass)
        section.clear();
    toneState.fill (0.0f);
    fade = env = 0.0f;
    // Zero means unset: the next process that finds it jumps to its target time.
    time = 0.0;
    pitch.reset();
    throwing.reset();
    std::fill (washBuffer.begin(), washBuffer.end(), 0.0f);
    washCount = 0;
    washReady = false;
    tail.reset();
}

void DelayStage::trackTail (const FxParams& p, int n) noexcept
{
    if (tail.follow (p.dlyOn || fade > 0.0f, n, (std::int64_t) time + n))
    {
        // Without this the next phrase would glide from the old delay time and bend the pitch of
        // its first repeats.
        time = 0.0;
        env = 0.0f;
        throwing.forgetPhrase();
    }
}

double DelayStage::targetSamples (const SpaceChunk& chunk, int dlyTime) const noexcept
{
    // "1 bar" is the host's bar, however many beats it holds.
    const auto lastIndex = (int) kDelayBeats.size() - 1;
    // The last table entry is never read. A 3-beat bar at 120 BPM lasts 1.5 s, 72000 samples at 48
    // kHz.
    const auto beats = dlyTime >= lastIndex ? (double) (chunk.beatsPerBar < 2 ? 1 : chunk.beatsPerBar)
                                            : kDelayBeats[(size_t) std::clamp (dlyTime, 0, lastIndex - 1)];
    const auto target = beats * 60.0 / std::clamp (chunk.bpm, 30.0, 300.0) * sampleRate;
    // Slow tempos can ask for more than the lines hold: a 4-beat bar at 30 BPM is 8 s and is held
    // just under 4.5 s.
    return std::clamp (target, 1.0, 4.5 * sampleRate - 4.0);
}

void DelayStage::process (const SpaceChunk& chunk, float* left, float* right, int n) noexcept
{
    const auto& p = *chunk.params;
    const auto sr = sampleRate;
    const auto throwAmount = percent (p.dlyThrow);
    const auto wash = percent (p.dlyWash);
    // The top setting, 95, gives a loop gain of 0.874, so the repeats still die away.
    const auto feedback = clampSetting (p.dlyFb, 0.0f, 95.0f) / 100.0f * 0.92f;
    const auto duck = percent (p.dlyDuck);
    const auto mix = percent (p.dlyMix);

    pitch.beginChunk (p);
    const auto target = targetSamples (chunk, p.dlyTime);
    if (time <= 0.0)
        time = target;

    // Runs from 1500 Hz at tone 0 to 12000 Hz at full tone, three octaves.
    const auto toneHz = 1500.0 * std::exp2 (3.0 * percent (p.dlyTone));
    toneCoef.fill (lowPassCoefficient (toneHz, sr));

    // The wash for the reverb: silent while the delay does not run.
    washCount = std::min (n, (int) washBuffer.size());
    washReady = true;
    if (!tail.run)
    {
        // Written even when nothing runs, so that the reverb is not handed the wash of an earlier
        // chunk.
        std::fill (washBuffer.begin(), washBuffer.begin() + washCount, 0.0f);
        throwing.cancelChoir();
        return;
    }

    const auto envRise = coefficient (0.005, sr), envFall = coefficient (0.25, sr);
    const auto timeCoef = onePole (0.08, sr);

    for (int i = 0; i < n; ++i)
    {
        const auto inLeft = cleanSample (left[i]), inRight = cleanSample (right[i]);
        const auto mid = 0.5f * inLeft + 0.5f * inRight;
        const auto g = chunk.sendGain (i);

        stepFade (fade, p.dlyOn, chunk.fadeStep);
        followRiseFall (env, std::abs (mid), envRise, envFall);
        // A change of tempo or length slides the read point instead of jumping, which avoids a
        // click.
        time += (target - time) * timeCoef;

        auto sendLeft = g * inLeft, sendRight = g * inRight;
        pitch.process (mid * g, sendLeft, sendRight, chunk.fadeStep);
        // The shifter's latency is taken off the read length.
        const auto readLength = std::max (time - pitch.latency(), 1.0);
        const auto outLeft = lines.left.interpolate ((double) lines.left.writeIndex - readLength - 1.0);
        const auto outRight = lines.right.interpolate ((double) lines.right.writeIndex - readLength - 1.0);
        if (i < washCount)
            washBuffer[(size_t) i] = (0.5f * outLeft + 0.5f * outRight) * wash;

        // Filtering sits inside the loop, so each pass thins the lows and dulls the highs a little
        // more.
        toneState[0] += (highPass[0].process (outLeft) - toneState[0]) * toneCoef[0];
        toneState[1] += (highPass[1].process (outRight) - toneState[1]) * toneCoef[1];
        // tanh keeps what is fed back within -1..1 however loud the lines get.
        const auto backLeft = std::tanh (toneState[0] * feedback);
        const auto backRight = std::tanh (toneState[1] * feedback);

        // A full throw closes the regular input, leaving new sound to come in through
        // throwing.step.
        const auto inputGain = fade * (1.0f - throwAmount);
        if (p.dlyPing)
        {
            // The voice enters on the left; the repeats cross sides.
            lines.left.push ((0.5f * sendLeft + 0.5f * sendRight) * inputGain + backRight);
            // The right line gets no direct voice, so the first repeat is on the left and the
            // second on the right.
            lines.right.push (backLeft);
        }
        else
        {
            lines.left.push (sendLeft * inputGain + backLeft);
            lines.right.push (sendRight * inputGain + backRight);
        }

        // The last half second of the sends, for the throw.
        throwing.step (p, sendLeft, sendRight, mid, readLength, throwAmount, fade, lines);

        // No duck at -42 dB, full at -12 dB.
        auto duckGain = 1.0f;
        if (duck > 0.0f)
        {
            // The floor of 1.0e-6 keeps the logarithm finite in silence. An envelope of 0.1 is -20
            // dB, giving 22 / 30 = 0.73 and, at full duck, a gain of about 0.38.
            const auto loudness = (20.0f * std::log10 (std::max (env, 1.0e-6f)) + 42.0f) / 30.0f;
            duckGain -= 0.85f * duck * std::clamp (loudness, 0.0f, 1.0f);
        }
        // The dry voice passes at full level; mix and ducking act on the repeats alone.
        left[i] = cleanSample (inLeft + mix * outLeft * duckGain);
        right[i] = cleanSample (inRight + mix * outRight * duckGain);
        tail.hear (outLeft, outRight);
    }

    repair();
}

void DelayStage::repair() noexcept
{
    for (auto& section : highPass)
        section.repair();
    for (auto& state : toneState)
        keepFinite (state, 0.0f);
    keepFinite (env, 0.0f);
    pitch.repair();
    // Falling back to 0 marks the time as unset, so the next chunk starts at its target.
    keepFinite (time, 0.0);
    throwing.repair();
    // The peak stands in for the lines, which are too long to scan in every chunk; a bad value in
    // them would otherwise go round with the feedback.
    if (!std::isfinite (tail.peak))
    {
        lines.left.clear();
        lines.right.clear();
        tail.peak = 0.0f;
    }
}
} // namespace ostrel::space
