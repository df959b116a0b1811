// Stage 1, double: two copies of the voice read from the double ring at their own delays, panned
// apart by the width. Natural lets each delay wander at random like a second take; Wobbly adds a
// tape-like wobble. Tightness sets how late the copies are and how far they wander.
#include "dsp/fx/space/SpaceFX.h"
#include "dsp/fx/space/StageMath.h"

#include <cmath>
#include <numbers>

namespace ostrel
{
namespace
{
constexpr std::array<double, 2> kVoiceLateness{1.0, 1.45}; // the second copy comes later
constexpr std::array<double, 2> kWobbleHz{3.1, 4.3};
} // namespace

void SpaceFX::clearDouble() noexcept
{
    doubleRing.clear();
    doubleBase.fill (0.0);
    doubleDelay.fill (0.0);
    for (auto& wander : doubleWander)
        wander.reset();
    wobblePhase = {0.0, 0.37};
}

void SpaceFX::doubler (float* left, float* right, int n) noexcept
{
    const auto& p = *params;
    auto& fade = stageFade[1];
    const auto style = std::clamp (p.dblStyle, 0, 1);
    if (!p.dblOn && fade <= 0.0f)
        return;
    // A change of style fades the stage out and back in rather than jumping between delays.
    const bool starting = fade <= 0.0f;
    if (starting)
    {
        clearDouble();
        doubleStyleInUse = style;
    }
    const bool on = p.dblOn && style == doubleStyleInUse;

    const auto sr = sampleRate;
    const auto width = space::percent (p.dblWidth), mix = space::percent (p.dblMix);
    const auto loose = 1.0 - (double) space::percent (p.dblTight);
    const bool wobbly = doubleStyleInUse == 1;

    // Delays in samples: the copies sit 9..30 ms (and 1.45 times that) behind the voice.
    const auto baseMs = 9.0 + 21.0 * loose;
    std::array<double, 2> baseTarget{};
    for (size_t k = 0; k < 2; ++k)
        baseTarget[k] = kVoiceLateness[k] * baseMs * 0.001 * sr;
    if (starting)
        doubleBase = baseTarget;
    const auto wanderDepth = (wobbly ? 0.3 : 1.0) * (0.4 + 2.6 * loose) * 0.001 * sr;
    const auto wobbleDepth = wobbly ? (0.35 + 0.9 * loose) * 0.001 * sr : 0.0;
    const auto shortest = (int) (0.25 * sr), longest = (int) (0.65 * sr);
    const auto baseCoef = onePole (0.1, sr);

    // Equal-power pans at -width and +width; the sum keeps about the level of the voice alone.
    const auto pan = [] (double position) { return std::sqrt ((1.0 - position) / 2.0); };
    const std::array<float, 2> toLeft{(float) pan (-width), (float) pan (width)};
    const std::array<float, 2> toRight{(float) pan (width), (float) pan (-width)};
    const auto norm = 1.0f / std::sqrt (1.0f + mix * mix);

    space::runInsertStage (fade, on, fadeStep, left, right, n,
                           [&] (float& l, float& r, int)
                           {
                               // The ring takes the voice as faded, so the copies start without a step.
                               doubleRing.push ((0.5f * l + 0.5f * r) * fade);
                               std::array<float, 2> copies{};
                               for (size_t k = 0; k < 2; ++k)
                               {
                                   doubleBase[k] += (baseTarget[k] - doubleBase[k]) * baseCoef;
                                   auto delay = doubleBase[k] +
                                                wanderDepth * doubleWander[k].next (randomState, shortest, longest);
                                   if (wobbly)
                                   {
                                       wobblePhase[k] += kWobbleHz[k] / sr;
                                       wobblePhase[k] -= std::floor (wobblePhase[k]);
                                       delay += wobbleDepth * std::sin (2.0 * std::numbers::pi * wobblePhase[k]);
                                   }
                                   doubleDelay[k] = std::max (delay, 1.0);
                                   copies[k] = doubleRing.interpolate ((double) doubleRing.writeIndex - 1.0 -
                                                                       doubleDelay[k]);
                               }
                               l = (l + mix * (toLeft[0] * copies[0] + toLeft[1] * copies[1])) * norm;
                               r = (r + mix * (toRight[0] * copies[0] + toRight[1] * copies[1])) * norm;
                           });
}
} // namespace ostrel
