// Pitch tracking on synthetic voices at the common sample rates.
#include "tests/support/EngineHarness.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using namespace ostrel::test;

constexpr double kRates[]{44100.0, 48000.0, 96000.0};

double blockSeconds (double rate)
{
    return ostrel::PitchTracker::kBlockSize / rate;
}

TEST (PitchTracker, DecimationFollowsTheRate)
{
    const struct
    {
        double rate;
        int factor;
        double decimated;
    } cases[]{{44100.0, 4, 11025.0}, {48000.0, 4, 12000.0}, {96000.0, 8, 12000.0}, {8000.0, 1, 8000.0}};
    for (const auto& c : cases)
    {
        ostrel::PitchTracker tracker;
        tracker.prepare (c.rate);
        EXPECT_EQ (tracker.decimation(), c.factor) << c.rate;
        EXPECT_DOUBLE_EQ (tracker.decimatedRate(), c.decimated) << c.rate;
    }
}

// A fresh tracker first has to fill its 49 ms analysis window, and a new phrase needs two agreeing
// blocks: the pitch is confirmed within a few blocks (about 65 ms), not after the first one.
TEST (PitchTracker, SteadyTonesAreConfirmedAccuratelyWithinAFewBlocks)
{
    for (double rate : kRates)
        for (double hz : {82.0, 220.0, 440.0, 880.0})
            for (bool pulse : {false, true})
            {
                EngineHarness h (rate);
                const auto voice = pulse ? vowel (rate, hz, 0.15) : sine (rate, hz, 0.15, 0.3f);
                int confirmedAt = -1;
                h.run (voice, {},
                       [&]
                       {
                           if (confirmedAt < 0 && h.blockPitch() > 0.0f)
                               confirmedAt = h.blocks;
                       });
                SCOPED_TRACE (testing::Message() << rate << " Hz rate, " << hz << " Hz " << (pulse ? "pulse" : "sine"));
                EXPECT_GT (confirmedAt, 1);
                EXPECT_LE (confirmedAt * blockSeconds (rate), 0.065);
                EXPECT_NEAR (h.heldPitchHz(), hz, hz * 0.003);
                EXPECT_GT (h.pitchConf(), 0.95f);
            }
}

TEST (PitchTracker, NewPhraseNeedsTwoAgreeingBlocks)
{
    for (double rate : kRates)
    {
        EngineHarness h (rate);
        h.run (vowel (rate, 220.0, 0.3));
        ASSERT_NEAR (h.heldPitchHz(), 220.0, 1.0);

        h.run (silence (rate, 4 * blockSeconds (rate)));
        EXPECT_FLOAT_EQ (h.heldPitchHz(), 0.0f);
        EXPECT_FLOAT_EQ (h.pitchConf(), 0.0f);

        // Exactly block-aligned, so that every block of the new note is clean apart from the
        // window still holding the pause and the previous note.
        std::vector<float> held, out;
        h.run (vowel (rate, 330.0, 0.3), {},
               [&]
               {
                   held.push_back (h.heldPitchHz());
                   out.push_back (h.blockPitch());
               });
        SCOPED_TRACE (rate);
        // Waiting for confirmation, the previous phrase's pitch is shown and the block pitch is 0.
        size_t confirmed = 0;
        while (confirmed < out.size() && out[confirmed] <= 0.0f)
            ++confirmed;
        ASSERT_LT (confirmed, out.size());
        EXPECT_GE (confirmed, 1u);
        for (size_t i = 0; i < confirmed; ++i)
            EXPECT_TRUE (held[i] <= 0.0f || std::abs (held[i] - 220.0f) < 1.0f) << i << ": " << held[i];
        EXPECT_NEAR (out.back(), 330.0f, 1.5f);
    }
}

TEST (PitchTracker, OctaveJumpInsideAPhraseIsHeldForSixBlocks)
{
    for (double rate : kRates)
    {
        EngineHarness h (rate);
        h.run (vowel (rate, 220.0, 0.3));
        std::vector<float> held, raw;
        h.run (vowel (rate, 440.0, 0.3), {},
               [&]
               {
                   held.push_back (h.heldPitchHz());
                   raw.push_back (h.analysis.pitch.rawPitch());
               });
        SCOPED_TRACE (rate);
        // From the first block whose window hears the octave, the median absorbs one block and
        // the hold six more; the eighth is accepted.
        size_t firstRawHigh = 0;
        while (firstRawHigh < raw.size() && raw[firstRawHigh] < 330.0f)
            ++firstRawHigh;
        size_t firstHigh = 0;
        while (firstHigh < held.size() && held[firstHigh] < 330.0f)
            ++firstHigh;
        ASSERT_LT (firstHigh, held.size());
        EXPECT_EQ (firstHigh - firstRawHigh, 7u);
        for (size_t i = 0; i < firstHigh; ++i)
            EXPECT_NEAR (held[i], 220.0f, 2.0f) << i;
        EXPECT_NEAR (held.back(), 440.0f, 2.0f);
    }
}

TEST (PitchTracker, QuietBlocksPublishNoPitchAndNoConfidence)
{
    EngineHarness h (48000.0);
    h.run (vowel (48000.0, 220.0, 0.3));
    ASSERT_GT (h.heldPitchHz(), 0.0f);
    // rms 0.001 is below the 0.0015 silence floor even though the tone is perfectly periodic.
    h.run (sine (48000.0, 220.0, 0.1, 0.001f * std::sqrt (2.0f)));
    EXPECT_FLOAT_EQ (h.heldPitchHz(), 0.0f);
    EXPECT_FLOAT_EQ (h.pitchConf(), 0.0f);
    EXPECT_FLOAT_EQ (h.blockPitch(), 0.0f);
}

// A tone under strong energy above 4 kHz still has a clear period below 1 kHz, but counts as unvoiced.
TEST (PitchTracker, StrongSibilanceCountsAsUnvoiced)
{
    for (double rate : kRates)
    {
        EngineHarness h (rate);
        const auto voice = mix ({sine (rate, 220.0, 0.4, 0.1f), sine (rate, 7000.0, 0.4, 0.2f)});
        h.run (voice);
        SCOPED_TRACE (rate);
        EXPECT_GT (h.analysis.pitch.features().highRatio, 0.35f);
        EXPECT_NEAR (h.analysis.pitch.rawPitch(), 220.0f, 1.0f);
        EXPECT_GT (h.pitchConf(), 0.8f);
        EXPECT_FLOAT_EQ (h.heldPitchHz(), 0.0f);
        EXPECT_FALSE (h.analysis.pitch.features().pitched);
    }
}

TEST (PitchTracker, AcceptedNotesFeedTheSungNoteHistogram)
{
    EngineHarness h (48000.0);
    // Stops before the first hop, which would take the histogram.
    h.run (vowel (48000.0, ostrel::test::noteHz (64), 0.04));
    ostrel::PitchTracker& tracker = h.analysis.pitch;
    ASSERT_LT (h.hops, 1);
    EXPECT_GT (tracker.sungNotes.total, 0.0f);
    EXPECT_FLOAT_EQ (tracker.sungNotes.weight[4], tracker.sungNotes.total);
}

// A soprano's top: B5 to F6 are confirmed at their pitch, none read an octave low.
TEST (PitchTracker, SopranoNotesUpToF6AreTrackedWithoutOctaveErrors)
{
    for (double rate : kRates)
        for (int note = 83; note <= 89; ++note)
            for (bool pulse : {false, true})
            {
                const auto hz = noteHz (note);
                EngineHarness h (rate);
                h.run (pulse ? vowel (rate, hz, 0.2) : sine (rate, hz, 0.2, 0.3f));
                SCOPED_TRACE (testing::Message() << rate << " Hz rate, note " << note << (pulse ? " pulse" : " sine"));
                EXPECT_NEAR (h.heldPitchHz(), hz, hz * 0.01);
                EXPECT_NEAR (h.blockPitch(), hz, hz * 0.01);
            }
}

// A tone whose second harmonic carries nearly all of it: the first dip of the difference function,
// at half the period, is shallow next to the one at the period, which the octave check takes.
TEST (PitchTracker, AShallowFirstDipGivesWayToTheDeeperOneAnOctaveBelow)
{
    for (double rate : kRates)
    {
        const auto fundamental = sine (rate, 150.0, 0.3, 0.08f);
        EngineHarness h (rate);
        h.run (mix ({sine (rate, 300.0, 0.3, 0.3f), fundamental}));
        SCOPED_TRACE (rate);
        EXPECT_NEAR (h.analysis.pitch.rawPitch(), 150.0f, 1.0f);
        EXPECT_NEAR (h.heldPitchHz(), 150.0f, 1.0f);
    }
}

// A note that starts with a fast scoop: while the blocks still disagree nothing is published, and
// the first pitch published is that of a block agreeing within 3 % with the one before. (At 48 kHz a
// block is short enough against the analysis window for the scoop's blocks to count as pitched.)
TEST (PitchTracker, ANewPhraseIsPublishedOnlyOnceTwoBlocksAgree)
{
    constexpr double rate = 48000.0;
    EngineHarness h (rate);
    h.run (vowel (rate, 220.0, 0.3));
    h.run (silence (rate, 0.1));

    // Up from 150 Hz by a factor of three over 120 ms (about 5 % a block), then held.
    std::vector<float> hz ((size_t) samplesFor (rate, 0.4));
    for (size_t i = 0; i < hz.size(); ++i)
        hz[i] = (float) (150.0 * std::pow (3.0, std::min (1.0, (double) i / rate / 0.12)));
    std::vector<float> tone (hz.size());
    double phase = 0.0;
    for (size_t i = 0; i < hz.size(); ++i)
    {
        phase += hz[i] / rate;
        const auto angle = 2.0 * std::numbers::pi * phase;
        tone[i] = 0.3f * (float) (std::sin (angle) + 0.5 * std::sin (2.0 * angle));
    }

    std::vector<float> raw, published;
    std::vector<bool> pitched;
    h.run (tone, {},
           [&]
           {
               raw.push_back (h.analysis.pitch.rawPitch());
               pitched.push_back (h.analysis.pitch.features().pitched);
               published.push_back (h.blockPitch());
           });
    size_t first = 0;
    while (first < published.size() && published[first] <= 0.0f)
        ++first;
    ASSERT_LT (first, published.size());
    ASSERT_GT (first, 0u);
    EXPECT_TRUE (pitched[first - 1]);
    EXPECT_LT (std::abs (raw[first] / raw[first - 1] - 1.0f), 0.03f);
    EXPECT_FLOAT_EQ (published[first], raw[first]);
    // Before it, usable blocks came in but none agreed with its predecessor.
    int disagreeing = 0;
    for (size_t b = 1; b < first; ++b)
        if (pitched[b] && pitched[b - 1])
        {
            EXPECT_GE (std::abs (raw[b] / raw[b - 1] - 1.0f), 0.03f) << b;
            ++disagreeing;
        }
    EXPECT_GT (disagreeing, 1);
}
} // namespace
