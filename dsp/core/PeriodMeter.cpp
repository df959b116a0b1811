#include "dsp/core/PeriodMeter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ostrel
{
namespace
{
constexpr double kSpread = 1.1;
constexpr double kClearRepeat = 0.25; // normalised difference: 0 a perfect repeat, 1 none at all
constexpr int kShortestWindow = 16;

struct Span
{
    int window, shortest, longest;
};

Span spanFor (double guess) noexcept
{
    return {std::max (kShortestWindow, (int) std::lround (guess)), std::max (2, (int) std::floor (guess / kSpread)),
            (int) std::ceil (guess * kSpread) + 1};
}
} // namespace

void PeriodMeter::prepare (double longestPeriod)
{
    const auto span = spanFor (longestPeriod);
    scratch.assign ((size_t) (span.window + span.longest + 2), 0.0f);
    squares.assign (scratch.size() + 1, 0.0);
}

double PeriodMeter::latestCentre (double guess, std::int64_t newest) noexcept
{
    const auto span = spanFor (guess);
    return (double) newest - (double) (span.window + span.longest) + 0.5 * (span.window + guess);
}

double PeriodMeter::measure (const FloatRing& first, const FloatRing* second, double centre, double guess,
                             std::int64_t newest) noexcept
{
    if (!(guess >= 2.0))
        return 0.0;
    const auto span = spanFor (guess);
    const auto length = span.window + span.longest + 1;
    if (length > (int) scratch.size())
        return 0.0;

    // One window of the signal starting at `start`, compared with the same window one lag later; the
    // pair is centred on `centre` at the guessed lag.
    auto start = (std::int64_t) std::floor (centre - 0.5 * (span.window + guess));
    start = std::min (start, newest - (std::int64_t) length + 1);
    for (int k = 0; k < length; ++k)
        scratch[(size_t) k] = first.at (start + k) + (second != nullptr ? second->at (start + k) : 0.0f);

    // Running sums of squares, so that the energy of any stretch is one difference.
    const auto* x = scratch.data();
    squares[0] = 0.0;
    for (int k = 0; k < length; ++k)
        squares[(size_t) k + 1] = squares[(size_t) k] + (double) x[k] * x[k];
    const auto windowEnergy = squares[(size_t) span.window];
    if (windowEnergy < 1.0e-9)
        return 0.0;

    // Normalised difference of a lag: 0 for a perfect repeat, about 1 for none.
    const auto difference = [&] (int lag)
    {
        std::array<float, 8> sums{};
        int j = 0;
        for (; j + 8 <= span.window; j += 8)
            for (int u = 0; u < 8; ++u)
            {
                const auto d = x[j + u] - x[j + u + lag];
                sums[(size_t) u] += d * d;
            }
        float total = 0.0f;
        for (; j < span.window; ++j)
            total += (x[j] - x[j + lag]) * (x[j] - x[j + lag]);
        for (const auto sum : sums)
            total += sum;
        const auto later = squares[(size_t) (lag + span.window)] - squares[(size_t) lag];
        return (double) total / (windowEnergy + std::max (later, 0.0) + 1.0e-12);
    };

    // Every other lag first, then the lags either side of the best of them.
    int bestLag = span.shortest;
    auto best = difference (bestLag);
    for (int lag = span.shortest + 2; lag < span.longest; lag += 2)
        if (const auto d = difference (lag); d < best)
        {
            best = d;
            bestLag = lag;
        }
    auto below = difference (bestLag - 1), above = difference (bestLag + 1);
    while (below < best && bestLag - 1 > span.shortest)
    {
        above = best;
        best = below;
        --bestLag;
        below = difference (bestLag - 1);
    }
    while (above < best && bestLag + 1 < span.longest - 1)
    {
        below = best;
        best = above;
        ++bestLag;
        above = difference (bestLag + 1);
    }

    if (bestLag <= span.shortest || bestLag >= span.longest - 1 || best > kClearRepeat || below < best || above < best)
        return 0.0;
    const auto curve = below - 2.0 * best + above;
    const auto offset = curve > 1.0e-12 ? std::clamp (0.5 * (below - above) / curve, -0.5, 0.5) : 0.0;
    return bestLag + offset;
}

double PeriodMeter::pulseNear (const FloatRing& first, const FloatRing* second, double centre, double period,
                               std::int64_t newest) noexcept
{
    const auto half = std::max (1, (int) (0.5 * period));
    const auto reach = std::max (1, (int) (period / 16.0));
    const auto length = 2 * (half + reach) + 1;
    if (length > (int) scratch.size())
        return centre;
    auto start = (std::int64_t) std::floor (centre) - half - reach;
    start = std::min (start, newest - (std::int64_t) length + 1);
    for (int k = 0; k < length; ++k)
    {
        const auto x = first.at (start + k) + (second != nullptr ? second->at (start + k) : 0.0f);
        scratch[(size_t) k] = x * x;
    }

    double energy = 0.0;
    for (int k = 0; k < 2 * reach + 1; ++k)
        energy += scratch[(size_t) k];
    double best = energy;
    int bestAt = reach;
    for (int k = reach + 1; k + reach < length; ++k)
    {
        energy += (double) scratch[(size_t) (k + reach)] - (double) scratch[(size_t) (k - reach - 1)];
        if (energy > best)
        {
            best = energy;
            bestAt = k;
        }
    }
    return (double) (start + bestAt);
}
} // namespace ostrel
