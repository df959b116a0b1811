#include "dsp/fx/space/DoubleStage.h"

#include "dsp/fx/space/StageMath.h"

#include <cmath>
#include <numbers>

namespace ostrel::space
{
namespace
{
constexpr std::array<double, 2> kVoiceLateness{1.0, 1.45}; // the second copy comes later
constexpr std::array<double, 2> kWobbleHz{3.1, 4.3};
} // namespace

void DoubleStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    ring.resize ((int) (0.08 * newSampleRate) + 8);
    reset();
}

void DoubleStage::clear() noexcept
{
    ring.clear();
    base = delay = {};
    wander.fill ({});
    wobblePhase = {0.0, 0.37};
}

void DoubleStage::process (const SpaceChunk& chunk, float* left, float* right, int n) noexcept
{
    const auto& p = *chunk.params;
    const auto style = std::clamp (p.dblStyle, 0, 1);
    if (!p.dblOn && fade <= 0.0f)
        return;
    // A change of style fades the stage out and back in rather than jumping between delays.
    const bool starting = fade <= 0.0f;
    if (starting)
    {
        clear();
        styleInUse = style;
    }
    const bool on = p.dblOn && style == styleInUse;

    const auto sr = sampleRate;
    const auto width = percent (p.dblWidth), mix = percent (p.dblMix);
    const auto loose = 1.0 - (double) percent (p.dblTight);
    const bool wobbly = styleInUse == 1;

    // Delays in samples: the copies sit 9..30 ms (and 1.45 times that) behind the voice.
    const auto baseMs = 9.0 + 21.0 * loose;
    std::array<double, 2> baseTarget{};
    for (size_t k = 0; k < 2; ++k)
        baseTarget[k] = kVoiceLateness[k] * baseMs * 0.001 * sr;
    if (starting)
        base = baseTarget;
    const auto wanderDepth = (wobbly ? 0.3 : 1.0) * (0.4 + 2.6 * loose) * 0.001 * sr;
    const auto wobbleDepth = wobbly ? (0.35 + 0.9 * loose) * 0.001 * sr : 0.0;
    const auto shortest = (int) (0.25 * sr), longest = (int) (0.65 * sr);
    const auto baseCoef = onePole (0.1, sr);

    // Equal-power pans at -width and +width; the sum keeps about the level of the voice alone.
    const auto pan = [] (double position) { return std::sqrt ((1.0 - position) / 2.0); };
    const std::array<float, 2> toLeft{(float) pan (-width), (float) pan (width)};
    const std::array<float, 2> toRight{(float) pan (width), (float) pan (-width)};
    const auto norm = 1.0f / std::sqrt (1.0f + mix * mix);

    runInsertStage (fade, on, chunk.fadeStep, left, right, n,
                    [&] (float& l, float& r, int)
                    {
                        // The ring takes the voice as faded, so the copies start without a step.
                        ring.push ((0.5f * l + 0.5f * r) * fade);
                        std::array<float, 2> copies{};
                        for (size_t k = 0; k < 2; ++k)
                        {
                            base[k] += (baseTarget[k] - base[k]) * baseCoef;
                            auto at = base[k] + wanderDepth * wander[k].next (random, shortest, longest);
                            if (wobbly)
                            {
                                wobblePhase[k] += kWobbleHz[k] / sr;
                                wobblePhase[k] -= std::floor (wobblePhase[k]);
                                at += wobbleDepth * std::sin (2.0 * std::numbers::pi * wobblePhase[k]);
                            }
                            delay[k] = std::max (at, 1.0);
                            copies[k] = ring.interpolate ((double) ring.writeIndex - 1.0 - delay[k]);
                        }
                        l = (l + mix * (toLeft[0] * copies[0] + toLeft[1] * copies[1])) * norm;
                        r = (r + mix * (toRight[0] * copies[0] + toRight[1] * copies[1])) * norm;
                    });
}
} // namespace ostrel::space
