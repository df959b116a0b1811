// Key scoring, the key state machine with its timing, relearn, and the key of a sung melody.
#include "dsp/analysis/KeyDetector.h"
#include "dsp/analysis/KeyScoring.h"
#include "dsp/analysis/Scales.h"
#include "dsp/core/PitchClass.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
using namespace ostrel::test;
using ostrel::KeyDetector;
using ostrel::PitchHistogram;

constexpr double kRate = 48000.0;
constexpr double kHopSeconds = 2048.0 / kRate;

TEST (KeyScoring, EmptyHistogramsGiveCMajorWithNoConfidence)
{
    const PitchHistogram none{};
    const auto key = ostrel::bestKey (none, none, none);
    EXPECT_EQ (key.root, 0);
    EXPECT_EQ (key.minor, 0);
    EXPECT_FLOAT_EQ (key.confidence, 0.0f);
    EXPECT_DOUBLE_EQ (key.best, 0.0);
    EXPECT_DOUBLE_EQ (key.second, 0.0);
}

PitchHistogram profileOn (const std::array<double, 12>& profile, int root)
{
    PitchHistogram h{};
    for (int i = 0; i < 12; ++i)
        h[(size_t) ostrel::pitchClass (root + i)] = (float) profile[(size_t) i];
    return h;
}

TEST (KeyScoring, ProfilesAreFoundOnEveryRoot)
{
    const PitchHistogram none{};
    for (int root = 0; root < 12; ++root)
        for (int minor = 0; minor < 2; ++minor)
        {
            // Only the scale's own notes, shaped by the probe-tone profile.
            auto all = profileOn (minor ? ostrel::kMinProf : ostrel::kMajProf, root);
            const auto mask = ostrel::scaleMask (minor ? ostrel::scaleMinor : ostrel::scaleMajor, root);
            for (int pc = 0; pc < 12; ++pc)
                if ((mask & (1 << pc)) == 0)
                    all[(size_t) pc] = 0.0f;
            const auto key = ostrel::bestKey (all, none, none);
            EXPECT_EQ (key.root, root) << minor;
            EXPECT_EQ (key.minor, minor) << root;
            EXPECT_GT (key.confidence, 0.3f) << root << " " << minor;
        }
}

// Without sung notes or bass, keyScore = correlation - 2 x out-of-scale share: the remainder
// isolates the out-of-scale sum of A minor.
TEST (KeyScoring, MinorChargesTheSmallerSeventhOnly)
{
    const PitchHistogram none{};
    const auto natural = []
    {
        PitchHistogram h{};
        for (int pc : {9, 11, 0, 2, 4, 5, 7})
            h[(size_t) pc] = 1.0f;
        return h;
    };
    const struct
    {
        const char* name;
        std::vector<std::pair<int, float>> changes;
        float outside;
    } cases[]{
        {"natural minor", {}, 0.0f},
        {"raised seventh instead", {{7, 0.0f}, {8, 1.0f}}, 0.0f},
        {"both sevenths", {{8, 0.5f}}, 0.5f},
        {"a foreign F#", {{6, 2.0f}}, 2.0f},
    };
    for (const auto& c : cases)
    {
        auto all = natural();
        for (const auto& [pc, v] : c.changes)
            all[(size_t) pc] = v;
        const double total = std::accumulate (all.begin(), all.end(), 0.0);
        const double penalty =
            ostrel::correlate (all, ostrel::kMinProf, 9) - ostrel::keyScore (all, none, none, 9, true);
        EXPECT_NEAR (penalty, 2.0 * c.outside / total, 1e-9) << c.name;
    }
}

// Sung notes of a major-key melody on root, as the pitch tracker leaves them between two hops.
ostrel::SungNotes majorMelodyNotes (int root)
{
    ostrel::SungNotes sung;
    for (auto [interval, w] : {std::pair{0, 3.0f}, {2, 1.0f}, {4, 2.0f}, {5, 1.0f}, {7, 2.0f}, {9, 1.0f}, {11, 1.0f}})
        sung.add (ostrel::pitchClass (root + interval), w * 0.2f);
    return sung;
}

struct Timeline
{
    double provisional = -1.0, known = -1.0, locked = -1.0;
    double challenged = -1.0, changed = -1.0; // first challenger shown; key root changed
};

// Hops of a sung major melody on root (optionally over a song playing the major triad of songRoot)
// until the given time, with the first hop carrying a relearn request when asked; notes when the
// states are reached.
Timeline singMajor (KeyDetector& key, int root, double seconds, int keyHold, bool withSong = false,
                    bool relearn = false, int songRoot = 0)
{
    ostrel::ChordFollower chords;
    ostrel::Chroma voice, song;
    song.usable = 100.0f;
    for (int interval : {0, 4, 7})
        song.chroma[(size_t) ostrel::pitchClass (songRoot + interval)] = 1.0f / 3.0f;
    song.bass[(size_t) ostrel::pitchClass (songRoot)] = 1.0f;

    Timeline t;
    const int rootBefore = key.keyRoot;
    for (int hop = 1; hop * kHopSeconds <= seconds; ++hop)
    {
        auto sung = majorMelodyNotes (root);
        key.runHop (sung, voice, withSong ? &song : nullptr, chords, 70.0f, relearn && hop == 1, keyHold);
        EXPECT_FLOAT_EQ (sung.total, 0.0f);
        const double now = hop * kHopSeconds;
        const auto mark = [now] (double& when, bool reached)
        {
            if (when < 0.0 && reached)
                when = now;
        };
        mark (t.provisional, key.provRoot >= 0);
        mark (t.known, key.keyState >= KeyDetector::keyKnown);
        mark (t.locked, key.keyState == KeyDetector::keyLocked);
        mark (t.challenged, key.keyCand > 0.0f);
        mark (t.changed, key.keyRoot != rootBefore);
    }
    return t;
}

Timeline singCMajor (KeyDetector& key, double seconds, int keyHold, bool withSong = false)
{
    return singMajor (key, 0, seconds, keyHold, withSong);
}

// Evidence grows 0.5 s per second of singing and decays with 30 s: it reaches 0.6 after 1.22 s,
// 2.5 after 5.47 s (then 1.5 s of a stable challenger), 12 after 48.3 s (lock, "Lock when sure").
TEST (KeyDetector, SungCMajorBecomesProvisionalThenKnownThenLocked)
{
    KeyDetector key;
    key.prepare (kRate);
    const auto t = singCMajor (key, 50.0, 1);
    EXPECT_NEAR (t.provisional, 1.22, 2 * kHopSeconds);
    EXPECT_NEAR (t.known, 5.47 + 1.5, 2 * kHopSeconds);
    EXPECT_NEAR (t.locked, 48.3, 3 * kHopSeconds);
    EXPECT_EQ (key.keyRoot, 0);
    EXPECT_EQ (key.keyMinor, 0);
    EXPECT_EQ (key.provRoot, -1);
    EXPECT_GT (key.keyConf, 0.22f);

    KeyDetector following;
    following.prepare (kRate);
    EXPECT_LT (singCMajor (following, 50.0, 0).locked, 0.0);
    EXPECT_EQ (following.keyState, KeyDetector::keyKnown);
}

TEST (KeyDetector, ProvisionalKeyCarriesItsScaleMasks)
{
    KeyDetector key;
    key.prepare (kRate);
    singCMajor (key, 3.0, 1);
    ASSERT_EQ (key.provRoot, 0);
    ASSERT_EQ (key.provMinor, 0);
    EXPECT_EQ (key.provisionalMask, 0b101010110101);
    // C major differs from G major on F/F# and from F major on B/Bb.
    EXPECT_EQ (key.uncertainMask, (1 << 5) | (1 << 6) | (1 << 10) | (1 << 11));
}

TEST (KeyDetector, SongSecondsSwitchToTheFasterThresholds)
{
    KeyDetector alone, withSong;
    alone.prepare (kRate);
    withSong.prepare (kRate);
    const auto a = singCMajor (alone, 50.0, 1);
    const auto b = singCMajor (withSong, 50.0, 1, true);
    ASSERT_GT (b.locked, 0.0);
    // Evidence grows three times as fast and the lock needs 8 instead of 12 of it: well under half the time.
    EXPECT_LT (b.locked, 0.4 * a.locked);
    EXPECT_EQ (withSong.keyRoot, 0);
    EXPECT_EQ (withSong.keyMinor, 0);
}

TEST (KeyDetector, RelearnIsHonouredAtTheNextHopEvenWhenLocked)
{
    KeyDetector key;
    key.prepare (kRate);
    ASSERT_GT (singCMajor (key, 50.0, 1).locked, 0.0);

    singMajor (key, 0, kHopSeconds, 1, false, true);
    EXPECT_EQ (key.keyState, KeyDetector::noKey);
    EXPECT_EQ (key.keyRoot, 0); // the last key keeps steering until a new one is found
    EXPECT_EQ (key.provRoot, -1);
    EXPECT_EQ (key.uncertainMask, 0);

    // Now G major is sung: it is learnt from scratch, as fast as the first key was.
    const auto t = singMajor (key, 7, 10.0, 1);
    EXPECT_NEAR (t.known, 5.47 + 1.5, 2 * kHopSeconds);
    EXPECT_EQ (key.keyState, KeyDetector::keyKnown);
    EXPECT_EQ (key.keyRoot, 7);
    EXPECT_EQ (key.keyMinor, 0);
}

TEST (KeyDetector, KnownKeyYieldsOnlyToASustainedChallenger)
{
    KeyDetector key;
    key.prepare (kRate);
    singCMajor (key, 20.0, 0);
    ASSERT_EQ (key.keyState, KeyDetector::keyKnown);

    // E major from now on; without a song the challenger must hold for 6 s.
    const auto t = singMajor (key, 4, 30.0, 0);
    ASSERT_GT (t.challenged, 0.0);
    ASSERT_GT (t.changed, 0.0);
    EXPECT_GE (t.changed - t.challenged, 6.0 - 2 * kHopSeconds);
    EXPECT_EQ (key.keyRoot, 4);
    EXPECT_EQ (key.keyMinor, 0);
    EXPECT_EQ (key.keyState, KeyDetector::keyKnown);
}

TEST (KeyDetector, WithASongPlayingTheKeyIsLockedAndChangedSooner)
{
    // With a song for 4 s or more, a key is locked after 4 s of agreement (8 s without), and a
    // challenger takes over after 4 s (6 s without).
    KeyDetector key;
    key.prepare (kRate);
    const auto first = singMajor (key, 0, 20.0, 1, true);
    ASSERT_GT (first.known, 0.0);
    ASSERT_GT (first.locked, 0.0);
    EXPECT_GE (first.locked - first.known, 4.0 - 2 * kHopSeconds);
    EXPECT_LT (first.locked - first.known, 5.0);

    KeyDetector following;
    following.prepare (kRate);
    singMajor (following, 0, 20.0, 0, true);
    ASSERT_EQ (following.keyState, KeyDetector::keyKnown);
    const auto t = singMajor (following, 4, 20.0, 0, true, false, 4);
    ASSERT_GT (t.challenged, 0.0);
    ASSERT_GT (t.changed, 0.0);
    EXPECT_GE (t.changed - t.challenged, 4.0 - 2 * kHopSeconds);
    EXPECT_LT (t.changed - t.challenged, 5.0);
    EXPECT_EQ (following.keyRoot, 4);
}

TEST (KeyDetector, WithASongPlayingANarrowerLeadLocksTheKey)
{
    // An A major song under a melody that keeps to C, D, E, G, A and B: A major leads the long-term
    // scores by less than the 0.12 that a voice alone needs, but by the 0.06 that does with a song.
    KeyDetector key;
    key.prepare (kRate);
    ostrel::ChordFollower chords;
    ostrel::Chroma voice, song;
    song.usable = 100.0f;
    for (int pc : {9, 1, 4})
        song.chroma[(size_t) pc] = 1.0f / 3.0f;
    song.bass[9] = 1.0f;
    double locked = -1.0;
    for (int hop = 1; hop * kHopSeconds <= 20.0; ++hop)
    {
        ostrel::SungNotes sung;
        for (auto [pc, w] : {std::pair{0, 3.0f}, {2, 1.0f}, {4, 2.0f}, {7, 2.0f}, {9, 1.0f}, {11, 1.0f}})
            sung.add (pc, w * 0.2f);
        key.runHop (sung, voice, &song, chords, 70.0f, false, 1);
        if (locked < 0.0 && key.keyState == KeyDetector::keyLocked)
            locked = hop * kHopSeconds;
    }
    EXPECT_GT (locked, 0.0);
    EXPECT_EQ (key.keyRoot, 9);
    EXPECT_EQ (key.keyMinor, 0);
}

TEST (KeyDetector, KeepFollowingReleasesALockedKey)
{
    KeyDetector key;
    key.prepare (kRate);
    ASSERT_GT (singCMajor (key, 50.0, 1).locked, 0.0);

    // Switched to "Keep following": the lock is gone at the next hop, and a new key can take over.
    singMajor (key, 0, kHopSeconds, 0);
    EXPECT_EQ (key.keyState, KeyDetector::keyKnown);
    const auto t = singMajor (key, 4, 30.0, 0);
    EXPECT_GT (t.changed, 0.0);
    EXPECT_EQ (key.keyRoot, 4);
    EXPECT_EQ (key.keyState, KeyDetector::keyKnown);
}

TEST (KeyDetector, SungMelodyWithoutSongFindsItsKey)
{
    EngineHarness h (kRate);
    h.params.keyHold = 0;
    const std::vector<int> phrase{60, 64, 67, 64, 60, 62, 64, 65, 67, 69, 67, 65, 64, 62, 60, 59, 60, 67, 72, 67};
    const auto sung = melody (kRate, phrase, 0.25);
    for (int i = 0; i < 2; ++i)
        h.run (sung);
    EXPECT_EQ (h.e.published.keyState.load(), KeyDetector::keyKnown);
    EXPECT_EQ (h.e.published.keyRoot.load(), 0);
    EXPECT_EQ (h.e.published.keyMinor.load(), 0);
    EXPECT_EQ (h.e.published.provRoot.load(), -1);
    EXPECT_GT (h.e.published.keyConf.load(), 0.22f);

    // The audio guard's reset keeps the key: the next hop still publishes it.
    h.e.reset();
    h.run (silence (kRate, 2048 / kRate));
    EXPECT_EQ (h.e.published.keyState.load(), KeyDetector::keyKnown);
    EXPECT_EQ (h.e.published.keyRoot.load(), 0);

    // A relearn request is taken at the next hop.
    h.e.requests.keyRelearn = true;
    h.run (silence (kRate, 2048 / kRate));
    EXPECT_FALSE (h.e.requests.keyRelearn.load());
    EXPECT_EQ (h.e.published.keyState.load(), KeyDetector::noKey);
    EXPECT_EQ (h.e.published.keyRoot.load(), 0);
}
} // namespace
