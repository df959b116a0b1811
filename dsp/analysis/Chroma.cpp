/*
 * Reduces a magnitude spectrum to twelve pitch classes. One pass over the local peaks adds each to
 * its nearest note's class and finds the strongest bass peak; a second pass marks the lowest bass
 * peak that is strong enough beside it. The chroma is normalised last, with its former total kept
 * as usable.
 */
#include "dsp/analysis/Chroma.h"

#include "dsp/core/DspMath.h"
#include "dsp/core/PitchClass.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
// Peak bin refined by a parabola through the log magnitudes of it and its neighbours.
double refinedBin (const float* mag, int k) noexcept
{
    // The small offset keeps the logarithm finite for empty bins. The caller must keep k off both
    // ends of the spectrum, since both neighbours are read.
    const double a = std::log ((double) mag[k - 1] + 1e-12);
    const double b = std::log ((double) mag[k] + 1e-12);
    const double c = std::log ((double) mag[k + 1] + 1e-12);
    const double den = a - 2.0 * b + c;
    const double delta = std::abs (den) > 1e-9 ? std::clamp (0.5 * (a - c) / den, -0.5, 0.5) : 0.0;
    return k + delta;
}

bool isLocalPeak (const float* mag, int k) noexcept
{
    return mag[k] >= mag[k - 1] && mag[k] >= mag[k + 1];
}
} // namespace

void spectrumToChroma (const float* mag, double sr, Chroma& out) noexcept
{
    // Cleared first, so the early returns leave an empty result that isUsable rejects.
    out.chroma.fill (0.0f);
    out.bass.fill (0.0f);
    out.usable = 0.0f;

    // At 48000 the range is bins 2 to 170, with the bass below bin 25. The limits 2 and 2046 keep
    // each peak's neighbours inside bins 0 to 2047.
    const int lo = std::max (2, (int) (143360.0 / sr));     // 35 Hz
    const int hi = std::min (2046, (int) (8192000.0 / sr)); // 2000 Hz
    const int bassTop = (int) (1228800.0 / sr);             // 300 Hz
    if (lo > hi)
        return;

    const float largest = *std::max_element (mag + lo, mag + hi + 1);
    if (largest <= 1e-9f)
        return;

    const double binHz = sr / kAnalysisFftSize;
    double total = 0.0;
    float bassMax = 0.0f;

    for (int k = lo; k <= hi; ++k)
    {
        if (mag[k] < 0.003f * largest || !isLocalPeak (mag, k))
            continue;
        const double kf = refinedBin (mag, k);
        const double f = kf * binHz;
        if (f < 35.0)
            continue;
        const double note = noteOf (f);
        const double nearest = std::round (note);
        // Peaks between notes count less: 1 when in tune, 0.6 at a quarter of a semitone off.
        const double w = 1.0 - 1.6 * std::abs (note - nearest);
        if (w <= 0.0)
            continue;
        if (f >= 55.0)
        {
            const double contribution = mag[k] / std::sqrt (kf) * w;
            out.chroma[(size_t) pitchClass ((int) nearest)] += (float) contribution;
            total += contribution;
        }
        if (k < bassTop)
            bassMax = std::max (bassMax, mag[k]);
    }

    if (bassMax > 0.0f && lo < bassTop)
    {
        for (int k = lo; k < bassTop; ++k)
        {
            if (mag[k] > 0.35f * bassMax && isLocalPeak (mag, k))
            {
                const double f = refinedBin (mag, k) * binHz;
                out.bass[(size_t) pitchClass ((int) std::lround (noteOf (f)))] = 1.0f;
                break;
            }
        }
    }

    if (total > 1e-9)
        for (auto& c : out.chroma)
            c = (float) (c / total);
    // Uses the total from before normalisation; it passes 0.5 once the total exceeds 1/60.
    out.usable = (float) (30.0 * total);
}

} // namespace ostrel
