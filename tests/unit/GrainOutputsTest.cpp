// The grain voices' output stage: a group of voices run in vector lanes gives, voice for voice, what
// each voice gives alone (which takes the one-voice path).
#include "dsp/harmony/GrainOutputs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace
{
using ostrel::GrainOutputs;

TEST (GrainOutputs, VoicesInLanesSoundAsEachVoiceAlone)
{
    constexpr int voices = GrainOutputs::numVoices;
    GrainOutputs together;
    // Each of these instances only ever sounds its own voice, so its running state depends on that
    // voice alone and can be compared with the matching lane.
    std::array<GrainOutputs, voices> alone;
    together.resize (64);
    for (auto& one : alone)
        one.resize (64);

    GrainOutputs::Coefficients c;
    c.level = 0.01;
    c.match = 0.05;
    c.gain = 0.002;
    c.breathRise = 0.01f;
    c.breathFall = 0.003f;

    // The fixed seed repeats the same sequence on every run, so a failure at some t can be
    // reproduced.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f), signal (-0.5f, 0.5f);
    for (std::int64_t t = 0; t < 4000; ++t)
    {
        GrainOutputs::Sample sample;
        sample.breathTarget = unit (random);
        sample.matchLevel = t % 3 == 0;
        if (t % 500 == 0)
            for (int k = 0; k < voices; ++k)
            {
                c.targetLeft[(size_t) k] = unit (random);
                c.targetRight[(size_t) k] = unit (random);
            }
        for (int k = 0; k < voices; ++k)
        {
            const auto i = (size_t) k;
            // Every voice sounds in the first stretch (all groups in lanes), then three of each four.
            sample.sounding[i] = t < 2000 || k % 4 != 3;
            sample.source[i] = signal (random);
            sample.gate[i] = unit (random);
            sample.grainGain[i] = 0.5f + unit (random);
            // Sum and weight are drawn once, outside the inner loop, so both instances get
            // identical input. They must be in the cell for time t before output() runs for that
            // t.
            const auto sum = signal (random), weight = 1.5f * unit (random);
            for (auto* outputs : {&together, &alone[i]})
            {
                auto* cell = outputs->cellOf (k, t);
                cell[0] = sum;
                cell[GrainOutputs::weightOffset] = weight;
            }
        }

        float left = 0.0f, right = 0.0f;
        together.output (t, sample, c, left, right);

        float leftAlone = 0.0f, rightAlone = 0.0f;
        for (int k = 0; k < voices; ++k)
        {
            auto one = sample;
            // With every other voice off, at most one sounds, which selects the one-voice path.
            one.sounding.fill (0);
            one.sounding[(size_t) k] = sample.sounding[(size_t) k];
            float l = 0.0f, r = 0.0f;
            alone[(size_t) k].output (t, one, c, l, r);
            // Float addition depends on its order, so the voices are summed from 0 upwards, and
            // the group must add up to the same bits.
            leftAlone += l;
            rightAlone += r;
        }
        // Comparing bits allows no rounding difference at all and also tells -0 from +0, which ==
        // treats as equal.
        ASSERT_EQ (std::bit_cast<std::uint32_t> (left), std::bit_cast<std::uint32_t> (leftAlone)) << "t " << t;
        ASSERT_EQ (std::bit_cast<std::uint32_t> (right), std::bit_cast<std::uint32_t> (rightAlone)) << "t " << t;
    }
}
} // namespace
