/*
 * Answers which pitch classes a scale holds, from one table of intervals. scaleHasPc and scaleMask
 * both read it through scaleRow, whose clamp keeps any scale index inside the table.
 */
#include "dsp/analysis/Scales.h"

#include "dsp/core/PitchClass.h"

#include <algorithm>

namespace ostrel
{

const ScaleRow& scaleRow (int scale) noexcept
{
    // Rows must stay in the order of ScaleIndex. Unfilled entries are 0, so loops stop at count.
    static constexpr std::array<ScaleRow, kScaleCount> sc{{
        {7, {0, 2, 3, 5, 7, 8, 10}},
        {7, {0, 2, 4, 5, 7, 9, 11}},
        {7, {0, 2, 3, 5, 7, 9, 10}},
        {5, {0, 3, 5, 7, 10}},
        {7, {0, 2, 3, 5, 7, 8, 11}},
        {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    }};
    return sc[(size_t) std::clamp (scale, 0, kScaleCount - 1)];
}

bool scaleHasPc (int scale, int root, int pc) noexcept
{
    const int interval = pitchClass (pc - root);
    const auto& row = scaleRow (scale);
    return std::find (row.intervals.begin(), row.intervals.begin() + row.count, interval) !=
           row.intervals.begin() + row.count;
}

int scaleMask (int scale, int root) noexcept
{
    const auto& row = scaleRow (scale);
    int mask = 0;
    // Notes wrap past the octave: on root 9, interval 3 sets bit 0.
    for (int i = 0; i < row.count; ++i)
        mask |= 1 << pitchClass (root + row.intervals[(size_t) i]);
    return mask;
}

} // namespace ostrel
