/*
 * Finds the semitone offsets that bring a note, or a transposed note, into the key's scale.
 */
#include "dsp/fx/lead/KeyCorrection.h"

#include "dsp/analysis/Scales.h"

#include <cmath>

namespace ostrel
{
float correctionTo (float note, int root, int scale) noexcept
{
    // lround gives no usable result for NaN or infinity.
    if (!std::isfinite (note))
        return 0.0f;
    const auto nearest = (int) std::lround (note);
    auto best = nearest;
    auto bestDistance = 1.0e9f;
    for (int candidate = nearest - 6; candidate <= nearest + 6; ++candidate)
    {
        if (!scaleHasPc (scale, root, candidate))
            continue;
        // The strict comparison lets the lower note win a tie: 61.0 in C major gives -1, not +1.
        if (const auto distance = std::abs ((float) candidate - note); distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
        }
    }
    return (float) best - note;
}

float inKeyShift (float note, float shift, int root, int scale) noexcept
{
    const auto s = (int) std::lround (shift);
    if (s % 12 == 0 || !std::isfinite (note))
        return (float) s;

    const auto sung = (int) std::lround (note);
    const auto target = sung + s;
    // A note sung outside the scale keeps the plain shift.
    if (!scaleHasPc (scale, root, sung) || scaleHasPc (scale, root, target))
        return (float) s;

    // A one-semitone move toward the smaller interval first, then the other way, then two semitones.
    const auto toward = s > 0 ? -1 : 1;
    // In C major, 64 shifted by 4 lands on 68; one semitone back is 67, so 3 is returned.
    for (const auto move : {toward, -toward, 2 * toward, -2 * toward})
        if (scaleHasPc (scale, root, target + move))
            return (float) (s + move);
    return (float) s;
}
} // namespace ostrel
