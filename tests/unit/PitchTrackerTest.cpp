// Pitch tracking on synthetic voices at the common sample rates.
#include "tests/support/EngineHarness.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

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
} // namespace
