// The quick analysis of four seconds of singing, and the per-bar song recording.
#include "tests/support/EngineHarness.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostrel::test;
using ostrel::QuickAnalysis;

constexpr double kRate = 48000.0;

// Repeats a phrase of 16 notes, 4 s long, until the requested time is filled. For 4.5 s that makes
// 18 notes, the last two being the start of the phrase again. All notes belong to C major, which
// the key check relies on.
std::vector<float> cMajorMelody (double seconds)
{
    const std::vector<int> phrase{60, 64, 67, 64, 60, 62, 64, 65, 67, 69, 67, 65, 64, 62, 60, 59};
    std::vector<int> notes;
    while ((double) notes.size() * 0.25 < seconds)
        notes.push_back (phrase[notes.size() % phrase.size()]);
    return melody (kRate, notes, 0.25);
}

// Four seconds of non-silent blocks: 750 at 48 kHz, 690 at 44.1 kHz; pauses do not count.
TEST (QuickAnalysis, FinishesAfterFourSecondsOfSinging)
{
    for (double rate : {48000.0, 44100.0})
    {
        EngineHarness h (rate);
        h.e.requests.learnRequest = true;
        const double needed = 4.0 * rate / 256;
        int sung = 0, doneAt = -1;
        // Counts the non-silent blocks and keeps the count at which the analysis was first seen
        // done. The count comes from the analysis's own silence flag, so it matches what the
        // progress is measured by.
        const auto watch = [&]
        {
            if (!h.analysis.pitch.features().silent)
                ++sung;
            if (doneAt < 0 && h.e.published.learnState.load() == QuickAnalysis::done)
                doneAt = sung;
        };
        // Whole blocks, so that no block mixes singing and pause.
        const auto blocks = [rate] (int n) { return n * 256 / rate; };
        // 300 blocks are well short of the 690 or 750 needed, so the analysis must still be
        // running, at a progress of about 0.4 at 48 kHz.
        const auto voice = vowel (rate, 220.0, blocks (300));
        h.run (voice, {}, watch);
        EXPECT_EQ (h.e.published.learnState.load(), QuickAnalysis::running);
        const float progressBeforePause = h.e.published.learnProgress.load();
        EXPECT_NEAR (progressBeforePause, (float) (sung / needed), 1e-5f);
        // The singer pauses: progress waits.
        h.run (silence (rate, blocks (200)), {}, watch);
        EXPECT_FLOAT_EQ (h.e.published.learnProgress.load(), progressBeforePause);
        // Two more passes bring the total to about 900 blocks, enough to finish at either rate.
        // Progress must then stay at 1.
        for (int i = 0; i < 2; ++i)
            h.run (voice, {}, watch);
        // The last block is a whole one: 4 s at 44.1 kHz are 689.06 blocks, so it takes 690.
        EXPECT_EQ (doneAt, (int) std::ceil (needed)) << rate;
        EXPECT_FLOAT_EQ (h.e.published.learnProgress.load(), 1.0f);
    }
}

// Uses 4.5 s of signal where 4 s are needed, leaving room for blocks that count as silent.
TEST (QuickAnalysis, ProfilesTheVoiceAndFindsItsKey)
{
    EngineHarness h (kRate);
    h.e.requests.learnRequest = true;
    float loudest = 0.0f;
    h.run (cMajorMelody (4.5), {},
           [&]
           {
               // Follows the highest block level only while the analysis runs, because blocks
               // after its end must not affect the result. The reported level is this peak in dB,
               // not an average.
               if (h.e.published.learnState.load() == QuickAnalysis::running)
                   loudest = std::max (loudest, h.analysis.pitch.features().rms);
           });
    ASSERT_EQ (h.e.published.learnState.load(), QuickAnalysis::done);
    const auto& r = h.e.published.learnResult;
    EXPECT_GT (r.vowel.load(), 0.9f);
    EXPECT_LT (r.cons.load(), 0.1f);
    EXPECT_NEAR (r.vowel.load() + r.cons.load(), 1.0f, 1e-4f);
    EXPECT_LT (r.sib.load(), 0.05f);
    EXPECT_LT (r.hf.load(), 0.3f);
    EXPECT_NEAR (r.levelDb.load(), 20.0f * std::log10 (loudest), 0.01f);
    // Root 0 is C, and a minor flag of 0 means major.
    EXPECT_EQ (r.keyRoot.load(), 0);
    EXPECT_EQ (r.keyMinor.load(), 0);
    EXPECT_GT (r.keyConf.load(), 0.0f);

    // Noise: all consonant, all sibilant.
    EngineHarness noise (kRate);
    noise.e.requests.learnRequest = true;
    noise.run (whiteNoise (kRate, 4.5, 0.3f));
    ASSERT_EQ (noise.e.published.learnState.load(), QuickAnalysis::done);
    EXPECT_GT (noise.e.published.learnResult.cons.load(), 0.9f);
    EXPECT_GT (noise.e.published.learnResult.sib.load(), 0.9f);
    EXPECT_GT (noise.e.published.learnResult.hf.load(), 0.7f);
}

TEST (QuickAnalysis, CancelStopsAndANewRequestRestarts)
{
    EngineHarness h (kRate);
    h.e.requests.learnRequest = true;
    h.run (vowel (kRate, 220.0, 2.0));
    ASSERT_EQ (h.e.published.learnState.load(), QuickAnalysis::running);
    // The editor cancels a running analysis by storing idle.
    h.e.published.learnState = QuickAnalysis::idle;
    // With the 2 s before the cancel this makes 5 s, enough to finish had the analysis gone on.
    // Staying idle shows that it really stopped.
    h.run (vowel (kRate, 220.0, 3.0));
    EXPECT_EQ (h.e.published.learnState.load(), QuickAnalysis::idle);

    // A new request starts from zero: 2 s in it is half way, not done.
    h.e.requests.learnRequest = true;
    h.run (vowel (kRate, 220.0, 2.0));
    EXPECT_EQ (h.e.published.learnState.load(), QuickAnalysis::running);
    EXPECT_NEAR (h.e.published.learnProgress.load(), 0.5f, 0.01f);
    // A request during a running analysis also starts over. Had the earlier 2 s been kept,
    // progress would be near 1 here, not 0.5.
    h.e.requests.learnRequest = true;
    h.run (vowel (kRate, 220.0, 2.0));
    EXPECT_NEAR (h.e.published.learnProgress.load(), 0.5f, 0.01f);
}

// Each bar holds sums, not averages, so the checks divide by the bar's frame count.
TEST (SongRecording, SumsEachBarWhilePlaying)
{
    EngineHarness h (kRate);
    h.e.requests.songRec = true;
    h.transport.playing = true;
    h.transport.bpm = 120.0; // a 4/4 bar lasts 2 s: 375 blocks
    // Bar 0 sung, bar 1 half silent, bar 2 noise.
    h.run (concat (
        {vowel (kRate, 220.0, 2.0), vowel (kRate, 220.0, 1.0), silence (kRate, 1.0), whiteNoise (kRate, 2.0, 0.3f)}));
    EXPECT_EQ (h.e.published.songBar.load(), 2);
    const auto& st = h.e.published.songStats;
    EXPECT_NEAR (st.frames[0].load(), 375.0f, 1.0f);
    // Silent blocks are not counted: half a bar of singing gives half of 375. The wider tolerance
    // allows for blocks at the edges between sound and pause.
    EXPECT_NEAR (st.frames[1].load(), 187.5f, 1.5f);
    EXPECT_NEAR (st.frames[2].load(), 375.0f, 1.0f);
    EXPECT_NEAR (st.vowel[0].load() / st.frames[0].load(), 1.0f, 0.02f);
    EXPECT_NEAR (st.cons[2].load() / st.frames[2].load(), 1.0f, 0.02f);
    EXPECT_GT (st.sib[2].load() / st.frames[2].load(), 0.95f);
    EXPECT_NEAR (st.rms[0].load() / st.frames[0].load(), 0.2f / std::sqrt (2.0f), 0.01f);
    EXPECT_FLOAT_EQ (st.frames[3].load(), 0.0f);
}

// Recording needs both the request and a playing transport. Each pass sets just one of them, and
// neither may write a bar.
TEST (SongRecording, NothingWhileStoppedOrNotRecording)
{
    for (bool playing : {false, true})
    {
        EngineHarness h (kRate);
        h.transport.playing = playing;
        h.e.requests.songRec = !playing;
        h.run (vowel (kRate, 220.0, 1.0));
        EXPECT_EQ (h.e.published.songBar.load(), -1) << playing;
        EXPECT_FLOAT_EQ (h.e.published.songStats.frames[0].load(), 0.0f) << playing;
    }
}

// The position is in beats, and the bar is its whole number of bar lengths: 7.5 beats are bar 2 in
// three and bar 1 in four. There is room for 512 bars, so beat 2048 in four is past the end. A
// negative position must not be rounded to bar 0.
TEST (SongRecording, BarOfThePlayPosition)
{
    const struct
    {
        double position;
        int beatsPerBar, bar;
    } cases[]{{7.5, 3, 2}, {7.5, 4, 1}, {0.0, 4, 0}, {2047.9, 4, 511}, {2048.0, 4, -1}, {-0.5, 4, -1}};
    for (const auto& c : cases)
    {
        // Fresh counters for each case, so -1 can only mean that this call recorded nothing.
        ostrel::SongStats stats;
        std::atomic<int> last{-1};
        ostrel::BlockFeatures f;
        f.rms = 0.1f;
        // The block has to count as sound, because silent ones add no frame.
        f.silent = false;
        ostrel::recordSongBlock (stats, last, true, c.position, c.beatsPerBar, ostrel::RawClasses{}, f);
        EXPECT_EQ (last.load(), c.bar) << c.position;
        if (c.bar >= 0)
        {
            EXPECT_FLOAT_EQ (stats.frames[(size_t) c.bar].load(), 1.0f) << c.position;
        }
    }
}
} // namespace
