#pragma once

#include <array>

namespace ostrel
{

// The six scales as intervals above the root, with their member count (no end marker to run past).
struct ScaleRow
{
    int count;
    std::array<int, 12> intervals;
};

enum ScaleIndex : int
{
    scaleMinor = 0,
    scaleMajor,
    scaleDorian,
    scalePentatonic,
    scaleHarmonicMinor,
    scaleChromatic
};

constexpr int kScaleCount = 6;

// Row of a scale index; below 0 reads row 0, above 5 row 5.
const ScaleRow& scaleRow (int scale) noexcept;

// True when pitch class pc is in the scale on root (pc and root any integers).
bool scaleHasPc (int scale, int root, int pc) noexcept;

// 12-bit mask of the pitch classes of the scale on root (bit i = pitch class i).
int scaleMask (int scale, int root) noexcept;

} // namespace ostrel
