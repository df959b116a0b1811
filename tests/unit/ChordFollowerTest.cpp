// Chord following of the song: recognition, hysteresis and confidence.
#include "dsp/analysis/ChordFollower.h"
#include "dsp/analysis/ChordTypes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostrel::test;

constexpr double kRate = 48000.0;

ostrel::Chroma chordChroma (std::initializer_list<int> tones, int bassPc)
{
    ostrel::Chroma c;
    for (int pc : tones)
        c.chroma[(size_t) pc] = 1.0f / (float) tones.size();
    c.bass[(size_t) bassPc] = 1.0f;
    c.usable = 100.0f;
    return c;
}

TEST (ChordFollower, SidechainTriadsAreNamedWithRootAndType)
{
    const struct
    {
        const char* name;
        int a, b, c, root, type;
    } cases[]{
        {"C", 48, 52, 55, 0, 0},
        {"Am", 57, 60, 64, 9, 1},
        {"Dsus2", 50, 52, 57, 2, 5},
        {"F#m", 54, 57, 61, 6, 1},
    };
    for (const auto& c : cases)
    {
        EngineHarness h (kRate);
        const auto song = triad (kRate, c.a, c.b, c.c, 3 * 2048 / kRate);
        h.run (silence (kRate, 3 * 2048 / kRate), song);
        const auto& shown = h.e.published;
        ASSERT_TRUE (shown.songPresent.load()) << c.name;
        EXPECT_EQ (shown.chordRoot.load(), c.root) << c.name;
        EXPECT_EQ (shown.chordType.load(), c.type) << c.name;
        EXPECT_STREQ (ostrel::kChords[(size_t) shown.chordType.load()].suffix, ostrel::kChords[(size_t) c.type].suffix);
    }
}

TEST (ChordFollower, NoSongPublishesNoChordButKeepsTheLastOne)
{
    EngineHarness h (kRate);
    const auto song = triad (kRate, 48, 52, 55, 3 * 2048 / kRate);
    h.run (silence (kRate, 3 * 2048 / kRate), song);
    ASSERT_EQ (h.e.published.chordRoot.load(), 0);
    const float confidence = h.e.published.chordConf.load();
    // The song stops (the sidechain is gone): no chord is shown, the follower keeps C and its confidence.
    h.run (silence (kRate, 3 * 2048 / kRate));
    EXPECT_FALSE (h.e.published.songPresent.load());
    EXPECT_EQ (h.e.published.chordRoot.load(), -1);
    EXPECT_EQ (h.analysis.chords.root, 0);
    EXPECT_FLOAT_EQ (h.e.published.chordConf.load(), confidence);
}

TEST (ChordFollower, ConfidenceMovesThirtyPercentPerHop)
{
    ostrel::ChordFollower f;
    const ostrel::KeyContext noKey;
    const auto c = chordChroma ({0, 4, 7}, 0);
    float expected = 0.0f;
    for (int hop = 0; hop < 6; ++hop)
    {
        f.runHop (c, 100.0f, noKey);
        // The smoothed chroma only ever holds C, E and G: their share is 1, so the target is 1.
        expected += 0.3f * (1.0f - expected);
        EXPECT_EQ (f.root, 0);
        EXPECT_EQ (f.type, 0);
        EXPECT_NEAR (f.confidence, expected, 1e-5f) << hop;
    }
}

struct Change
{
    int hops = -1;              // hops until the chord switched to A minor
    double ratioAtSwitch = 0.0; // best / current score when it switched
    double ratioBefore = 0.0;   // the same one hop earlier
    bool bestBefore = false;    // A minor was already the best chord one hop earlier
};

// From a settled C major, the song turns to A minor; follow sets how fast the chroma moves.
Change changeToAMinor (float follow)
{
    ostrel::ChordFollower f;
    const ostrel::KeyContext noKey;
    for (int i = 0; i < 20; ++i)
        f.runHop (chordChroma ({0, 4, 7}, 0), 100.0f, noKey);

    Change change;
    double ratio = 0.0;
    bool wasBest = false;
    for (int hop = 1; hop <= 60; ++hop)
    {
        f.runHop (chordChroma ({9, 0, 4}, 9), follow, noKey);
        const double am = f.score (9, 1, noKey), c = f.score (0, 0, noKey);
        if (f.root == 9)
        {
            change = {hop, am / c, ratio, wasBest};
            EXPECT_EQ (f.type, 1);
            break;
        }
        ratio = am / c;
        wasBest = am > c;
    }
    return change;
}

TEST (ChordFollower, SwitchNeedsEightPercentTwiceOrThirtyFivePercentOnce)
{
    // Slowly moving chroma: A minor leads for a few hops first, and the switch comes on the
    // first confirmed hop past 8 % (1.08 x + 0.0001, unknown key so no key bonus).
    const auto slow = changeToAMinor (0.0f);
    ASSERT_GT (slow.hops, 1);
    EXPECT_TRUE (slow.bestBefore);
    EXPECT_GT (slow.ratioAtSwitch, 1.08);
    EXPECT_LT (slow.ratioAtSwitch, 1.35);
    EXPECT_LE (slow.ratioBefore, 1.08 + 0.001);

    // Fast chroma: one hop already puts A minor more than 35 % ahead.
    const auto fast = changeToAMinor (100.0f);
    EXPECT_EQ (fast.hops, 1);
    EXPECT_GT (fast.ratioAtSwitch, 1.35);
}

// C major and A minor blended: weight `aMinor` of A minor's chroma and bass, the rest C major's.
ostrel::Chroma blend (float aMinor)
{
    const auto c = chordChroma ({0, 4, 7}, 0), a = chordChroma ({9, 0, 4}, 9);
    ostrel::Chroma mixed = c;
    for (size_t pc = 0; pc < 12; ++pc)
    {
        mixed.chroma[pc] = (1.0f - aMinor) * c.chroma[pc] + aMinor * a.chroma[pc];
        mixed.bass[pc] = (1.0f - aMinor) * c.bass[pc] + aMinor * a.bass[pc];
    }
    return mixed;
}

TEST (ChordFollower, AChordNoMoreThanEightPercentBetterNeverTakesOver)
{
    // A song settled between the two, with A minor scoring about 4 % above C: C stays.
    ostrel::ChordFollower f;
    const ostrel::KeyContext noKey;
    for (int hop = 0; hop < 10; ++hop)
        f.runHop (chordChroma ({0, 4, 7}, 0), 100.0f, noKey);
    for (int hop = 0; hop < 40; ++hop)
        f.runHop (blend (0.52f), 100.0f, noKey);
    const auto ratio = f.score (9, 1, noKey) / f.score (0, 0, noKey);
    ASSERT_GT (ratio, 1.02);
    ASSERT_LT (ratio, 1.08);
    EXPECT_EQ (f.root, 0);
    EXPECT_EQ (f.type, 0);
}

TEST (ChordFollower, AChordBetterByLessThanAThirdMustHoldForASecondHop)
{
    // From a settled C the song turns to A minor; at this follow one hop brings A minor 20 % above C
    // (best, past the 8 % but short of the 35 %): it becomes the chord at the second hop, not the first.
    ostrel::ChordFollower f;
    const ostrel::KeyContext noKey;
    for (int hop = 0; hop < 10; ++hop)
        f.runHop (chordChroma ({0, 4, 7}, 0), 100.0f, noKey);
    const auto follow = (0.6f - 0.08f) / 0.6f * 100.0f; // the chroma moves 60 % of the way a hop
    f.runHop (chordChroma ({9, 0, 4}, 9), follow, noKey);
    const auto ratio = f.score (9, 1, noKey) / f.score (0, 0, noKey);
    ASSERT_GT (ratio, 1.15);
    ASSERT_LT (ratio, 1.3);
    EXPECT_EQ (f.root, 0);
    f.runHop (chordChroma ({9, 0, 4}, 9), follow, noKey);
    EXPECT_EQ (f.root, 9);
    EXPECT_EQ (f.type, 1);
}

TEST (ChordFollower, KnownKeyFavoursItsOwnChords)
{
    ostrel::ChordFollower f;
    f.runHop (chordChroma ({0, 4, 7}, 0), 100.0f, {});
    const double outside = f.score (0, 0, {true, 1, false}); // C is not in C# major
    const double inside = f.score (0, 0, {true, 0, false});  // C is in C major
    const double minorKey = f.score (0, 0, {true, 9, true}); // nor outside A minor
    EXPECT_NEAR (inside - outside, 0.015, 1e-9);
    EXPECT_NEAR (minorKey - outside, 0.015, 1e-9);
    EXPECT_DOUBLE_EQ (f.score (0, 0, {false, 0, false}), outside);
}
} // namespace
