#pragma once

#include <array>

namespace ostrel::lead
{
// A 4x polyphase half-band resampler: two 2x stages, each two chains of four first-order allpass
// sections. One instance resamples in one direction only.
class Os4
{
public:
    // Four samples at four times the rate from one input sample.
    void upsample (float x, std::array<float, 4>& out) noexcept;
    // One sample from four at four times the rate.
    float downsample (const std::array<float, 4>& in) noexcept;
    // Every section as if a steady value had always passed through it.
    void fill (float value) noexcept;
    // Non-finite section states become 0.
    void repair() noexcept;

private:
    struct Chain
    {
        std::array<float, 4> x1{}, y1{};
        float process (float x, const std::array<float, 4>& coefficients) noexcept;
    };

    // One 2x stage: branch A and branch B.
    struct Stage
    {
        Chain a, b;
        void upsample (float x, float& first, float& second) noexcept;
        float downsample (float first, float second) noexcept;
    };

    Stage outer, inner; // outer at twice the rate, inner at four times
};
} // namespace ostrel::lead
