/*
 * Turns the overlap-added grains of the voices into one stereo sample per call. Each call to
 * output picks the ring cell of time t, divides grain sums by window sums, empties what it used
 * and moves the levels, breath and gains that carry over to the next call. Voices go in groups of
 * four, through scalar outputVoice when at most two sound, otherwise through vector lanes. Both
 * paths must keep the same arithmetic, since a voice changes path as its neighbours start and
 * stop. resize comes first, because it gives the ring its memory and mask.
 */
#include "dsp/harmony/GrainOutputs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace ostrel
{
void GrainOutputs::resize (int cellCount)
{
    cells.assign ((size_t) cellStride * (size_t) cellCount, 0.0f);
    // Times wrap by masking, which needs a power of two: with 1024 cells the mask is 1023 and time
    // 1025 lands in cell 1.
    mask = cellCount - 1;
    reset();
}

void GrainOutputs::reset() noexcept
{
    std::fill (cells.begin(), cells.end(), 0.0f);
    for (int k = 0; k < numVoices; ++k)
        restartVoice (k);
}

// Each of these values is updated from its own previous value, so a NaN would persist from sample
// to sample until restartVoice.
bool GrainOutputs::isFinite (int k) const noexcept
{
    const auto i = (size_t) k;
    return std::isfinite (breath[i]) && std::isfinite (gainLeft[i]) && std::isfinite (gainRight[i]) &&
           std::isfinite (sourceLevel[i]) && std::isfinite (grainLevel[i]) && std::isfinite (levelMatch[i]);
}

// Breath starts at 0, so the voice swells in, while the negative gains make its next sample take
// the pan targets directly. The ring cells stay as they are; reset clears them separately.
void GrainOutputs::restartVoice (int k) noexcept
{
    const auto i = (size_t) k;
    breath[i] = 0.0f;
    gainLeft[i] = gainRight[i] = -1.0f;
    sourceLevel[i] = grainLevel[i] = 0.0;
    levelMatch[i] = 1.0;
}

namespace
{
// Four float lanes, two double lanes, and their masks (all bits set where a comparison holds).
using Floats = float __attribute__ ((vector_size (16)));
using FloatMask = std::int32_t __attribute__ ((vector_size (16)));
using FloatPair = float __attribute__ ((vector_size (8)));
using Doubles = double __attribute__ ((vector_size (16)));
using DoubleMask = std::int64_t __attribute__ ((vector_size (16)));

// Copying through memcpy lets the plain float and double arrays be read without 16-byte alignment.
template <typename Vector, typename T>
Vector load (const T* p) noexcept
{
    Vector v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

template <typename Vector, typename T>
void store (T* p, Vector v) noexcept
{
    std::memcpy (p, &v, sizeof v);
}

Floats splat (float x) noexcept
{
    return Floats{x, x, x, x};
}

// Lanes 2 h and 2 h + 1 of x as doubles.
Doubles widen (Floats x, int h) noexcept
{
    return __builtin_convertvector((FloatPair{x[2 * h], x[2 * h + 1]}), Doubles);
}
} // namespace

// One voice alone, with the operations of a lane below in the same order.
float GrainOutputs::outputVoice (size_t k, float* sums, float* weights, const Sample& sample,
                                 const Coefficients& c) noexcept
{
    // The floor keeps a thin overlap from being blown up: a sum of 0.07 over a weight of 0.1 gives
    // 0.2, not 0.7.
    const auto grain = sums[k] / std::max (weights[k], 0.35f);
    // The cell must be empty when the ring comes round to it again, as grains are added onto what
    // it holds.
    sums[k] = weights[k] = 0.0f;
    const auto source = sample.source[k];
    sourceLevel[k] += c.level * ((double) (source * source) - sourceLevel[k]);
    grainLevel[k] += c.level * ((double) (grain * grain) - grainLevel[k]);
    // The match is an amplitude ratio of two mean squares: 0.04 against 0.01 aims at a gain of 2.
    // Near silence it holds its value, which also avoids dividing by almost nothing.
    if (sample.matchLevel && sourceLevel[k] > 1.0e-9 && grainLevel[k] > 1.0e-12)
        levelMatch[k] += c.match * (std::clamp (std::sqrt (sourceLevel[k] / grainLevel[k]), 0.1, 10.0) - levelMatch[k]);

    auto& b = breath[k];
    b += (sample.breathTarget - b) * (b < sample.breathTarget ? c.breathRise : c.breathFall);
    const auto smooth = [step = (float) c.gain] (float& gain, float target)
    {
        if (gain < 0.0f)
            gain = target;
        else if (std::bit_cast<std::uint32_t> (gain) != std::bit_cast<std::uint32_t> (target))
        {
            gain += step * (target - gain);
            // Snapping ends the exponential approach, after which the bit comparison above skips
            // the work.
            if (std::abs (target - gain) < 1.0e-6f)
                gain = target;
        }
    };
    smooth (gainLeft[k], c.targetLeft[k]);
    smooth (gainRight[k], c.targetRight[k]);
    return b * (grain * (float) levelMatch[k]) * sample.gate[k] * 1.4f * sample.grainGain[k];
}

void GrainOutputs::output (std::int64_t t, const Sample& sample, const Coefficients& c, float& left,
                           float& right) noexcept
{
    // The masked time selects sixteen floats, eight sums followed by eight weights.
    auto* sums = cells.data() + cellStride * (t & mask);
    auto* weights = sums + weightOffset;
    const auto gainStep = splat ((float) c.gain);
    const auto follower = Doubles{c.level, c.level};
    const auto breathTarget = splat (sample.breathTarget);

    Lanes<float> common{};
    for (int q = 0; q < numVoices; q += 4)
    {
        const auto* soundingHere = sample.sounding.data() + q;
        const auto voicesHere =
            (soundingHere[0] != 0) + (soundingHere[1] != 0) + (soundingHere[2] != 0) + (soundingHere[3] != 0);
        if (voicesHere <= 2) // then one voice at a time costs less than four lanes
        {
            for (int k = q; k < q + 4; ++k)
                if (soundingHere[k - q] != 0)
                    common[(size_t) k] = outputVoice ((size_t) k, sums, weights, sample, c);
            continue;
        }
        const auto on = load<FloatMask> (soundingHere) != 0;

        const auto sum = load<Floats> (sums + q), weight = load<Floats> (weights + q);
        const auto floor = splat (0.35f);
        const auto grain = sum / (weight < floor ? floor : weight); // as std::max (weight, 0.35f)
        // Lanes that are not sounding keep their sums and weights, just as the scalar path never
        // touches them.
        store (sums + q, on ? splat (0.0f) : sum);
        store (weights + q, on ? splat (0.0f) : weight);

        // How loud the grains come out depends on the interval and on the voice (they overlap more or
        // less and share more or less of what they hold): the voice is held at the level of the input
        // it is made from.
        const auto source = load<Floats> (sample.source.data() + q);
        // Squared as floats and widened afterwards, in the order outputVoice uses.
        const auto sourceSquare = source * source, grainSquare = grain * grain;
        for (int h = 0; h < 2; ++h)
        {
            const auto lanes = (size_t) (q + 2 * h);
            // Only two doubles fit a vector, so each half of the group gets its own mask; q = 4
            // with h = 1 covers voices 6 and 7.
            const auto pairOn = DoubleMask{on[2 * h], on[2 * h + 1]} != 0;
            const auto sourceWas = load<Doubles> (sourceLevel.data() + lanes);
            const auto grainWas = load<Doubles> (grainLevel.data() + lanes);
            store (sourceLevel.data() + lanes,
                   pairOn ? sourceWas + follower * (widen (sourceSquare, h) - sourceWas) : sourceWas);
            store (grainLevel.data() + lanes,
                   pairOn ? grainWas + follower * (widen (grainSquare, h) - grainWas) : grainWas);
        }

        const auto b = load<Floats> (breath.data() + q);
        const auto step = b < breathTarget ? splat (c.breathRise) : splat (c.breathFall);
        const auto breathNow = on ? b + (breathTarget - b) * step : b;
        store (breath.data() + q, breathNow);

        // A gain moves toward its target; unset it starts there, at its target it stays.
        const auto smoothed = [&] (float* gains, const float* targets)
        {
            const auto gain = load<Floats> (gains + q), target = load<Floats> (targets + q);
            auto moved = gain + gainStep * (target - gain);
            const auto distance = target - moved;
            moved = (distance < 0.0f ? -distance : distance) < splat (1.0e-6f) ? target : moved;
            const auto same = (FloatMask) gain == (FloatMask) target;
            const auto next = gain < 0.0f ? target : same ? gain : moved;
            // A silent voice keeps its gain, including the -1 that marks it as unset.
            store (gains + q, on ? next : gain);
        };
        smoothed (gainLeft.data(), c.targetLeft.data());
        smoothed (gainRight.data(), c.targetRight.data());

        if (sample.matchLevel)
            for (int k = q; k < q + 4; ++k)
            {
                const auto i = (size_t) k;
                if (sample.sounding[i] != 0 && sourceLevel[i] > 1.0e-9 && grainLevel[i] > 1.0e-12)
                    levelMatch[i] +=
                        c.match * (std::clamp (std::sqrt (sourceLevel[i] / grainLevel[i]), 0.1, 10.0) - levelMatch[i]);
            }
        // Read after the loop above, so a match that moved on this sample already applies to it.
        const auto match = Floats{(float) levelMatch[(size_t) q], (float) levelMatch[(size_t) q + 1],
                                  (float) levelMatch[(size_t) q + 2], (float) levelMatch[(size_t) q + 3]};
        // Silent lanes get a value here too, but the final sum skips them.
        store (common.data() + q, breathNow * (grain * match) * load<Floats> (sample.gate.data() + q) * 1.4f *
                                      load<Floats> (sample.grainGain.data() + q));
    }

    auto sumLeft = left, sumRight = right; // in registers: left and right may alias the lanes
    for (size_t k = 0; k < (size_t) numVoices; ++k)
        if (sample.sounding[k] != 0)
        {
            sumLeft += common[k] * gainLeft[k];
            sumRight += common[k] * gainRight[k];
        }
    left = sumLeft;
    right = sumRight;
}
} // namespace ostrel
