// The delay stage: timing in beats, feedback, ping-pong, tone, duck, throw (with its choir), repeat
// pitch and the wash into the reverb.
#include "dsp/fx/space/ChoirVoicing.h"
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
        rig.start();
        Stereo in (rig.samples (0.2));
        in.left[0] = in.right[0] = 0.5f;
        for (int done = 0; done < in.size(); done += rig.block)
        {
            rig.fx.beginChunk (rig.params, rig.bpm, 0.0, 4, false);
            std::fill (rig.fx.levelGains.begin(), rig.fx.levelGains.end(), 0.5f);
            rig.fx.stage (4, in.left.data() + done, in.right.data() + done, rig.block);
            rig.fx.trackTails (rig.block);
        }
        EXPECT_NEAR (in.left[(size_t) rig.samples (0.125) + 1], fromDryVoice ? 1.0f : 0.5f, 1.0e-6f) << fromDryVoice;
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
            if (fired < 0 && std::abs (rig.fx.delayLeft.at (rig.fx.delayLeft.writeIndex - 1 - rig.samples (0.2))) > 0.0f)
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

// Throw rings holding a steady sung note, as the delay leaves them.
void fillThrowRings (ostrel::SpaceFX& fx, double hz, int n)
{
    const auto tone = ostrel::test::harmonicTone (hz, n, kRate, 0.1f);
    for (const auto x : tone)
    {
        fx.throwLeft.push (x);
        fx.throwRight.push (x);
        fx.throwPitch.push ((float) hz);
    }
}

TEST (SpaceDelay, ChoirVoicesAreThePhraseAtOtherPitches)
{
    const auto n = (int) (0.4 * kRate);
    const auto tone = ostrel::test::harmonicTone (220.0, n, kRate, 0.1f);
    for (const auto semitones : {-12.0, 4.0, 7.0, 12.0})
    {
        const auto ratio = std::exp2 (semitones / 12.0);
        std::vector<float> left ((size_t) n), right ((size_t) n);
        std::vector<float> window ((size_t) n);
        ostrel::space::addPitchedVoice (tone.data(), n, kRate / 220.0, ratio, 0, 1.0f, 0.5f, left.data(), right.data(),
                                        window.data(), (int) window.size());
        const ostrel::test::Spectrum l (left.data() + n - (1 << 14), 14, kRate), r (right.data() + n - (1 << 14), 14, kRate);
        // The new fundamental is there, the old one (unless a harmonic of the new) is not.
        EXPECT_GT (l.levelNear (220.0 * ratio), 0.3 * l.levelNear (220.0)) << semitones;
        if (semitones > 0.0)
        {
            EXPECT_LT (l.levelNear (220.0), 0.1 * l.levelNear (220.0 * ratio)) << semitones;
        }
        EXPECT_NEAR (r.levelNear (220.0 * ratio), 0.5 * l.levelNear (220.0 * ratio), 1.0e-3) << semitones;
    }
}

TEST (SpaceDelay, ChoirSingsThePhraseInVoices)
{
    const struct
    {
        const char* name;
        int mode, keyRoot;
        std::vector<double> leftOfCentre, rightOfCentre, absent;
    } cases[]{
        {"thirds", 1, -1, {220.0 * std::exp2 (4.0 / 12.0)}, {220.0 * std::exp2 (7.0 / 12.0)}, {}},
        // In C major the third above A is C, not C#.
        {"thirds in key", 1, 0, {220.0 * std::exp2 (3.0 / 12.0)}, {220.0 * std::exp2 (7.0 / 12.0)},
         {220.0 * std::exp2 (4.0 / 12.0)}},
        {"octaves", 2, -1, {110.0}, {}, {}},
        // (The fifth's 330 Hz is also the third harmonic of the octave below, on the left.)
        {"full choir", 3, -1, {110.0, 220.0 * std::exp2 (4.0 / 12.0)}, {}, {}},
    };
    for (const auto& c : cases)
    {
        SpaceRig rig (kRate);
        const auto n = rig.samples (0.4);
        fillThrowRings (rig.fx, 220.0, n);
        rig.fx.buildChoir (n, c.mode, c.keyRoot, 1);
        const ostrel::test::Spectrum l (rig.fx.choirLeft.data() + n - (1 << 14), 14, kRate);
        const ostrel::test::Spectrum r (rig.fx.choirRight.data() + n - (1 << 14), 14, kRate);

        EXPECT_GT (l.levelNear (220.0), 0.2 * l.levelNear (220.0 * 3.0)) << c.name;
        for (const auto hz : c.leftOfCentre)
            EXPECT_GT (l.levelNear (hz), 1.5 * r.levelNear (hz)) << c.name << " " << hz;
        for (const auto hz : c.rightOfCentre)
            EXPECT_GT (r.levelNear (hz), 1.5 * l.levelNear (hz)) << c.name << " " << hz;
        for (const auto hz : c.absent)
            EXPECT_LT (l.levelNear (hz) + r.levelNear (hz), 0.05 * l.levelNear (220.0)) << c.name << " " << hz;

        // Each side of the choir is as loud as the phrase.
        double phrase = 0.0, choir = 0.0;
        for (int k = 0; k < n; ++k)
        {
            phrase += (double) rig.fx.choirMono[(size_t) k] * rig.fx.choirMono[(size_t) k];
            choir += 0.5 * ((double) rig.fx.choirLeft[(size_t) k] * rig.fx.choirLeft[(size_t) k] +
                            (double) rig.fx.choirRight[(size_t) k] * rig.fx.choirRight[(size_t) k]);
        }
        EXPECT_NEAR (choir / phrase, 1.0, 1.0e-3) << c.name;
    }

    // Fewer than 16 samples: the phrase itself in both.
    SpaceRig rig (kRate);
    fillThrowRings (rig.fx, 220.0, 100);
    rig.fx.buildChoir (10, 3, -1, 1);
    for (int k = 0; k < 10; ++k)
    {
        EXPECT_EQ (rig.fx.choirLeft[(size_t) k], rig.fx.throwLeft.at (rig.fx.throwLeft.writeIndex - 10 + k));
        EXPECT_EQ (rig.fx.choirRight[(size_t) k], rig.fx.choirLeft[(size_t) k]);
    }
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
    for (int done = 0; done < out.size(); done += rig.block)
    {
        rig.chunkAt (out, done, kDelayOnly);
        if (fired < 0 && rig.fx.choirThrow.step != ostrel::SpaceFX::ChoirThrow::Step::idle)
            fired = done + rig.block - 1 - rig.fx.choirThrow.elapsed;
    }
    ASSERT_GT (fired, 0);

    // The same phrase end sung as a choir at once.
    SpaceRig reference (kRate);
    for (int t = 0; t <= fired; ++t)
    {
        reference.fx.throwLeft.push (in.left[(size_t) t]);
        reference.fx.throwRight.push (in.right[(size_t) t]);
        reference.fx.throwPitch.push (220.0f);
    }
    const auto length = rig.samples (0.45);
    reference.fx.buildChoir (length, 2, -1, 1);

    const auto delay = rig.samples (0.5) + 1;
    for (int k = rig.samples (0.04); k < length; ++k)
    {
        const auto t = (size_t) (fired - (length - 1 - k) + delay);
        ASSERT_NEAR (out.left[t], 1.1f * reference.fx.choirLeft[(size_t) k], 1.0e-4f) << k;
        ASSERT_NEAR (out.right[t], 1.1f * reference.fx.choirRight[(size_t) k], 1.0e-4f) << k;
    }
}
} // namespace
