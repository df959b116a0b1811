// The lead stages on bad input and across restarts: nothing non-finite comes out, no state is left
// poisoned, no stage allocates, and a stage switched on again replays nothing from before.
#include "tests/support/LeadFxHarness.h"
#include "tests/support/RealTimeCounters.h"
#include "tests/support/SignalTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using ostrel::test::LeadFxHarness;

constexpr double kRate = 48000.0;
constexpr std::initializer_list<int> kEveryStage{0, 1, 2, 3, 4, 5, 6};

// Every lead stage on, with the given drive type and shifter.
void everythingOn (ostrel::VocalFxParams& p, int driveType, bool keepFormants)
{
    p.pitchOn = true;
    p.pitchKeep = keepFormants;
    p.pitchSt = 5.0f;
    p.pitchTune = 100.0f;
    p.pitchInKey = true;
    p.fixedLat = true;
    p.ringOn = p.ringFollow = true;
    p.distOn = true;
    p.distType = driveType;
    p.distDrive = 80.0f;
    p.combOn = p.combChord = true;
    p.combFb = 98.0f;
    p.filtOn = true;
    p.filtRes = 100.0f;
    p.glitchOn = true;
    p.glitchChance = 100.0f;
    p.tapeOn = true;
    p.tapeChance = 100.0f;
}

TEST (LeadSafety, BadInputNeverComesOutAndLeavesNothingBehind)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto huge = std::numeric_limits<float>::max();
    const float bad[]{nan, inf, -inf, huge, -huge, 1.0e30f, -1.0e30f, 1.0e-40f};

    for (int driveType = 0; driveType <= 3; ++driveType)
        for (const auto keep : {false, true})
        {
            LeadFxHarness lead;
            everythingOn (lead.params, driveType, keep);
            lead.fx.keyRoot = 2;
            lead.fx.keyScale = 1;

            // A sung tone with a pitch track, a burst of bad samples (and bad pitches), then the tone.
            auto x = ostrel::test::harmonicTone (220.0, (int) (1.5 * kRate), kRate);
            std::vector<float> pitch (x.size(), 220.0f);
            for (size_t i = 12000; i < 14000; ++i)
            {
                x[i] = bad[i % std::size (bad)];
                pitch[i] = bad[(i / 3) % std::size (bad)];
            }
            const auto y = lead.run (x, pitch, kEveryStage);

            for (size_t i = 0; i < y.size(); ++i)
                ASSERT_TRUE (std::isfinite (y[i])) << driveType << " " << keep << " at " << i;
            // Afterwards the effects still sound: not stuck silent, not stuck loud.
            const auto level = ostrel::test::rms (y.data() + y.size() - 24000, 24000);
            EXPECT_GT (level, 0.01) << driveType << " " << keep;
            EXPECT_LT (level, 2.0) << driveType << " " << keep;
        }
}

TEST (LeadSafety, StagesNeverAllocateLockOrCallTheSystem)
{
    LeadFxHarness lead;
    const auto tone = ostrel::test::harmonicTone (196.0, 64 * LeadFxHarness::block, kRate);
    const std::vector<float> pitch (tone.size(), 196.0f);
    auto left = tone, right = tone;

    ostrel::test::RealTimeCounts counts;
    {
        ostrel::test::RealTimeWatch watch;
        // Every stage on, then shifter modes, drive types and switches changing from chunk to chunk,
        // so that activations, restarts and fades all happen while watched.
        for (int c = 0; c < 64; ++c)
        {
            everythingOn (lead.params, c % 4, c % 8 < 4);
            lead.params.pitchOn = c % 16 < 12;
            lead.params.combOn = lead.params.glitchOn = c % 6 != 5;
            lead.params.combChord = c % 10 < 5;
            lead.params.pitchInKey = c % 3 == 0;
            const auto at = (size_t) c * LeadFxHarness::block;
            lead.chunk (left.data() + at, right.data() + at, pitch.data() + at, LeadFxHarness::block, kEveryStage);
        }
        counts = watch.counts();
    }
    EXPECT_TRUE (counts.clean()) << counts.allocations << " allocations, " << counts.frees << " frees, " << counts.locks
                                 << " locks, " << counts.systemCalls << " system calls";
}

TEST (LeadSafety, AStageSwitchedOnAgainReplaysNothingFromBefore)
{
    // Loud input through a stage, the stage off while the input falls silent, then on again: what
    // comes out must be silence, not the old input held in the stage's rings and filters.
    const struct
    {
        const char* name;
        int stage;
        std::function<void (ostrel::VocalFxParams&, bool)> set;
    } cases[]{
        {"metal", 3, [] (auto& p, bool on) { p.combOn = on; }},
        {"metal chord", 3,
         [] (auto& p, bool on)
         {
             p.combOn = p.combChord = true;
             p.combChord = on;
         }},
        {"sweep", 4, [] (auto& p, bool on) { p.filtOn = on; }},
        {"glitch", 5, [] (auto& p, bool on) { p.glitchOn = on; }},
        {"tape", 6, [] (auto& p, bool on) { p.tapeOn = on; }},
    };
    for (const auto& c : cases)
    {
        LeadFxHarness lead;
        lead.params.ringOn = true; // keeps the chain running while the stage is off
        lead.params.ringMix = 0.0f;
        lead.params.combFb = 50.0f; // a running comb's own tail dies within the pause
        lead.params.combMix = lead.params.glitchChance = lead.params.tapeChance = 100.0f;
        lead.params.filtRes = 100.0f;
        lead.fx.keyScale = 1;

        c.set (lead.params, true);
        lead.run (ostrel::test::harmonicTone (131.0, (int) (1.9 * kRate), kRate), {}, {1, c.stage});
        c.set (lead.params, false);
        const std::vector<float> silence ((size_t) (0.5 * kRate), 0.0f);
        lead.run (silence, {}, {1, c.stage});
        c.set (lead.params, true);
        const auto y = lead.run (silence, {}, {1, c.stage});
        float loudest = 0.0f;
        for (const auto v : y)
            loudest = std::max (loudest, std::abs (v));
        EXPECT_LT (loudest, 1.0e-6f) << c.name;
    }
}
} // namespace
