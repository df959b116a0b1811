/*
 * Rounds a shift to whole semitones and, when an in-scale note would land outside the scale, tries
 * targets one and then two semitones away.
 */
#include "dsp/InKeyShift.h"

#include "dsp/analysis/Scales.h"

#include <array>
#include <cmath>

namespace ostrel
{
float inKeyShift (float note, float shift, int root, int scale) noexcept
{
    // The negated test also catches NaN, which fails every comparison.
    if (!(std::abs (shift) < 1000.0f))
        return 0.0f;

    const auto s = (int) std::lround (shift);
    if (s % 12 == 0 || !(std::abs (note) < 1000.0f))
        return (float) s;

    const auto n = (int) std::lround (note);
    if (!scaleHasPc (scale, root, n) || scaleHasPc (scale, root, n + s))
        return (float) s;

    // Candidate moves of the target, the smaller interval first.
    const auto toward = s > 0 ? -1 : 1;
    // In C major, E (64) shifted by 4 hits G sharp; the first move, -1, finds G, so the shift
    // becomes 3.
    for (const auto move : std::array<int, 4>{toward, -toward, 2 * toward, -2 * toward})
        if (scaleHasPc (scale, root, n + s + move))
            return (float) (s + move);
    return (float) s;
}
} // namespace ostrel
