// The delay stage: timing in beats, feedback, ping-pong, tone, duck, throw (with its choir: where it
// lands; its voices in ThrowChoirTest), repeat pitch and the wash into the reverb.
#include "tests/support/SignalTools.h"
#include "tests/support/SpaceRig.h"

#include <gtest/gtest.h>

namespace
{
using ostrel::test::SpaceRig;
using ostrel::test::Stereo;

constexpr double kRate = 48000.0;
constexpr std::initializer_list<int> kDelayOnly{4};

// A delay heard alone: full mix, no feedback, no duck, stereo. start() runs the fade in on silence
// once the settings are made.
struct DelayRig : SpaceRig
{
    DelayRig() : SpaceRig (kRate, 64)
    {
        params.dlyOn = true;
        params.dlyMix = 100.0f;
        params.dlyFb = 0.0f;
        params.dlyDuck = 0.0f;
        params.dlyPing = false;
    }

    void start()
    {
        Stereo silence (samples (0.03));
        process (silence, kDelayOnly);
    }
};

// The delay's own contribution: output minus input.
Stereo added (const Stereo& out, const Stereo& in)
{
    Stereo d (out.size());
    for (int i = 0; i < out.size(); ++i)
    {
        d.left[(size_t) i] = out.left[(size_t) i] - in.left[(size_t) i];
        d.right[(size_t) i] = out.right[(size_t) i] - in.right[(size_t) i];
    }
    return d;
}

Stereo burst (double hz, double seconds, double total, float amplitude, bool left = true, bool right = true)
{
    Stereo s ((int) (total * kRate));
    const auto tone = ostrel::test::sine (kRate, hz, seconds, amplitude);
    std::copy (tone.begin(), tone.end(), (left ? s.left : s.right).begin());
    if (left && right)
        std::copy (tone.begin(), tone.end(), s.right.begin());
    return s;
}

double channelRms (const std::vector<float>& x, double from, double seconds)
{
    return ostrel::test::rms (x.data() + (int) (from * kRate), (int) (seconds * kRate));
}

TEST (SpaceDelay, TimeFollowsTheBeatAndTheBar)
{
    const struct
    {
        double bpm;
        int dlyTime, beatsPerBar;
        double seconds;
    } cases[]{
        {120.0, 3, 4, 0.5},
        {90.0, 0, 4, 60.0 / 90.0 / 4.0},
        {140.0, 4, 4, 1.5 * 60.0 / 140.0},
        {120.0, 6, 3, 1.5},      // "1 bar" of 3/4 is three beats
        {120.0, 6, 1, 0.5},      // a bar of one beat
        {120.0, 6, 7, 3.5},      // a bar of seven
        {400.0, 3, 4, 0.2},      // tempo held within 30..300
        {30.0, 6, 4, 4.5 - 4.0 / kRate}, // 8 s held to the longest line
    };
    for (const auto& c : cases)
    {
        DelayRig rig;
        rig.bpm = c.bpm;
        rig.beatsPerBar = c.beatsPerBar;
        rig.params.dlyTime = c.dlyTime;
        rig.start();
        EXPECT_NEAR (rig.fx.delayTargetSamples (c.dlyTime), c.seconds * kRate, 1.0e-6) << c.bpm << " " << c.dlyTime;

        Stereo in (rig.samples (c.seconds + 0.1));
        in.left[0] = in.right[0] = 1.0f;
        const auto out = rig.run (in, kDelayOnly);
        const auto peak = std::max_element (out.left.begin() + 1, out.left.end(),
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); });
        // The echo reads one sample behind the delay time.
        EXPECT_NEAR ((double) (peak - out.left.begin()), c.seconds * kRate + 1.0, 1.0) << c.bpm << " " << c.dlyTime;
    }
}

TEST (SpaceDelay, FeedbackDecaysPerRepeatAndStopsAt95)
{
    const auto repeats = [] (float feedback)
    {
        DelayRig rig;
        rig.params.dlyTime = 0; // 0.125 s
        rig.params.dlyFb = feedback;
        rig.params.dlyTone = 100.0f;
        const auto in = burst (1000.0, 0.05, 0.7, 0.05f);
        rig.start();
        return rig.run (in, kDelayOnly);
    };
    const auto out = repeats (50.0f);
    for (int k = 1; k < 4; ++k)
    {
        const auto ratio = channelRms (out.left, 0.125 * (k + 1), 0.05) / channelRms (out.left, 0.125 * k, 0.05);
        EXPECT_NEAR (ratio, 0.5 * 0.92, 0.02) << "repeat " << k;
    }

    const auto most = repeats (95.0f), beyond = repeats (100.0f);
    EXPECT_EQ (most.left, beyond.left);
    const auto ratio = channelRms (most.left, 0.375, 0.05) / channelRms (most.left, 0.25, 0.05);
    EXPECT_NEAR (ratio, 0.874, 0.02);
}

TEST (SpaceDelay, PingPongCrossesSides)
{
    DelayRig rig;
    rig.params.dlyPing = true;
    rig.params.dlyTime = 0;
    rig.params.dlyFb = 80.0f;
    rig.start();
    const auto out = rig.run (burst (1000.0, 0.05, 0.6, 0.1f), kDelayOnly);
    for (int k = 1; k <= 3; ++k)
    {
        const auto onLeft = channelRms (out.left, 0.125 * k, 0.05), onRight = channelRms (out.right, 0.125 * k, 0.05);
        const auto& [heard, other] = (k % 2 == 1) ? std::pair{onLeft, onRight} : std::pair{onRight, onLeft};
        EXPECT_GT (heard, 0.01) << k;
        EXPECT_LT (other, 1.0e-6) << k;
    }

    // A voice panned hard right enters (on the left) at half level.
    DelayRig panned;
    panned.params.dlyPing = true;
    panned.params.dlyTime = 0;
    panned.start();
    const auto hardRight = panned.run (burst (1000.0, 0.05, 0.3, 0.1f, false, true), kDelayOnly);
    EXPECT_NEAR (channelRms (hardRight.left, 0.125, 0.05), 0.5 * 0.1 / std::sqrt (2.0), 1.0e-3);
}

TEST (SpaceDelay, ToneDarkensOnlyTheFeedback)
{
    const auto run = [] (float tone)
    {
        DelayRig rig;
        rig.params.dlyTime = 0;
        rig.params.dlyFb = 90.0f;
        rig.params.dlyTone = tone;
        rig.start();
        return rig.run (burst (6000.0, 0.05, 0.35, 0.1f), kDelayOnly);
    };
    const auto dark = run (0.0f), bright = run (100.0f);
    EXPECT_NEAR (channelRms (dark.left, 0.125, 0.05), channelRms (bright.left, 0.125, 0.05), 1.0e-6);
    EXPECT_LT (channelRms (dark.left, 0.25, 0.05), 0.4 * channelRms (bright.left, 0.25, 0.05));
}

TEST (SpaceDelay, DucksUnderTheVoice)
{
    const struct
    {
        float amplitude, duck;
        double expectedGain;
    } cases[]{
        {0.5f, 100.0f, 0.15}, // loud: full duck
        {0.5f, 50.0f, 1.0 - 0.85 * 0.5},
        {0.5f, 0.0f, 1.0},
        {0.005f, 100.0f, 1.0}, // below -42 dB nothing is ducked
    };
    for (const auto& c : cases)
    {
        const auto contribution = [&c] (float duck)
        {
            DelayRig rig;
            rig.params.dlyDuck = duck;
            const auto in = ostrel::test::monoSignal (ostrel::test::sine (kRate, 300.0, 1.2, c.amplitude));
            rig.start();
            return channelRms (added (rig.run (in, kDelayOnly), in).left, 0.8, 0.3);
        };
        EXPECT_NEAR (contribution (c.duck) / contribution (0.0f), c.expectedGain, 0.01)
            << c.amplitude << " " << c.duck;
    }
}

TEST (SpaceDelay, SendsFromTheDryVoiceTakeTheLevellerOff)
{
    // The leveller has halved this chunk; "Space From Dry Voice" sends it as sung, at twice the level.
    for (const bool fromDryVoice : {false, true})
    {
        DelayRig rig;
        rig.params.lvlSpace = fromDryVoice;
        rig.params.dlyTime = 0;
        ostrel::space::DelayStage delay;
        delay.prepare (kRate);
        const std::vector<float> halved ((size_t) rig.block, 0.5f);
        const ostrel::space::SpaceChunk chunk{&rig.params, rig.bpm, 0.0, 4, false, rig.fx.fadeStep(), halved};
        const auto first = rig.samples (0.03); // once the delay has faded in
        Stereo in (first + rig.samples (0.2));
        in.left[(size_t) first] = in.right[(size_t) first] = 0.5f;
        for (int done = 0, n = rig.block; done < in.size(); done += n)
        {
            n = std::min (rig.block, in.size() - done);
            delay.beginChunk (rig.params);
            delay.process (chunk, in.left.data() + done, in.right.data() + done, n);
            delay.trackTail (rig.params, n);
        }
        EXPECT_NEAR (in.left[(size_t) (first + rig.samples (0.125) + 1)], fromDryVoice ? 1.0f : 0.5f, 1.0e-6f) << fromDryVoice;
    }
}

// A sung phrase of the given length at 220 Hz, then silence.
Stereo phrase (double seconds, double total)
{
    return burst (220.0, seconds, total, 0.3f);
}

TEST (SpaceDelay, ThrowSendsThePhraseEndOnce)
{
    const struct
    {
        const char* name;
        double phraseSeconds;
        bool offBeforeTheEnd;
        bool throws;
    } cases[]{
        {"phrase", 0.4, false, true},
        {"short phrase", 0.1, false, false},
        {"delay switched off", 0.4, true, false},
    };
    for (const auto& c : cases)
    {
        DelayRig rig;
        rig.params.dlyThrow = 100.0f; // nothing but the throw enters the delay
        rig.start();
        auto in = phrase (c.phraseSeconds, 2.0);
        auto out = in;
        int fired = -1;
        for (int done = 0; done < out.size(); done += rig.block)
        {
            if (c.offBeforeTheEnd && done >= rig.samples (c.phraseSeconds - 0.03))
                rig.params.dlyOn = false;
            rig.chunkAt (out, done, kDelayOnly);
            const auto& line = rig.fx.stages().delay.delayLines().left;
            if (fired < 0 && std::abs (line.at (line.writeIndex - 1 - rig.samples (0.2))) > 0.0f)
                fired = done;
        }
        const auto echo = channelRms (out.left, 0.5, c.phraseSeconds);
        if (!c.throws)
        {
            EXPECT_EQ (fired, -1) << c.name;
            EXPECT_LT (echo, 1.0e-7) << c.name;
            continue;
        }

        // Fired 60 ms after the follower has let go of the phrase (about 40 ms after its end).
        EXPECT_GE (fired, rig.samples (c.phraseSeconds + 0.06)) << c.name;
        EXPECT_LE (fired, rig.samples (c.phraseSeconds + 0.12)) << c.name;
        // The end of the phrase sounds one beat (and a sample) later as if it had been sent all along,
        // at 1.1 times its level; its oldest 40 ms fade in. Once only: then silence.
        const auto delay = rig.samples (0.5) + 1;
        const auto firstFull = fired + rig.block - rig.samples (0.45) + rig.samples (0.04);
        for (int t = std::max (firstFull, 0); t < rig.samples (c.phraseSeconds); ++t)
            ASSERT_NEAR (out.left[(size_t) (t + delay)], 1.1f * in.left[(size_t) t], 1.0e-4f) << c.name << " " << t;
        EXPECT_LT (channelRms (out.left, 1.2, 0.8), 1.0e-7) << c.name;
    }
}

TEST (SpaceDelay, RepeatsTakeTheChosenPitch)
{
    const struct
    {
        const char* name;
        int pitch, keyRoot;
        float held;
        double sung, expected;
    } cases[]{
        {"octave up", 1, -1, 0.0f, 220.0, 440.0},
        {"octave down", 2, -1, 0.0f, 220.0, 110.0},
        {"fifth", 3, -1, 0.0f, 220.0, 220.0 * 1.4983070768766815},
        // B in C major: the fifth above (F#) is out of key, so the repeats take F (6 semitones).
        {"fifth in key", 3, 0, 493.88f, 493.88, 493.88 * std::exp2 (0.5)},
    };
    for (const auto& c : cases)
    {
        DelayRig rig;
        rig.params.dlyPitch = c.pitch;
        rig.params.keyRoot = c.keyRoot;
        rig.params.keyScale = 1;
        rig.params.heldPitchHz = c.held;
        rig.start();
        const auto in = ostrel::test::monoSignal (ostrel::test::sine (kRate, c.sung, 1.5, 0.3f));
        const auto echo = added (rig.run (in, kDelayOnly), in);
        // The rotating shifter leaves side bands a few hertz either side of the new pitch.
        const ostrel::test::Spectrum spectrum (echo.left.data() + rig.samples (1.0) - (1 << 14), 14, kRate);
        EXPECT_GT (spectrum.share (c.expected, 25.0, 50.0, 2000.0), 0.9) << c.name;
    }
}

TEST (SpaceDelay, WashFeedsTheRepeatsIntoTheReverb)
{
    const auto tail = [] (float wash, bool delayOn)
    {
        DelayRig rig;
        rig.params.dlyOn = delayOn;
        rig.params.dlyMix = 0.0f; // the repeats are heard only through the reverb
        rig.params.dlyWash = wash;
        rig.params.rvbOn = true;
        rig.params.rvbMix = 100.0f;
        rig.params.rvbSize = 0.0f;
        const auto in = phrase (0.1, 1.2);
        rig.start();
        const auto out = rig.run (in, {4, 5});
        return channelRms (out.left, 0.9, 0.2); // after the dry reverb (0.4 s) has died, around the echo's
    };
    EXPECT_GT (tail (100.0f, true), 10.0 * tail (0.0f, true));
    EXPECT_LT (tail (100.0f, false), 1.0e-4);
}

TEST (SpaceDelay, ChoirThrowReachesTheRepeats)
{
    DelayRig rig;
    rig.params.dlyThrow = 100.0f;
    rig.params.dlyChoir = 2;
    rig.params.heldPitchHz = 220.0f;
    rig.start();
    Stereo in (rig.samples (1.2));
    const auto sung = ostrel::test::harmonicTone (220.0, rig.samples (0.4), kRate, 0.1f);
    std::copy (sung.begin(), sung.end(), in.left.begin());
    in.right = in.left;
    const auto out = rig.run (in, kDelayOnly);
    // The octave below, on the left, sounds in the repeats.
    const ostrel::test::Spectrum echo (out.left.data() + rig.samples (0.55), 13, kRate);
    EXPECT_GT (echo.levelNear (110.0), 0.1 * echo.levelNear (220.0));
}

TEST (SpaceDelay, ChoirThrowLandsWhereTheThrowWouldHaveGoneWhenItFired)
{
    // The choir is built over the samples after the throw fires, yet its repeat is the choir of the
    // phrase end at the moment it fired, where the throw would have put it then: one beat (and a
    // sample) later, 1.1 times as loud, its oldest 40 ms fading in.
    DelayRig rig;
    rig.params.dlyThrow = 100.0f;
    rig.params.dlyChoir = 2;
    rig.params.heldPitchHz = 220.0f;
    rig.start();
    Stereo in (rig.samples (1.5));
    const auto sung = ostrel::test::harmonicTone (220.0, rig.samples (0.6), kRate, 0.1f);
    std::copy (sung.begin(), sung.end(), in.left.begin());
    in.right = in.left;
    auto out = in;
    int fired = -1;
    const auto& choir = rig.fx.stages().delay.phraseThrow().choirInTheMaking();
    for (int done = 0; done < out.size(); done += rig.block)
    {
        rig.chunkAt (out, done, kDelayOnly);
        if (fired < 0 && choir.inTheMaking())
            fired = done + rig.block - 1 - choir.elapsed();
    }
    ASSERT_GT (fired, 0);

    // The same phrase end sung as a choir at once.
    ostrel::space::ThrowRings rings;
    rings.prepare (kRate);
    for (int t = 0; t <= fired; ++t)
        rings.push (in.left[(size_t) t], in.right[(size_t) t], 220.0f);
    ostrel::space::ThrowChoir reference;
    reference.prepare (kRate);
    const auto length = rig.samples (0.45);
    reference.build (rings, length, 2, -1, 1);

    const auto delay = rig.samples (0.5) + 1;
    for (int k = rig.samples (0.04); k < length; ++k)
    {
        const auto t = (size_t) (fired - (length - 1 - k) + delay);
        ASSERT_NEAR (out.left[t], 1.1f * reference.left()[(size_t) k], 1.0e-4f) << k;
        ASSERT_NEAR (out.right[t], 1.1f * reference.right()[(size_t) k], 1.0e-4f) << k;
    }
}
} // namespace
