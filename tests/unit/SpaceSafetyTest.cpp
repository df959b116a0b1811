// The space chain as a whole: switching stages (and modes) never clicks, bad input never reaches the
// output, the stages never allocate or lock, and every rate works.
#include "tests/support/RealTimeCounters.h"
#include "tests/support/SignalTools.h"
#include "tests/support/SpaceRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
using ostrel::test::SpaceRig;
using ostrel::test::Stereo;

constexpr double kRate = 48000.0;

using Switch = std::function<void (ostrel::FxParams&, bool)>;

// Every stage on, with settings that work it hard.
void everythingOn (ostrel::FxParams& p)
{
    p.level = {true, 100.0f, 100.0f, 100.0f, 100.0f};
    p.lvlSpace = true;
    p.toneOn = p.dblOn = p.choOn = p.wdOn = p.dlyOn = p.rvbOn = true;
    p.tnLow = 150.0f, p.tnHigh = 8000.0f, p.tnRes = 100.0f, p.tnBody = 6.0f, p.tnPres = 6.0f, p.tnAir = 6.0f;
    p.tnDrive = 80.0f;
    p.dblStyle = 1, p.dblMix = 80.0f;
    // Mode 1 is the flanger, whose echoes feed back, and sync 1 ties its LFO to one beat.
    p.choMode = 1, p.choDepth = 100.0f, p.choSync = 1;
    p.wdWidth = 200.0f, p.wdSpread = 100.0f;
    p.dlyTime = 1, p.dlyFb = 95.0f, p.dlyThrow = 50.0f, p.dlyWash = 100.0f, p.dlyPitch = 3, p.dlyChoir = 3;
    p.dlyMix = 60.0f;
    p.rvbSize = 100.0f, p.rvbGate = 50.0f, p.rvbShimmer = 100.0f, p.rvbDuck = 12.0f, p.rvbMix = 60.0f;
    p.keyRoot = 2, p.keyScale = 1, p.heldPitchHz = 220.0f;
}

// A sung line: phrases of a harmonic tone with gaps, so throws fire.
Stereo sungLine (double seconds)
{
    const auto n = (int) (seconds * kRate);
    const auto tone = ostrel::test::harmonicTone (220.0, n, kRate, 0.2f);
    Stereo s (n);
    for (int i = 0; i < n; ++i)
    {
        // Each 0.6 s holds 0.4 s of tone and 0.2 s of silence: 0.3 s sings, 0.5 s is silent, and
        // 0.7 s sings again.
        const bool singing = std::fmod (i / kRate, 0.6) < 0.4;
        s.left[(size_t) i] = singing ? tone[(size_t) i] : 0.0f;
        // The right side is a little quieter, so the line has a side signal for the widener.
        s.right[(size_t) i] = 0.8f * s.left[(size_t) i];
    }
    return s;
}

// A click shows as a large jump between neighbouring samples, so this returns the largest jump on
// either side. The end is exclusive and must lie within the buffer; an empty range gives 0.
double largestStep (const Stereo& s, int from, int to)
{
    double step = 0.0;
    // Starts at 1 at the earliest, because each step reads the sample before it.
    for (int i = std::max (1, from); i < to; ++i)
        step = std::max ({step, (double) std::abs (s.left[(size_t) i] - s.left[(size_t) i - 1]),
                          (double) std::abs (s.right[(size_t) i] - s.right[(size_t) i - 1])});
    return step;
}

TEST (SpaceSwitching, NeverClicks)
{
    const struct
    {
        const char* name;
        Switch set;
    } cases[]{
        {"tone", [] (auto& p, bool on) { p.toneOn = on, p.tnDrive = 100.0f, p.tnLow = 400.0f, p.tnRes = 100.0f; }},
        {"double", [] (auto& p, bool on) { p.dblOn = on, p.dblMix = 100.0f; }},
        {"chorus", [] (auto& p, bool on) { p.choOn = on, p.choMix = 100.0f, p.choDepth = 100.0f; }},
        {"flanger", [] (auto& p, bool on) { p.choOn = on, p.choMode = 1, p.choMix = 100.0f; }},
        {"phaser", [] (auto& p, bool on) { p.choOn = on, p.choMode = 2, p.choMix = 100.0f; }},
        {"widen", [] (auto& p, bool on) { p.wdOn = on, p.wdWidth = 200.0f, p.wdSpread = 100.0f; }},
        {"delay", [] (auto& p, bool on) { p.dlyOn = on, p.dlyMix = 100.0f, p.dlyTime = 0, p.dlyPitch = 1; }},
        {"reverb", [] (auto& p, bool on) { p.rvbOn = on, p.rvbMix = 100.0f, p.rvbShimmer = 50.0f; }},
        // Mode changes while on: the stage fades out and back in.
        {"chorus to flanger", [] (auto& p, bool on) { p.choOn = true, p.choMix = 100.0f, p.choMode = on ? 1 : 0; }},
        {"phaser to chorus", [] (auto& p, bool on) { p.choOn = true, p.choMix = 100.0f, p.choMode = on ? 0 : 2; }},
        {"natural to wobbly", [] (auto& p, bool on) { p.dblOn = true, p.dblMix = 100.0f, p.dblStyle = on ? 1 : 0; }},
    };
    for (const auto& c : cases)
    {
        SpaceRig rig (kRate, 128);
        const auto n = rig.samples (1.5);
        Stereo out (n);
        out.left = ostrel::test::sine (kRate, 220.0, 1.5, 0.4f);
        out.right = ostrel::test::sine (kRate, 330.0, 1.5, 0.3f);
        // The stage is on from 0.3 to 0.9 s of the 1.5 s, which leaves a steady stretch before,
        // between and after the two switches.
        const auto on = rig.samples (0.3), off = rig.samples (0.9);
        for (int done = 0; done < n; done += rig.block)
        {
            // The other settings of a case are applied in each block, also while it is off, so the
            // switch is the one thing that changes. It takes effect at the next block start: 0.3 s
            // is sample 14400, and with blocks of 128 the change comes at 14464.
            c.set (rig.params, done >= on && done < off);
            rig.chunkAt (out, done);
        }
        // The steady level is what the signal does away from the switches. It skips 0.2 s after
        // switching on and 0.5 s after switching off, so a jump at a switch cannot raise the limit
        // it is measured against. The dry sines alone step by up to about 0.013, which would put
        // the limit near 0.016.
        const auto steady = std::max ({largestStep (out, 0, on), largestStep (out, on + rig.samples (0.2), off),
                                       largestStep (out, off + rig.samples (0.5), n)});
        // Looks from 10 ms before the switch to 100 ms after it, which covers the wait for the
        // next block and the fade.
        const auto around = [&] (int t) { return largestStep (out, t - rig.samples (0.01), t + rig.samples (0.1)); };
        EXPECT_LT (around (on), 1.25 * steady) << c.name << " on";
        EXPECT_LT (around (off), 1.25 * steady) << c.name << " off";
    }
}

TEST (SpaceSwitching, StagesFadeOutLinearlyOver20Ms)
{
    // A block of 48 samples is 1 ms, so the loops below count milliseconds.
    SpaceRig rig (kRate, 48);
    rig.params.toneOn = rig.params.wdOn = true;
    Stereo block (rig.block, 0.1f);
    for (int i = 0; i < 30; ++i)
        rig.chunk (block.left.data(), block.right.data(), rig.block);
    // The 30 ms before this are longer than the fade in. The fade out must start from exactly 1,
    // or the expected values below would not fit.
    ASSERT_EQ (rig.fx.stages().tone.fadeLevel(), 1.0f);

    rig.params.toneOn = rig.params.wdOn = false;
    for (int k = 1; k <= 21; ++k)
    {
        rig.chunk (block.left.data(), block.right.data(), rig.block);
        // The fade lasts 960 samples, so each block takes off 0.05: after 5 blocks 0.75 is left,
        // and after 20 nothing. Block 21 shows that the level then stays at 0.
        const auto expected = std::max (0.0, 1.0 - k * rig.block / (0.02 * kRate));
        EXPECT_NEAR (rig.fx.stages().tone.fadeLevel(), expected, 1.0e-4) << k;
        EXPECT_NEAR (rig.fx.stages().widen.fadeLevel(), expected, 1.0e-4) << k;
    }
    EXPECT_EQ (rig.fx.stages().tone.fadeLevel(), 0.0f);
}

TEST (SpaceSafety, BadInputNeverReachesTheOutput)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto most = std::numeric_limits<float>::max();
    // Beside NaN and the infinities stand finite values: 1e30 overflows a float once squared, the
    // largest float overflows when doubled, and 100 is merely far too loud.
    for (const float bad : {nan, inf, -inf, 1.0e30f, -most, 100.0f})
    {
        SpaceRig rig (kRate, 256);
        everythingOn (rig.params);
        auto line = sungLine (2.0);
        const auto burst = std::pair{rig.samples (1.0), rig.samples (1.0) + 1000};
        // One sample in three is bad and the others keep the line's value. The burst of 1000
        // samples, about 21 ms, begins at 1.0 s, where a pause in the line begins.
        for (int i = burst.first; i < burst.second; ++i)
            line.left[(size_t) i] = line.right[(size_t) i] = (i % 3 == 0) ? bad : line.left[(size_t) i];
        rig.process (line);
        // The whole output is checked, also long after the burst, because one bad number kept in a
        // feedback path would come round again.
        for (int i = 0; i < line.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (line.left[(size_t) i])) << bad << " at " << i;
            ASSERT_TRUE (std::isfinite (line.right[(size_t) i])) << bad << " at " << i;
        }
        // The chain comes out of it: after a reset it sounds as before.
        rig.fx.reset();
        auto again = sungLine (1.0);
        rig.process (again);
        // The lower bound catches a chain that has gone silent, the upper one a chain that has run
        // away. The first half second is left out.
        EXPECT_GT (ostrel::test::stereoRms (again, rig.samples (0.5), rig.samples (0.5)), 0.01) << bad;
        EXPECT_LT (ostrel::test::stereoRms (again, rig.samples (0.5), rig.samples (0.5)), 1.0) << bad;
    }
}

TEST (SpaceSafety, NotANumberLeavesNoTrace)
{
    // NaN samples count as silence: the chain plays on as if they had been zeros.
    SpaceRig bad (kRate, 256), clean (kRate, 256);
    everythingOn (bad.params);
    everythingOn (clean.params);
    auto withNan = sungLine (2.0), withZero = withNan;
    // The two inputs differ in these 300 left samples alone, 6.25 ms, with NaN in one and zeros in
    // the other. The rigs share rate, block size and settings, so nothing else can make their
    // outputs differ.
    for (int i = bad.samples (0.5); i < bad.samples (0.5) + 300; ++i)
    {
        withNan.left[(size_t) i] = std::numeric_limits<float>::quiet_NaN();
        withZero.left[(size_t) i] = 0.0f;
    }
    // Both chains without the leveller, whose own repair is not the stages' business.
    bad.params.level.on = clean.params.level.on = false;
    bad.process (withNan);
    clean.process (withZero);
    // The comparison is exact, without a tolerance, so even a tiny remnant in a filter or delay
    // line fails it.
    for (int i = 0; i < withNan.size(); ++i)
        ASSERT_EQ (withNan.left[(size_t) i], withZero.left[(size_t) i]) << i;
}

TEST (SpaceSafety, StagesNeverAllocateOrLock)
{
    SpaceRig rig (kRate, 256);
    everythingOn (rig.params);
    rig.playing = true;
    auto line = sungLine (3.0);
    ostrel::test::RealTimeCounts counts;
    {
        // The watch has its own scope around the processing. The rig and the line are built before
        // it and the message is put together after it, so their allocations are not counted.
        ostrel::test::RealTimeWatch watch;
        for (int done = 0; done < line.size(); done += rig.block)
        {
            // Modes and styles change along the way.
            rig.params.choMode = (done / rig.samples (0.5)) % 3;
            // The three settings change at different intervals, so their changes meet in varying
            // combinations. At 1.3 s the chorus mode is 2, the double style 1 and the choir 3.
            rig.params.dblStyle = (done / rig.samples (0.7)) % 2;
            rig.params.dlyChoir = 1 + (done / rig.samples (0.6)) % 3;
            rig.chunkAt (line, done);
        }
        counts = watch.counts();
    }
    EXPECT_TRUE (counts.clean()) << counts.allocations << " allocations, " << counts.locks << " locks, "
                                 << counts.systemCalls << " system calls";
}

TEST (SpaceSafety, EveryRateWorks)
{
    for (const double rate : {22050.0, 44100.0, 96000.0, 192000.0})
    {
        SpaceRig rig (rate, 512);
        everythingOn (rig.params);
        const auto n = rig.samples (1.5);
        Stereo line (n);
        line.left = ostrel::test::harmonicTone (220.0, n, rate, 0.2f);
        line.right = line.left;
        rig.process (line);
        // The delay's memory must grow with the rate: 4.5 s and 8 more samples are 99233 at 22050
        // Hz and 864008 at 192000 Hz.
        EXPECT_GE (rig.fx.stages().delay.delayLines().left.size(), (int) (4.5 * rate) + 8) << rate;
        double peak = 0.0;
        for (int i = 0; i < n; ++i)
        {
            ASSERT_TRUE (std::isfinite (line.left[(size_t) i])) << rate;
            peak = std::max (peak, (double) std::abs (line.left[(size_t) i]));
        }
        // These are wide bounds, since the exact peak may differ with the rate. They tell a
        // working chain from a silent one or one that runs away.
        EXPECT_GT (peak, 0.05) << rate;
        EXPECT_LT (peak, 8.0) << rate;
    }
}
} // namespace
