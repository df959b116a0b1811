// Quick analysis, key relearn, song recording and song parts as the page drives them.
#include "tests/support/PageTest.h"

#include <gtest/gtest.h>

namespace
{
using ostrel::test::keysOf;

using ostrel::test::json;

// The tests send page events and then read the engine's request flags and published values
// directly. Results that a running analysis or recording would publish are stored by hand first.
class SongEvents : public ostrel::test::PageTest
{
protected:
};

TEST_F (SongEvents, AnalyzeAndCancel)
{
    auto& eng = internals (proc).engine;
    // A leftover progress value, so that the 0 read after "analyze" can only come from a reset.
    eng.published.learnProgress.store (0.7f);
    send ("analyze");
    EXPECT_TRUE (eng.requests.learnRequest.load());
    EXPECT_EQ (eng.published.learnProgress.load(), 0.0f);

    // Cancelling a running analysis returns it to idle; a finished one keeps its result.
    eng.published.learnState.store (1);
    send ("analyzeCancel");
    EXPECT_FALSE (eng.requests.learnRequest.load());
    EXPECT_EQ (eng.published.learnState.load(), 0);

    // State 2 is the finished one: cancelling withdraws the new request but must not throw away
    // the result already there.
    eng.published.learnState.store (2);
    send ("analyze");
    send ("analyzeCancel");
    EXPECT_FALSE (eng.requests.learnRequest.load());
    EXPECT_EQ (eng.published.learnState.load(), 2);

    send ("keyRelearn");
    EXPECT_TRUE (eng.requests.keyRelearn.load());
    // None of these events answers the page.
    EXPECT_TRUE (page.events.empty());
}

TEST_F (SongEvents, RecordingStartsCleanAndStopsWithTheBarStatistics)
{
    auto& eng = internals (proc).engine;
    // Leftovers of an earlier take, which "songStart" has to wipe; bar -1 means that no bar has
    // been recorded yet.
    eng.published.songStats.frames[3].store (9.0f);
    eng.published.songBar.store (40);
    send ("songStart");
    EXPECT_TRUE (eng.requests.songRec.load());
    EXPECT_EQ (eng.published.songBar.load(), -1);
    EXPECT_EQ (eng.published.songStats.frames[3].load(), 0.0f);

    // Nothing recorded: five empty arrays.
    send ("songStop");
    EXPECT_FALSE (eng.requests.songRec.load());
    auto stats = page.last ("songStats");
    EXPECT_EQ (keysOf (stats), juce::StringArray ({ "frames", "hopSec", "vowel", "cons", "sib", "rms", "beatsPerBar" }));
    for (const auto* row : { "frames", "vowel", "cons", "sib", "rms" })
    {
        ASSERT_TRUE (stats[row].isArray()) << row;
        EXPECT_EQ (stats[row].size(), 0) << row;
    }
    // One hop is 256 samples at 48 kHz, about 5.33 ms.
    EXPECT_DOUBLE_EQ (static_cast<double> (stats["hopSec"]), 256.0 / 48000.0);
    EXPECT_EQ (static_cast<int> (stats["beatsPerBar"]), 4);

    // Bars 0..n-1 of each array, at most 512.
    send ("songStart");
    eng.published.songStats.frames[0].store (360.0f);
    eng.published.songStats.rms[2].store (0.25f);
    // songBar is the index of the last bar, not a count, so 2 gives three entries per array.
    eng.published.songBar.store (2);
    internals (proc).published().beatsPerBar.store (3);
    send ("songStop");
    stats = page.last ("songStats");
    EXPECT_EQ (stats["frames"].size(), 3);
    EXPECT_DOUBLE_EQ (static_cast<double> (stats["frames"][0]), 360.0);
    EXPECT_DOUBLE_EQ (static_cast<double> (stats["rms"][2]), 0.25);
    EXPECT_EQ (static_cast<int> (stats["beatsPerBar"]), 3);

    // Bar 600 would make 601 entries; the arrays stop at 512.
    eng.published.songBar.store (600);
    send ("songStop");
    EXPECT_EQ (page.last ("songStats")["sib"].size(), 512);
}

TEST_F (SongEvents, ChainOrderOfThirteenSlots)
{
    const auto identity = proc.session().requestedChainOrder();
    // In turn: one entry too few, one too many, 11 twice with 12 left out, 13 out of range, an
    // object and a bare number. A valid order names each slot from 0 to 12 exactly once, and
    // anything else leaves the current order as it was.
    for (const auto* payload : { "[0,1,2,3,4,5,6,7,8,9,10,11]", "[0,1,2,3,4,5,6,7,8,9,10,11,12,12]",
                                 "[0,1,2,3,4,5,6,7,8,9,10,11,11]", "[0,1,2,3,4,5,6,7,8,9,10,11,13]", "{}", "7" })
    {
        send ("fxOrder", json (payload));
        EXPECT_EQ (proc.session().requestedChainOrder(), identity) << payload;
    }
    // Either the property was never written or it still spells out the default order.
    EXPECT_TRUE (proc.session().stateProperty ("fxOrder").isVoid() || proc.session().stateProperty ("fxOrder") == "0,1,2,3,4,5,6,7,8,9,10,11,12");

    // The last entry is the text "0", which is accepted as a number.
    send ("fxOrder", json (R"([12,11,10,9,8,7,6,5,4,3,2,1,"0"])"));
    // The order is packed with four bits per position, the first in the lowest: 12 comes first and
    // gives the final C, while 0 comes last and ends up as the leading digit.
    EXPECT_EQ (proc.session().requestedChainOrder(), 0x0123456789ABCull);
    EXPECT_EQ (proc.session().stateProperty ("fxOrder").toString(), "12,11,10,9,8,7,6,5,4,3,2,1,0");
}

TEST_F (SongEvents, GridAndSongMapReachTheProcessor)
{
    send ("grid", json (R"({"map":[20,-3]})"));
    // Map values are limited to 0..15, so 20 becomes 15 and -3 becomes 0.
    EXPECT_EQ (static_cast<int> (proc.session().gridToVar()["map"][0]), 15);
    EXPECT_EQ (static_cast<int> (proc.session().gridToVar()["map"][1]), 0);

    send ("sections", json (R"({"list":[{"start":0,"end":16,"ov":{"bands":12}}],"bpb":4})"));
    EXPECT_EQ (proc.session().sectionsCopy().size(), 1u);
    // The state property holds the map as JSON text, so it has to be parsed before it can be
    // compared.
    EXPECT_EQ (static_cast<int> (juce::JSON::parse (proc.session().stateProperty ("sections").toString())["list"][0]["ov"]["bands"]), 12);

    // A song map far beyond what the page builds is not taken.
    juce::MemoryOutputStream huge;
    huge << "{\"list\":[";
    // Builds 4000 back-to-back sections of length 4, the last one ending at 16000.
    for (int i = 0; i < 4000; ++i)
        huge << (i > 0 ? "," : "") << "{\"start\":" << i * 4 << ",\"end\":" << i * 4 + 4
             << ",\"ov\":{\"bands\":8,\"release\":20,\"sib\":10,\"width\":50}}";
    huge << "],\"bpb\":4}";
    send ("sections", juce::JSON::parse (huge.toString()));
    // Still the single section sent before: a refused map leaves the earlier one in place instead
    // of emptying it.
    EXPECT_EQ (proc.session().sectionsCopy().size(), 1u);
}

TEST_F (SongEvents, PartsStoreClearAndRename)
{
    // The host call takes a value normalized to 0..1, so the plain -45 is converted first.
    proc.parameters().tree().getParameter ("v1Pan")->setValueNotifyingHost (
        proc.parameters().tree().getParameter ("v1Pan")->convertTo0to1 (-45.0f));
    const auto pan = Parameters::partIds().indexOf ("v1Pan");

    // Cleared so that the flag checked below can only have been set by the store.
    proc.session().stateChanged.store (false);
    auto revision = proc.session().partsRevision.load();
    send ("parts", json (R"({"op":"store","i":2})"));
    EXPECT_TRUE (proc.session().hasPart (2));
    EXPECT_TRUE (proc.session().stateChanged.load());
    // The pre-increment moves the expected value along, so each accepted operation must raise the
    // revision by exactly one.
    EXPECT_EQ (proc.session().partsRevision.load(), ++revision) << "the next tick sends \"parts\"";
    EXPECT_TRUE (static_cast<bool> (juce::JSON::parse (proc.session().stateProperty ("parts").toString())["has"][2]));
    // The tolerance allows for rounding on the way to the normalized value and back.
    EXPECT_NEAR (proc.session().partValue (2, pan), -45.0f, 1e-4);
    // A stored part is a copy of every part parameter, so each one must equal the live value
    // exactly.
    for (int i = 0; i < OstrelProcessor::numPartIds; ++i)
        EXPECT_EQ (proc.session().partValue (2, i), proc.parameters().partRaw (i)->load());

    send ("parts", json (R"({"op":"clear","i":2})"));
    EXPECT_FALSE (proc.session().hasPart (2));
    EXPECT_EQ (proc.session().partsRevision.load(), ++revision);
    proc.session().stateChanged.store (false);

    // A blank or absent name falls back to the default of that part, "Chorus" for 2 and "Ad-lib"
    // for 3. Other names are trimmed and then cut to 24 characters, which is why "night" loses its
    // last letter.
    const struct
    {
        const char* payload;
        int part;
        const char* name;
    } renames[] {
        { R"({"op":"rename","i":2,"name":"   "})", 2, "Chorus" },
        { R"({"op":"rename","i":0,"name":"  Second verse of the night, louder  "})", 0, "Second verse of the nigh" },
        { R"({"op":"rename","i":3})", 3, "Ad-lib" },
        { R"({"op":"rename","i":1,"name":"Bridge"})", 1, "Bridge" },
    };
    for (const auto& r : renames)
    {
        send ("parts", json (r.payload));
        EXPECT_EQ (proc.session().partName (r.part), r.name) << r.payload;
        EXPECT_EQ (proc.session().partsRevision.load(), ++revision);
    }
    EXPECT_FALSE (proc.session().stateChanged.load()) << "a name is not a parameter change";

    // Indices outside 0..3 and other operations change nothing.
    const auto names = juce::JSON::toString (proc.session().partsVar()["names"]);
    // Cleared again so that any refused payload that still stored something would show.
    proc.session().stateChanged.store (false);
    // 1e12 does not fit an int, so it must be refused before a conversion could turn it into a
    // valid index.
    for (const auto* payload : { R"({"op":"store","i":4})", R"({"op":"store","i":-1})", R"({"op":"rename","i":4,"name":"x"})",
                                 R"({"op":"store","i":1e12})", R"({"op":"keep","i":1})", R"({"i":1})" })
        send ("parts", json (payload));
    EXPECT_EQ (juce::JSON::toString (proc.session().partsVar()["names"]), names);
    // Part 1 is the one to look at, since the payloads with an unknown or absent operation both
    // name it.
    EXPECT_FALSE (proc.session().hasPart (1));
    EXPECT_FALSE (proc.session().stateChanged.load());
    EXPECT_EQ (proc.session().partsRevision.load(), revision);
}
} // namespace
