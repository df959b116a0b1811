/*
 * Resamples by four in two half-band steps. Going up, the outer stage makes two samples of one and
 * the inner stage makes two of each of those; going down, the inner stage halves the rate first
 * and the outer one halves it again. All section states carry over between calls, so samples must
 * come in time order.
 */
#include "dsp/fx/lead/Os4.h"

#include <cmath>

namespace ostrel::lead
{
namespace
{
constexpr std::array<float, 4> kBranchA{0.040633462f, 0.30075705f, 0.6095243f, 0.8492238f};
constexpr std::array<float, 4> kBranchB{0.15050513f, 0.4607745f, 0.7385038f, 0.9497428f};
} // namespace

float Os4::Chain::process (float x, const std::array<float, 4>& coefficients) noexcept
{
    for (size_t s = 0; s < coefficients.size(); ++s)
    {
        // A steady value passes unchanged: with x, x1 and y1 all 1, y = c * 0 + 1 = 1. This is why
        // fill() can set both states to the same value.
        const auto y = coefficients[s] * (x - y1[s]) + x1[s];
        x1[s] = x;
        y1[s] = y;
        x = y;
    }
    return x;
}

void Os4::Stage::upsample (float x, float& first, float& second) noexcept
{
    first = a.process (x, kBranchA);
    second = b.process (x, kBranchB);
}

// The earlier sample of the pair runs through branch B, the later through branch A.
float Os4::Stage::downsample (float first, float second) noexcept
{
    // Both branches pass a steady value at gain 1, so their sum is halved.
    return 0.5f * (a.process (second, kBranchA) + b.process (first, kBranchB));
}

void Os4::upsample (float x, std::array<float, 4>& out) noexcept
{
    float first = 0.0f, second = 0.0f;
    outer.upsample (x, first, second);
    inner.upsample (first, out[0], out[1]);
    inner.upsample (second, out[2], out[3]);
}

float Os4::downsample (const std::array<float, 4>& in) noexcept
{
    const auto first = inner.downsample (in[0], in[1]);
    const auto second = inner.downsample (in[2], in[3]);
    return outer.downsample (first, second);
}

void Os4::fill (float value) noexcept
{
    for (auto* stage : {&outer, &inner})
        for (auto* chain : {&stage->a, &stage->b})
        {
            chain->x1.fill (value);
            chain->y1.fill (value);
        }
}

void Os4::repair() noexcept
{
    for (auto* stage : {&outer, &inner})
        for (auto* chain : {&stage->a, &stage->b})
            for (auto* values : {&chain->x1, &chain->y1})
                for (auto& v : *values)
                    if (!std::isfinite (v))
                        v = 0.0f;
}
} // namespace ostrel::lead
