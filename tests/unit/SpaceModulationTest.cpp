// The double, chorus and widen stages: their delay ranges and modes, the chorus sync to the host's
// beat, and the widener's mid/side balance and mono compatibility.
#include "tests/support/SpaceRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace
{
using ostrel::test::SpaceRig;
using ostrel::test::Stereo;

constexpr double kRate = 48000.0;
// This is the number of samples in a millisecond, 48 here. Dividing a delay in samples by it gives
// milliseconds, and multiplying milliseconds by it gives a sample index.
constexpr double kMs = kRate / 1000.0;

// Tracks the extremes of a value read over time and how often it turns round. The last value and
// the direction stay with the caller, who must pass the same two variables on each call for one
// series.
struct Range
{
    // The extremes start the wrong way round, so the first value replaces both and low equals high
    // after one call.
    double low = 1.0e9, high = -1.0e9;
    int turns = 0; // changes of direction

    void add (double value, double& last, int& direction)
    {
        low = std::min (low, value);
        high = std::max (high, value);
        // An equal value gives 0 and keeps the old direction, so a plateau is no turn: 1, 2, 2, 1
        // counts one. Callers start last at 0, so a positive first value counts as rising, and a
        // series that then falls gains one turn from this start.
        const auto d = value > last ? 1 : (value < last ? -1 : 0);
        if (d != 0 && direction != 0 && d != direction)
            ++turns;
        if (d != 0)
            direction = d;
        last = value;
    }
};

TEST (SpaceDouble, CopiesWanderWithinTheirRange)
{
    const struct
    {
        const char* name;
        int style;
        float tight;
        double firstMs, secondMs, swingMs; // base delays of the copies and the largest swing
        // A steady swing turns twice per cycle, so 3.1 Hz gives 6.2 turns a second and 4.3 Hz
        // gives 8.6, both inside 6.0 to 9.5. With a new point every 0.25 s at the fastest, the
        // natural style has at most four points a second at which to turn.
        double fewestTurns, mostTurns;      // changes of direction per second
    } cases[]{
        // Natural wanders to a new point every 0.25 .. 0.65 s; Wobbly swings at 3.1 and 4.3 Hz.
        {"natural, tight", 0, 100.0f, 9.0, 13.05, 0.4, 0.5, 4.0},
        {"natural, loose", 0, 0.0f, 30.0, 43.5, 3.0, 0.5, 4.0},
        {"wobbly, tight", 1, 100.0f, 9.0, 13.05, 0.35 + 0.12, 6.0, 9.5},
        {"wobbly, loose", 1, 0.0f, 30.0, 43.5, 1.25 + 0.9, 6.0, 9.5},
    };

    for (const auto& c : cases)
    {
        SpaceRig rig (kRate);
        rig.params.dblOn = true;
        rig.params.dblStyle = c.style;
        rig.params.dblTight = c.tight;
        std::array<Range, 2> ranges;
        std::array<double, 2> last{};
        std::array<int, 2> direction{};
        Stereo block (rig.block, 0.1f);
        const auto seconds = 4;
        for (int done = 0; done < seconds * (int) kRate; done += rig.block)
        {
            rig.chunk (block.left.data(), block.right.data(), rig.block, {1});
            // The delays are in samples and are read once after each block, so the range and the
            // turns describe the movement at block steps.
            for (size_t k = 0; k < 2; ++k)
                ranges[k].add (rig.fx.stages().doubler.delays()[k] / kMs, last[k], direction[k]);
        }

        const std::array<double, 2> bases{c.firstMs, c.secondMs};
        for (size_t k = 0; k < 2; ++k)
        {
            // The margin of 0.01 ms is about half a sample. For the loose natural style the first
            // copy must stay within 26.99 and 33.01 ms.
            EXPECT_GE (ranges[k].low, bases[k] - c.swingMs - 0.01) << c.name << " copy " << k;
            EXPECT_LE (ranges[k].high, bases[k] + c.swingMs + 0.01) << c.name << " copy " << k;
            // Staying in range would also hold for a copy that stands still, so the span must pass
            // 0.3 of the swing, 0.9 ms for the loose natural style.
            EXPECT_GT (ranges[k].high - ranges[k].low, 0.3 * c.swingMs) << c.name << " copy " << k;
            // The limits are per second and the run lasts four, so the natural style may turn 2 to
            // 16 times and the wobbly one 24 to 38 times.
            EXPECT_LE (ranges[k].turns, c.mostTurns * seconds) << c.name << " copy " << k;
            EXPECT_GE (ranges[k].turns, c.fewestTurns * seconds) << c.name << " copy " << k;
        }
    }
}

TEST (SpaceDouble, WidthSpreadsTheCopiesAndTheLevelHolds)
{
    for (const float width : {0.0f, 100.0f})
    {
        SpaceRig rig (kRate);
        rig.params.dblOn = true;
        rig.params.dblWidth = width;
        rig.params.dblMix = 100.0f;
        const auto n = rig.samples (1.0);
        std::mt19937 random (7);
        std::normal_distribution<float> noise (0.0f, 0.1f);
        Stereo in (n);
        for (auto& x : in.left)
            x = noise (random);
        // Both sides get the same noise, so a difference between the outputs can come from the
        // double stage alone.
        in.right = in.left;
        const auto out = rig.run (in, {1});

        double difference = 0.0;
        // The first half second is left out, as the stage still fades in and its delays fill
        // there. The level below is taken over the same second half.
        for (int i = n / 2; i < n; ++i)
            difference = std::max (difference, (double) std::abs (out.left[(size_t) i] - out.right[(size_t) i]));
        if (width > 0.0f)
            EXPECT_GT (difference, 0.05) << width;
        else
            EXPECT_LT (difference, 1.0e-6) << width;
        const auto level = ostrel::test::stereoRms (out, n / 2, n / 2) / ostrel::test::stereoRms (in, n / 2, n / 2);
        EXPECT_NEAR (ostrel::test::decibels (level), 0.0, 1.0) << width;
    }
}

// The first samples of the left output for an impulse into both sides, every chorus mode with depth 0.
Stereo chorusImpulse (int mode, float mix)
{
    SpaceRig rig (kRate);
    rig.params.choOn = true;
    rig.params.choMode = mode;
    // Depth 0 rests each delay at the low end of its sweep, 8 ms for the chorus and 0.25 ms for
    // the flanger. These are 384 and 12 whole samples at this rate, so an echo lands on one index.
    rig.params.choDepth = 0.0f;
    rig.params.choMix = mix;
    // Let the fade in finish on silence, then send the impulse.
    Stereo silence (rig.samples (0.05));
    rig.process (silence, {2});
    Stereo in (rig.samples (0.05));
    // The impulse is the first sample of a new buffer, so an index in the returned output is the
    // delay in samples.
    in.left[0] = in.right[0] = 1.0f;
    return rig.run (in, {2});
}

TEST (SpaceChorus, ModesHaveTheirOwnStructure)
{
    // Chorus: one tap at 8 ms.
    const auto chorus = chorusImpulse (0, 50.0f);
    // At a mix of 50 the dry impulse and its echo both come out at half level. The check at 16 ms,
    // twice the delay, shows that the chorus feeds nothing back.
    EXPECT_NEAR (chorus.left[0], 0.5f, 1.0e-6f);
    EXPECT_NEAR (chorus.left[(size_t) (8 * kMs)], 0.5f, 1.0e-3f);
    EXPECT_NEAR (chorus.left[(size_t) (16 * kMs)], 0.0f, 1.0e-6f);

    // Flanger: echoes every 0.25 ms, each 0.55 of the one before.
    const auto flanger = chorusImpulse (1, 100.0f);
    // The step is 0.25 times 48, or 12 samples. At full mix the dry impulse is gone from index 0,
    // and the echoes at 12, 24 and 36 are 1, 0.55 and 0.3025.
    const auto step = (size_t) (0.25 * kMs);
    EXPECT_NEAR (flanger.left[0], 0.0f, 1.0e-6f);
    EXPECT_NEAR (flanger.left[step], 1.0f, 1.0e-3f);
    EXPECT_NEAR (flanger.left[2 * step], 0.55f, 1.0e-3f);
    EXPECT_NEAR (flanger.left[3 * step], 0.55f * 0.55f, 1.0e-3f);
}

TEST (SpaceChorus, PhaserNotchesAtItsSweepFrequency)
{
    // Plays a sine through a fresh rig and returns the level of its last 0.2 s against the sine's
    // own RMS, 0.1 over the root of 2, or about 0.0707. The earlier part, with the fade in, is not
    // measured.
    const auto gainDb = [] (double hz)
    {
        SpaceRig rig (kRate);
        rig.params.choOn = true;
        rig.params.choMode = 2;
        rig.params.choDepth = 0.0f; // resting at 300 Hz
        // The dry and the phase-shifted signal are mixed equally, so they cancel where the shift
        // reaches half a cycle. Another mix would leave a shallower notch.
        rig.params.choMix = 50.0f;
        const auto n = rig.samples (0.5), tail = rig.samples (0.2);
        const auto out = rig.run (ostrel::test::monoSignal (ostrel::test::sine (kRate, hz, 0.5, 0.1f)), {2});
        return ostrel::test::decibels (ostrel::test::stereoRms (out, n - tail, tail) / (0.1 / std::sqrt (2.0)));
    };
    EXPECT_LT (gainDb (300.0), -12.0);
    // Comparing with the octaves below and above shows a notch at 300 Hz, where a phaser that is
    // merely quiet everywhere would pass the first check.
    EXPECT_LT (gainDb (300.0), gainDb (150.0) - 12.0);
    EXPECT_LT (gainDb (300.0), gainDb (600.0) - 12.0);
}

TEST (SpaceChorus, SweepsStayWithinTheirRanges)
{
    const struct
    {
        const char* name;
        int mode;
        // The phaser's upper end lies 4.2 octaves above 300 Hz, at about 5514 Hz.
        double low, high; // ms for chorus and flanger, Hz for the phaser
    } cases[]{
        {"chorus", 0, 8.0, 20.0},
        {"flanger", 1, 0.25, 5.75},
        {"phaser", 2, 300.0, 300.0 * std::exp2 (4.2)},
    };
    for (const auto& c : cases)
    {
        SpaceRig rig (kRate);
        rig.params.choOn = true;
        rig.params.choMode = c.mode;
        rig.params.choDepth = 100.0f;
        // At 2 Hz the one-second run holds two full cycles, enough to visit both ends of the
        // sweep.
        rig.params.choRate = 2.0f;
        Range range;
        double last = 0.0;
        int direction = 0;
        Stereo block (rig.block, 0.1f);
        for (int done = 0; done < (int) kRate; done += rig.block)
        {
            rig.chunk (block.left.data(), block.right.data(), rig.block, {2});
            // Both channels feed one range through one last value, so the turns mean nothing here
            // and just the extremes are tested.
            for (size_t k = 0; k < 2; ++k)
                range.add (c.mode == 2 ? rig.fx.stages().chorus.phaserHz()[k] : rig.fx.stages().chorus.delays()[k] / kMs, last, direction);
        }
        EXPECT_GE (range.low, c.low * 0.999) << c.name;
        EXPECT_LE (range.high, c.high * 1.001) << c.name;
        // The sweep must cover nine tenths of its range; for the chorus that is more than 10.8 of
        // the 12 ms.
        EXPECT_GT (range.high - range.low, 0.9 * (c.high - c.low)) << c.name;
    }
}

TEST (SpaceChorus, LfoFollowsTheRateOrTheBeat)
{
    const struct
    {
        const char* name;
        int sync, beatsPerBar;
        bool playing;
        double bpm, startBeat;
        // Gives the phase in cycles, not yet wrapped, from the rig's beat after the block and the
        // seconds run so far. Four bars of 4/4 are 16 beats, so beat 13 is phase 0.8125. In the
        // stopped case 90 bpm adds 1.5 cycles a second.
        std::function<double (double beat, double seconds)> expectedPhase;
        double jump = 0.0; // beats the host jumps by after a quarter second
    } cases[]{
        // Free at 2 Hz: half a cycle in a quarter second.
        {"free", 0, 4, true, 120.0, 0.0, [] (double, double s) { return 2.0 * s; }},
        {"one beat", 1, 4, true, 120.0, 0.3, [] (double beat, double) { return beat; }},
        {"one bar of 3/4", 2, 3, true, 93.0, 5.0, [] (double beat, double) { return beat / 3.0; }},
        {"four bars", 4, 4, true, 140.0, 13.0, [] (double beat, double) { return beat / 16.0; }},
        // A jump of the host (a loop) is followed without a jump of the LFO.
        {"one beat, host jumps", 1, 4, true, 120.0, 0.0, [] (double beat, double) { return beat; }, 0.4},
        // A stopped host: the synced LFO runs on at the tempo from where it starts.
        {"one beat, stopped", 1, 4, false, 90.0, 2.25, [] (double beat, double s) { return beat + 1.5 * s; }},
    };
    for (const auto& c : cases)
    {
        SpaceRig rig (kRate);
        rig.params.choOn = true;
        rig.params.choRate = 2.0f;
        rig.params.choSync = c.sync;
        rig.bpm = c.bpm;
        rig.beat = c.startBeat;
        rig.beatsPerBar = c.beatsPerBar;
        rig.playing = c.playing;
        Stereo block (rig.block, 0.1f);
        double seconds = 0.0, lastPhase = 0.0;
        for (int done = 0; done < 4 * (int) kRate; done += rig.block)
        {
            // The counter moves in whole blocks, so this equality holds exactly once whatever the
            // block size. The other cases add a jump of 0.
            if (done == 48 * rig.block)
                rig.beat += c.jump;
            rig.chunk (block.left.data(), block.right.data(), rig.block, {2});
            seconds += rig.block / kRate;
            auto moved = rig.fx.stages().chorus.phase() - lastPhase;
            // Wraps the movement into 0 to 1, so a step from 0.98 to 0.02 reads as 0.04. A step
            // back of 0.01 reads as 0.99 and fails the check, which therefore also forbids running
            // backwards. The first block is exempt because a synced LFO may start at another phase
            // than 0.
            moved -= std::floor (moved);
            lastPhase = rig.fx.stages().chorus.phase();
            ASSERT_TRUE (done == 0 || moved < 0.05) << c.name << " at " << seconds << " s";
            if (done < 3 * (int) kRate) // time to lock
                continue;
            const auto expected = c.expectedPhase (rig.beat, seconds);
            auto error = rig.fx.stages().chorus.phase() - (expected - std::floor (expected));
            // Takes the nearest way round the cycle: 0.999 against an expected 0.001 is an error
            // of -0.002, not 0.998.
            error -= std::round (error);
            ASSERT_NEAR (error, 0.0, 0.003) << c.name << " at " << seconds << " s";
        }
    }
}

TEST (SpaceWiden, MonoSumIsTheInputs)
{
    std::mt19937 random (3);
    std::normal_distribution<float> noise (0.0f, 0.2f);
    for (const auto& [width, spread] : {std::pair{0.0f, 100.0f}, {100.0f, 0.0f}, {200.0f, 100.0f}, {150.0f, 40.0f}})
    {
        SpaceRig rig (kRate);
        rig.params.wdOn = true;
        rig.params.wdWidth = width;
        rig.params.wdSpread = spread;
        const auto n = rig.samples (0.5);
        Stereo in (n);
        for (int i = 0; i < n; ++i)
        {
            in.left[(size_t) i] = noise (random);
            // The right side shares half of the left's noise and adds its own, so the input has
            // both a mid and a side for the widener to work on.
            in.right[(size_t) i] = 0.5f * in.left[(size_t) i] + noise (random);
        }
        const auto out = rig.run (in, {3});
        // A side signal is added to one channel and taken from the other, so it cancels in the
        // sum. No silence is run first, so this must hold from the first sample on, while the
        // stage comes in. The tolerance covers float rounding.
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR (out.left[(size_t) i] + out.right[(size_t) i], in.left[(size_t) i] + in.right[(size_t) i],
                         2.0e-6f)
                << width << " " << spread << " at " << i;
    }
}

TEST (SpaceWiden, WidthScalesTheSideAboveTheBass)
{
    // Side over mid level of the output, for a signal on the left only or a mono one.
    const auto sideRatio = [] (double hz, float width, float spread, bool mono)
    {
        SpaceRig rig (kRate);
        rig.params.wdOn = true;
        rig.params.wdWidth = width;
        rig.params.wdSpread = spread;
        const auto n = rig.samples (0.6), tail = rig.samples (0.3);
        Stereo in (n);
        in.left = ostrel::test::sine (kRate, hz, 0.6, 0.3f);
        // Without this the right side stays silent, and mid and side are then equally large, a
        // ratio of 1 at the input. The mono case starts with no side at all.
        if (mono)
            in.right = in.left;
        const auto out = rig.run (in, {3});
        double side = 0.0, mid = 0.0;
        for (int i = n - tail; i < n; ++i)
        {
            const auto l = (double) out.left[(size_t) i], r = (double) out.right[(size_t) i];
            // Mid and side are half the sum and half the difference, hence 0.25 on the squares.
            // For 0.3 on the left and 0 on the right, both come to 0.0225.
            side += 0.25 * (l - r) * (l - r);
            mid += 0.25 * (l + r) * (l + r);
        }
        return std::sqrt (side / mid);
    };

    // A width of 100 leaves the ratio of 1 as it was, 0 removes the side even with full spread,
    // and 200 doubles it.
    EXPECT_NEAR (sideRatio (1000.0, 100.0f, 0.0f, false), 1.0, 1.0e-3);
    EXPECT_LT (sideRatio (1000.0, 0.0f, 100.0f, false), 1.0e-6);
    EXPECT_NEAR (sideRatio (1000.0, 200.0f, 0.0f, false), 2.0, 0.15);
    // The bass is never widened beyond its own side.
    EXPECT_LT (sideRatio (60.0, 200.0f, 0.0f, false), 1.25);
    // Spread makes a side from a mono voice, in the voice's band only.
    EXPECT_GT (sideRatio (1000.0, 100.0f, 100.0f, true), 0.2);
    EXPECT_LT (sideRatio (60.0, 100.0f, 100.0f, true), 0.05);
}
} // namespace
