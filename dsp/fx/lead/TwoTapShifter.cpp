/*
 * Shifts pitch by reading a ring at two moving delays under overlapping squared-sine windows.
 * ratioFor() works out the ratio from the shift, key and tuning; sampleAt() reads both taps at it
 * and, when a window ends, has startTapWindow() place that tap anew. Delays, phases and smoothed
 * values persist, and each call to sampleAt() moves the taps one sample on.
 */
#include "dsp/fx/lead/TwoTapShifter.h"

#include "dsp/core/DspMath.h"
#include "dsp/fx/lead/KeyCorrection.h"
#include "dsp/fx/lead/LeadSignal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace ostrel::lead
{
double TwoTapShifter::ratioFor (const LeadChunk& chunk, const TuneSettings& settings, float pitch) noexcept
{
    const auto& p = *chunk.params;
    const auto shift = std::clamp (p.pitchSt, -24.0f, 24.0f);

    // The pitch track holds each value for a whole analysis block: the key maths runs once per value.
    if (const auto key = std::bit_cast<std::uint32_t> (pitch); key != tapTargetsPitch)
    {
        tapTargetsPitch = key;
        if (pitch > 60.0f)
        {
            const auto note = (float) noteOf (pitch);
            tapInKeyTarget = p.pitchInKey ? inKeyShift (note, shift, chunk.keyRoot, chunk.keyScale) : shift;
            tapCorrectionTarget =
                settings.tuneAmount > 0.0f ? correctionTo (note, chunk.keyRoot, chunk.keyScale) : 0.0f;
        }
    }

    auto ratio = settings.shiftRatio;
    if (p.pitchInKey)
    {
        if (pitch > 60.0f)
            smoothedShift += (tapInKeyTarget - smoothedShift) * inKeyCoeff;
        ratio = std::exp2 (smoothedShift / 12.0);
    }
    else
    {
        // Kept at the set shift so that turning the key option on glides from there.
        smoothedShift = shift;
    }

    if (settings.tuneAmount > 0.0f)
    {
        if (pitch > 60.0f)
            tapCorrection += (tapCorrectionTarget - tapCorrection) * settings.retuneCoeff;
        ratio *= std::exp2 (tapCorrection * settings.tuneAmount / 12.0);
    }
    return ratio;
}

void TwoTapShifter::startTapWindow (size_t tap, double ratio) noexcept
{
    const auto period = sampleRate / std::clamp ((double) tapPeriodPitch, 60.0, 1000.0);
    // Whole periods covering at least 30 ms: at 48 kHz, 150 Hz has a period of 320 samples, so 4.5
    // becomes 5 and the window 1600.
    tapWindow[tap] = std::max (1.0, std::ceil (0.03 * sampleRate / period)) * period;
    // At ratio 2 the delay shrinks by one sample per sample, so a window of 1600 needs a start of
    // 1602 to stay behind the newest sample.
    const auto wanted = std::max ((ratio - 1.0) * tapWindow[tap] + 2.0, 2.0);
    const auto other = tapDelay[1 - tap];
    // A whole number of periods from the other tap keeps the two waveforms aligned where they
    // overlap.
    auto delay = other + std::round ((wanted - other) / period) * period;
    while (delay < wanted)
        delay += period;
    // Never further back than the ring holds behind the fixed-latency tap.
    tapDelay[tap] = std::max (1.0, std::min (delay, (double) (tapRingL.size() - shifterLatency - 4)));
    tapPhase[tap] = 0.0;
}

void TwoTapShifter::sampleAt (double ratio, float latencyBlendMix, float& outL, float& outR) noexcept
{
    double sumL = 0.0, sumR = 0.0, weights = 0.0;
    for (size_t tap = 0; tap < 2; ++tap)
    {
        // The weight is 0 where one window ends and the next begins, so the jump in delay is not
        // heard.
        if (tapPhase[tap] >= tapWindow[tap])
            startTapWindow (tap, ratio);

        const auto s = std::sin (std::numbers::pi * tapPhase[tap] / tapWindow[tap]);
        const auto v = s * s;
        const auto readAt = (double) (tapRingL.writeIndex - 1) - tapDelay[tap];
        auto l = tapRingL.interpolate (readAt), r = tapRingR.interpolate (readAt);
        if (latencyBlendMix > 0.0f)
        {
            const auto lateAt = readAt - shifterLatency;
            l = latencyBlend (l, tapRingL.interpolate (lateAt), latencyBlendMix);
            r = latencyBlend (r, tapRingR.interpolate (lateAt), latencyBlendMix);
        }

        tapDelay[tap] = std::max (1.0, tapDelay[tap] + 1.0 - ratio);
        tapPhase[tap] += 1.0;
        sumL += v * l;
        sumR += v * r;
        weights += v;
    }
    // Windows of different length need not sum to 1; the floor limits the gain to about 2.9 where
    // both are near 0.
    const auto norm = 1.0 / std::max (weights, 0.35);
    outL = (float) (sumL * norm);
    outR = (float) (sumR * norm);
}
} // namespace ostrel::lead
