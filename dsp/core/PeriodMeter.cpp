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
using FourFloats = float __attribute__ ((vector_size (16))); // one SSE register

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

    // Normalised differences of `count` lags `stride` apart from `lag`: 0 for a perfect repeat, about 1
    // for none. Each lag keeps its own eight partial sums; the lags share the loads and the waits.
    const auto differences = [&]<std::size_t count> (int lag, int stride, double* out)
    {
        // Lane u of sums[c][0] and of sums[c][1]: the sums over j modulo 8 == u and == u + 4.
        FourFloats sums[count][2] = {};
        int j = 0;
        for (; j + 8 <= span.window; j += 8)
            for (int half = 0; half < 2; ++half)
            {
                FourFloats a, b;
                __builtin_memcpy (&a, x + j + 4 * half, sizeof a);
                for (std::size_t c = 0; c < count; ++c)
                {
                    __builtin_memcpy (&b, x + j + 4 * half + lag + (int) c * stride, sizeof b);
                    const FourFloats d = a - b;
                    sums[c][half] += d * d;
                }
            }
        for (std::size_t c = 0; c < count; ++c)
        {
            const auto shift = lag + (int) c * stride;
            float total = 0.0f;
            for (int i = j; i < span.window; ++i)
                total += (x[i] - x[i + shift]) * (x[i] - x[i + shift]);
            for (int u = 0; u < 8; ++u)
                total += sums[c][u / 4][u % 4];
            const auto later = squares[(size_t) (shift + span.window)] - squares[(size_t) shift];
            out[c] = (double) total / (windowEnergy + std::max (later, 0.0) + 1.0e-12);
        }
    };
    const auto difference = [&] (int lag)
    {
        double d = 0.0;
        differences.template operator()<1> (lag, 1, &d);
        return d;
    };

    // Every other lag first (four at a time), then the lags either side of the best of them.
    int bestLag = span.shortest;
    auto best = difference (bestLag);
    const auto pick = [&] (int lag, double d)
    {
        if (d < best)
        {
            best = d;
            bestLag = lag;
        }
    };
    int lag = span.shortest + 2;
    for (; lag + 6 < span.longest; lag += 8)
    {
        std::array<double, 4> d{};
        differences.template operator()<4> (lag, 2, d.data());
        for (int c = 0; c < 4; ++c)
            pick (lag + 2 * c, d[(size_t) c]);
    }
    for (; lag < span.longest; lag += 2)
        pick (lag, difference (lag));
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
