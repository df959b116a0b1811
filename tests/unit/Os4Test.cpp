// The drive's 4x half-band resampler: passes the audio band, removes the images above it, and a
// round trip returns the input.
#include "dsp/fx/lead/Os4.h"
#include "tests/support/SignalTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

TEST (Os4, UpsamplingKeepsTheToneAndRemovesItsImages)
{
    for (const auto hz : {1000.0, 5000.0, 12000.0})
    {
        // One object for each direction, since both keep filter history from sample to sample.
        ostrel::lead::Os4 up, down;
        const int n = 8192;
        std::vector<float> fast (4 * (size_t) n), back ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            std::array<float, 4> four{};
            up.upsample ((float) std::sin (2.0 * std::numbers::pi * hz * i / kRate), four);
            std::copy (four.begin(), four.end(), fast.begin() + 4 * i);
            back[(size_t) i] = down.downsample (four);
        }

        // Takes the last half of the 32768 fast samples, after the filters have settled.
        const auto tail = (int) fast.size() - 16384;
        EXPECT_NEAR (ostrel::test::amplitudeAt (fast.data() + tail, 16384, 4 * kRate, hz), 1.0, 0.01) << hz;
        // Images of the tone around 48 kHz and 96 kHz.
        for (const auto image : {kRate - hz, kRate + hz, 2 * kRate - hz})
            EXPECT_LT (ostrel::test::amplitudeAt (fast.data() + tail, 16384, 4 * kRate, image), 1.0e-3)
                << hz << " " << image;
        EXPECT_NEAR (ostrel::test::amplitudeAt (back.data() + n - 4096, 4096, kRate, hz), 1.0, 0.01) << hz;
    }
}

TEST (Os4, FilledStatesPassASteadyValueUnchanged)
{
    ostrel::lead::Os4 up, down;
    // Sets the history as if 0.3 had been coming in all along. From an empty history the first
    // outputs would climb towards the value instead of matching it at once.
    up.fill (0.3f);
    down.fill (0.3f);
    std::array<float, 4> four{};
    up.upsample (0.3f, four);
    for (const auto v : four)
        EXPECT_NEAR (v, 0.3f, 1.0e-6f);
    EXPECT_NEAR (down.downsample (four), 0.3f, 1.0e-6f);
}
} // namespace
