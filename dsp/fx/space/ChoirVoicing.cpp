// The grains that move a thrown phrase in pitch for the throw's choir (ThrowChoir.cpp).
#include "dsp/fx/space/ChoirVoicing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ostrel::space
{
float phrasePitch (const float* pitch, int n) noexcept
{
    std::array<float, 64> found{};
    size_t count = 0;
    // For 1000 values the stride is 15, which visits up to 67 places; the loop stops early once 64
    // voiced values are found.
    const auto stride = std::max (1, n / 64);
    for (int i = 0; i < n && count < found.size(); i += stride)
        if (pitch[i] > 60.0f)
            found[count++] = pitch[i];
    if (count == 0)
        return 0.0f;

    // With an even count this is the upper of the two middle values: four values give index 2, the
    // third smallest.
    const auto middle = found.begin() + (std::ptrdiff_t) (count / 2);
    std::nth_element (found.begin(), middle, found.begin() + (std::ptrdiff_t) count);
    return *middle;
}

int fillGrainWindow (double period, float* window, int capacity) noexcept
{
    // The period is truncated: 100.7 gives half = 100 and 199 weights. The weights at -half and
    // half would be zero and are left out.
    const auto half = std::max (1, (int) period);
    if (2 * half - 1 > capacity)
        return 0;
    for (int k = 1 - half; k < half; ++k)
        window[k + half - 1] = (float) (0.5 + 0.5 * std::cos (std::numbers::pi * k / half));
    return half;
}

void addPitchedVoice (const float* phrase, int n, double period, double ratio, int delay, float gainLeft,
                      float gainRight, float* left, float* right, float* window, int capacity) noexcept
{
    // The negated comparisons also turn away a NaN period or ratio.
    if (n < 1 || !(period >= 1.0) || !(ratio > 0.0) || fillGrainWindow (period, window, capacity) == 0)
        return;
    // Marks run one period past the end, because a grain centred there still reaches back into the
    // phrase. With period 100 and ratio 2 they lie 50 samples apart.
    for (double mark = 0.0; mark < (double) (n + std::max (1, (int) period)); mark += period / ratio)
        addPitchedGrain (phrase, n, period, ratio, delay, gainLeft, gainRight, left, right, mark, window);
}

int addPitchedGrain (const float* phrase, int n, double period, double ratio, int delay, float gainLeft,
                     float gainRight, float* left, float* right, double mark, const float* window) noexcept
{
    // Hann grains of two periods, laid every period / ratio samples, overlap to ratio on average.
    const auto half = std::max (1, (int) period);
    const auto norm = (float) (0.5 / ratio);
    // Reads from the whole period nearest the mark: with period 100, mark 130 reads around 100 and
    // mark 160 around 200. Periods are thus repeated or skipped to change the pitch while the
    // phrase keeps its length.
    const auto centre = (int) std::lround (std::round (mark / period) * period);
    const auto place = (int) std::lround (mark) + delay;
    // The part of the grain that both reads and lands inside the phrase.
    const auto first = std::max ({1 - half, -centre, -place});
    // For n = 1000, half = 100 and centre = 950, last is at most 49. A grain wholly outside leaves
    // last below first, and the loop adds nothing.
    const auto last = std::min ({half - 1, n - 1 - centre, n - 1 - place});
    const auto toLeft = gainLeft * norm, toRight = gainRight * norm;
    const auto* source = phrase + centre;
    const auto* weight = window + half - 1;
    auto* intoLeft = left + place;
    auto* intoRight = right + place;
    for (int k = first; k <= last; ++k)
    {
        const auto x = weight[k] * source[k];
        intoLeft[k] += toLeft * x;
        intoRight[k] += toRight * x;
    }
    return std::max (1, last - first + 1);
}
} // namespace ostrel::space
