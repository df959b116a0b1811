// The timer's live push: "meters" from the engine's and the processor's published values, and a
// finished quick analysis sent once.
#include "tests/support/PageTest.h"

#include <gtest/gtest.h>

namespace
{
using ostrel::test::keysOf;

// Each test writes values straight into the state that the engine and the processor publish, fires
// one timer tick by hand and reads the messages the page received, so no audio has to be
// processed. SetUp dispatches "ready" before every test. Some published values are consumed by the
// tick that sends them, so the number of ticks in a test is part of what it checks.
class PageMeters : public ostrel::test::PageTest
{
protected:
    void SetUp() override { channel.dispatch ("ready", {}); }

    // Clearing first means the message returned can only come from this tick. Every call is
    // exactly one tick, which matters for values that a tick uses up.
    juce::var tickMeters()
    {
        page.clear();
        channel.tick();
        return page.last ("meters");
    }

};

TEST_F (PageMeters, CarryTheFortyFiveValuesInOrder)
{
    auto& eng = internals (proc).engine;
    eng.published.bandCount.store (3);
    // All 64 slots are filled while the count says 3, so the array sizes checked below follow
    // bandCount and not the data.
    for (int b = 0; b < 64; ++b)
    {
        eng.published.bandLevel[(size_t) b].store (0.01f * (float) b);
        eng.published.bandFreq[(size_t) b].store (100.0f + (float) b);
    }
    eng.published.voiceNote[2].store (64);
    eng.published.heldPitchHz.store (220.0f);
    eng.published.songBar.store (7);
    internals (proc).published().guardCount.store (2);
    internals (proc).published().playing.store (true);

    const auto m = tickMeters();
    // The comparison is sensitive to order: a key added, dropped or moved fails here.
    EXPECT_EQ (keysOf (m),
               juce::StringArray ({ "env",      "freq",     "cls",      "specIn",    "specOut",  "chord",    "keyRoot",
                                    "keyMinor", "keyConf",  "keyState", "keyCand",   "provRoot", "provMinor", "clarity",
                                    "harmSrc",  "chordConf", "harmNotes", "latencyMs", "sc",      "step",     "inDb",
                                    "outDb",    "pitch",    "voicing",  "midiNotes", "section",  "loops",    "bar",
                                    "playing",  "bpm",      "measSlot", "measDb",    "measSec",  "soloDb",   "guard",
                                    "ceilDb",   "eoDb",     "bpb",      "cycOn",     "cycStart", "cycEnd",   "songRec",
                                    "songBars", "anState",  "anProgress" }));

    ASSERT_EQ (m["env"].size(), 3);
    // The levels are floats widened to double, so 0.01f * 2 is only near 0.02.
    EXPECT_NEAR (static_cast<double> (m["env"][2]), 0.02, 1e-6);
    EXPECT_NEAR (static_cast<double> (m["freq"][1]), 101.0, 1e-6);
    EXPECT_EQ (m["cls"].size(), 4);
    EXPECT_EQ (m["specIn"].size(), 64);
    EXPECT_EQ (m["specOut"].size(), 64);
    ASSERT_EQ (m["harmNotes"].size(), 8);
    EXPECT_EQ (static_cast<int> (m["harmNotes"][2]), 64);
    EXPECT_TRUE (m["harmNotes"][0].isInt());
    EXPECT_DOUBLE_EQ (static_cast<double> (m["pitch"]), 220.0);
    EXPECT_EQ (static_cast<int> (m["songBars"]), 7);
    EXPECT_EQ (static_cast<int> (m["guard"]), 2);
    EXPECT_TRUE (static_cast<bool> (m["playing"]));
    EXPECT_TRUE (m["keyRoot"].isInt());
    EXPECT_TRUE (m["keyConf"].isDouble());

    // More bands than the engine has are never read.
    eng.published.bandCount.store (500);
    EXPECT_EQ (tickMeters()["env"].size(), 64);
}

TEST_F (PageMeters, NameTheFollowedChord)
{
    // A root of -1 gives an empty name even with a valid type. Root 14 wraps round the octave to
    // 2, hence D, and the type -2 adds no suffix, as type 0 does.
    const struct
    {
        int root, type;
        const char* name;
    } cases[] { { -1, 3, "" }, { 9, 3, "Am7" }, { 0, 0, "C" }, { 1, 4, "C#maj7" }, { 7, 9, "Gsus2" }, { 14, -2, "D" } };
    for (const auto& c : cases)
    {
        internals (proc).engine.published.chordRoot.store (c.root);
        internals (proc).engine.published.chordType.store (c.type);
        EXPECT_EQ (tickMeters()["chord"].toString(), c.name) << c.root << " " << c.type;
    }
}

TEST_F (PageMeters, ReportTheLimiterReductionOnceAndTheLatency)
{
    internals (proc).published().ceilDb.store (-3.5f);
    EXPECT_DOUBLE_EQ (static_cast<double> (tickMeters()["ceilDb"]), -3.5);
    // Nothing is stored between the two ticks: the first one took the -3.5 and left 0 behind.
    EXPECT_DOUBLE_EQ (static_cast<double> (tickMeters()["ceilDb"]), 0.0);

    proc.prepareToPlay (44100.0, 256);
    proc.updateReportedLatency();
    EXPECT_NEAR ((double) tickMeters()["latencyMs"], proc.published().reportedLatency.load() * 1000.0 / 44100.0, 1e-9);
}

TEST_F (PageMeters, AFinishedAnalysisIsSentOnce)
{
    auto& eng = internals (proc).engine;
    eng.published.learnState.store (1);
    channel.tick();
    EXPECT_FALSE (page.ids().contains ("analysis")) << "still running";

    // The results are stored before the state turns to 2, because the tick that sees 2 sends them.
    eng.published.learnResult.vowel.store (0.6f);
    eng.published.learnResult.levelDb.store (-14.0f);
    eng.published.learnResult.keyRoot.store (9);
    eng.published.songPresent.store (true);
    eng.published.learnState.store (2);
    page.clear();
    channel.tick();
    EXPECT_EQ (page.ids(), juce::StringArray ({ "meters", "analysis" }));
    const auto a = page.last ("analysis");
    EXPECT_EQ (keysOf (a), juce::StringArray ({ "vowel", "cons", "sib", "hf", "levelDb", "keyRoot", "keyMinor", "keyConf", "sc" }));
    EXPECT_NEAR (static_cast<double> (a["vowel"]), 0.6, 1e-6);
    EXPECT_DOUBLE_EQ (static_cast<double> (a["levelDb"]), -14.0);
    EXPECT_EQ (static_cast<int> (a["keyRoot"]), 9);
    EXPECT_TRUE (static_cast<bool> (a["sc"]));
    // Sending puts the state back from 2 to 0, which is why the next tick carries no analysis.
    EXPECT_EQ (eng.published.learnState.load(), 0);

    page.clear();
    channel.tick();
    EXPECT_FALSE (page.ids().contains ("analysis"));
}
} // namespace
