// The tempo-synced lead stages: glitch repeats and tape stops, on the host's beat or on the
// free-running beat clock while the host is stopped.
#include "tests/support/LeadFxHarness.h"
#include "tests/support/SignalTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace
{
using ostrel::test::LeadFxHarness;

constexpr double kRate = 48000.0;
constexpr int kGlitch = 5, kTape = 6;

// A signal whose every sample differs from its neighbours in a known way.
std::vector<float> chirp (double seconds)
{
    std::vector<float> x ((size_t) (seconds * kRate));
    for (size_t i = 0; i < x.size(); ++i)
    {
        const auto t = (double) i / kRate;
        x[i] = 0.5f * (float) std::sin (2.0 * std::numbers::pi * (200.0 * t + 150.0 * t * t));
    }
    return x;
}

std::vector<float> sine (double hz, double seconds)
{
    std::vector<float> x ((size_t) (seconds * kRate));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.5f * (float) std::sin (2.0 * std::numbers::pi * hz * (double) i / kRate);
    return x;
}

TEST (GlitchStage, RepeatsTheFragmentBeforeEachSlot)
{
    // Four slots per beat at 87.890625 BPM (2^-15 beats a sample, so the grid falls on whole samples):
    // 8192 samples a slot, half-slot fragments of 4096 samples, a repeat at every slot. Each slot replays the 3000
    // samples up to its start, forward or reversed, once the ring holds them (the first slot plays dry). The host's
    // beat and the free-running clock give the same grid.
    constexpr int slot = 8192, fragment = 4096;
    const auto x = chirp (2.0);
    for (const auto playing : {true, false})
        for (const auto reverse : {false, true})
        {
            LeadFxHarness lead;
            lead.bpm = 87.890625;
            lead.hostPlaying = playing;
            lead.params.glitchOn = true;
            lead.params.glitchRate = 2;
            lead.params.glitchDiv = 1;
            lead.params.glitchChance = 100.0f;
            lead.params.glitchRev = reverse ? 100.0f : 0.0f;
            const auto y = lead.run (x, {}, {kGlitch});

            for (int i = 0; i < slot; ++i)
                ASSERT_EQ (y[(size_t) i], x[(size_t) i]) << i;
            int checked = 0;
            for (int start = slot; start + slot <= (int) x.size(); start += slot)
                for (int a = 96; a < slot; ++a)
                {
                    const auto e = a % fragment;
                    if (e < 64 || e > fragment - 65)
                        continue; // the fragment's edges fade
                    const auto source = reverse ? start - e : start - fragment + 1 + e;
                    ASSERT_NEAR (y[(size_t) (start + a)], x[(size_t) source], 1.0e-6f)
                        << playing << " " << reverse << " at " << start + a;
                    ++checked;
                }
            EXPECT_GT (checked, 30000);
        }
}

TEST (GlitchStage, ChanceAndRandomLengths)
{
    const auto x = chirp (4.0);
    LeadFxHarness never;
    never.params.glitchOn = true;
    never.params.glitchChance = 0.0f;
    EXPECT_EQ (never.run (x, {}, {kGlitch}), x);

    // Random division: every fragment length of the three appears, and some slots play dry.
    LeadFxHarness random;
    random.params.glitchOn = true;
    random.params.glitchRate = 2;
    random.params.glitchDiv = 0;
    random.params.glitchChance = 60.0f; // at 120 BPM: 6000-sample slots
    std::set<int> lengths;
    int dry = 0;
    auto left = x, right = x;
    for (size_t start = 0; start < x.size(); start += LeadFxHarness::block)
    {
        random.chunk (left.data() + start, right.data() + start, nullptr, LeadFxHarness::block, {kGlitch});
        if (random.fx.stages().glitch.replaying().active)
            lengths.insert (random.fx.stages().glitch.replaying().length);
        else
            ++dry;
    }
    EXPECT_EQ (lengths, (std::set<int>{750, 1500, 3000}));
    EXPECT_GT (dry, 50);
}

TEST (TapeStage, StopsTheBarAndComesBack)
{
    // 4/4 at 120 BPM, one-beat stops in every bar: the bar plays as it is for three beats, then
    // slows to a standstill (at halfway through the stop the speed is 0.5^1.6, a 1 kHz tone at about
    // 330 Hz), is silent at the bar's end, and the next bar fades back in over 8 ms.
    constexpr int bar = 96000, stopFrom = 72000;
    const auto x = sine (1000.0, 2.5);
    for (const auto playing : {true, false})
    {
        LeadFxHarness lead;
        lead.hostPlaying = playing;
        lead.params.tapeOn = true;
        lead.params.tapeLen = 1;
        lead.params.tapeChance = 100.0f;
        const auto y = lead.run (x, {}, {kTape});

        for (int i = 0; i < stopFrom; ++i)
            ASSERT_EQ (y[(size_t) i], x[(size_t) i]) << i;
        const auto slowed = ostrel::test::peakFrequency (y.data() + 83000, 2000, kRate, 150.0, 900.0);
        EXPECT_NEAR (slowed, 1000.0 * std::pow (0.5, 1.6), 60.0) << playing;
        EXPECT_LT (ostrel::test::rms (y.data() + bar - 20, 20), 0.005) << playing;
        EXPECT_LT (std::abs (y[bar]), 0.01f) << playing;
        EXPECT_GT (ostrel::test::rms (y.data() + bar + 200, 184), 0.1) << playing;
        for (int i = bar + 400; i < (int) x.size(); ++i)
            ASSERT_EQ (y[(size_t) i], x[(size_t) i]) << playing << " " << i;
    }
}

TEST (TapeStage, StopLengthIsLimitedToTheBarAndChanceZeroNeverStops)
{
    // A four-beat stop in a 3/4 bar lasts the whole bar: the tone is slowed from the start.
    const auto x = sine (1000.0, 1.5);
    LeadFxHarness waltz;
    waltz.beatsPerBar = 3;
    waltz.params.tapeOn = true;
    waltz.params.tapeLen = 3;
    waltz.params.tapeChance = 100.0f;
    const auto y = waltz.run (x, {}, {kTape});
    EXPECT_NEAR (ostrel::test::peakFrequency (y.data() + 35000, 2000, kRate, 150.0, 1200.0),
                 1000.0 * std::pow (0.5, 1.6), 60.0);

    LeadFxHarness never;
    never.params.tapeOn = true;
    never.params.tapeChance = 0.0f;
    EXPECT_EQ (never.run (x, {}, {kTape}), x);
}
} // namespace
