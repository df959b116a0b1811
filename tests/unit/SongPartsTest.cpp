// The four song parts: their stored form, edits recorded into the active part, switching and restore.
#include "tests/support/StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostrel::test;

constexpr int v0Lvl = 2, v1Pan = 11, singer = 56;
// The part parameter counts from 1, with 0 for off, while the session's part indices count from 0:
// verse 1.0 is part 0 and chorus 3.0 is part 2.
constexpr float verse = 1.0f, chorus = 3.0f;

class SongParts : public StateTest
{
protected:
    OstrelProcessor p { Deliverable::midi };

    // Gives a part a snapshot of the current values, as the editor does.
    void snapshotPart (int part)
    {
        for (int i = 0; i < OstrelProcessor::numPartIds; ++i)
            p.session().setPartValue (part, i, p.parameters().partRaw (i)->load());
        p.session().setHasPart (part, true);
    }

    // Restores a state whose "parts" property is `parts`.
    void restoreParts (const juce::String& parts)
    {
        // The source's v0Lvl of 33 lets a test tell values restored from this state from those p
        // held before.
        OstrelProcessor source (Deliverable::midi);
        setPlain (source, "v0Lvl", 33.0f);
        restoreState (p, editedState (source, [&] (juce::XmlElement& xml) { xml.setAttribute ("parts", parts); }));
    }
};

struct HostNotifications : juce::AudioProcessorParameter::Listener
{
    int count = 0;
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}
};

TEST_F (SongParts, FreshPartsJson)
{
    const auto v = p.session().partsVar();
    EXPECT_EQ (juce::JSON::toString (v["names"], true), R"(["Verse", "Lift", "Chorus", "Ad-lib"])");
    EXPECT_EQ (juce::JSON::toString (v["has"], true), "[false, false, false, false]");
    EXPECT_EQ (juce::JSON::toString (v["vals"], true), "[[], [], [], []]");
    ASSERT_EQ (v["ids"].size(), 61);
    EXPECT_EQ (v["ids"][0].toString(), "v0On");
    EXPECT_EQ (v["ids"][55].toString(), "v7Fmt");
    EXPECT_EQ (v["ids"][60].toString(), "arrange");
}

TEST_F (SongParts, EditsAreRecordedOnlyIntoTheSelectedPartWithASnapshot)
{
    snapshotPart (0);
    const auto before = p.session().partValue (0, v0Lvl);

    // Off: only the state flag.
    p.session().stateChanged.store (false);
    setPlain (p, "v0Lvl", 10.0f);
    EXPECT_TRUE (p.session().stateChanged.load());
    EXPECT_FLOAT_EQ (p.session().partValue (0, v0Lvl), before);

    // Chorus has no snapshot: nothing recorded anywhere.
    setPlain (p, "part", chorus);
    setPlain (p, "v0Lvl", 20.0f);
    EXPECT_FLOAT_EQ (p.session().partValue (0, v0Lvl), before);
    EXPECT_FALSE (p.session().hasPart (2));

    // Verse has one: part parameters are recorded, others are not.
    setPlain (p, "part", verse);
    setPlain (p, "v0Lvl", 30.0f);
    setPlain (p, "mix", 40.0f);
    EXPECT_FLOAT_EQ (p.session().partValue (0, v0Lvl), 30.0f);
}

TEST_F (SongParts, SwitchingAppliesTheSnapshotOnceAndOnlyWhatDiffers)
{
    snapshotPart (0);
    snapshotPart (2);
    p.session().setPartValue (2, v1Pan, -45.0f);
    p.session().setPartValue (2, v0Lvl, plainValue (p, "v0Lvl") + 0.00005f); // within 1e-4: left alone
    // No part is selected yet, so this edit reaches neither snapshot. It comes before the
    // listeners are attached, so it is not counted either.
    setPlain (p, "v1Pan", 0.0f);

    HostNotifications lvl, pan;
    p.parameters().tree().getParameter ("v0Lvl")->addListener (&lvl);
    p.parameters().tree().getParameter ("v1Pan")->addListener (&pan);

    setPlain (p, "part", verse);
    // The parameter change only selects the part; timerCallback applies its snapshot. Verse
    // already matches the live values, so this pass must notify nobody, and the single pan change
    // counted below, 0 to -45, comes from Chorus.
    p.timerCallback();
    setPlain (p, "part", chorus);
    p.timerCallback();
    EXPECT_FLOAT_EQ (plainValue (p, "v1Pan"), -45.0f);
    EXPECT_EQ (pan.count, 1);
    EXPECT_EQ (lvl.count, 0);
    // Applying is not an edit: the Chorus snapshot keeps its own values.
    EXPECT_FLOAT_EQ (p.session().partValue (2, v1Pan), -45.0f);

    // The same part again does nothing until the selection changes.
    setPlain (p, "v1Pan", 10.0f); // recorded into Chorus
    // Puts the snapshot back to -45 while the live value is 10, so applying Chorus a second time
    // would show as -45.
    p.session().setPartValue (2, v1Pan, -45.0f);
    p.timerCallback();
    EXPECT_FLOAT_EQ (plainValue (p, "v1Pan"), 10.0f);

    // The parameters keep plain pointers to the listeners, which die with this function while p
    // lives on in the fixture. The checks above are EXPECTs, which do not return early, so a
    // failed one still reaches the removal.
    p.parameters().tree().getParameter ("v0Lvl")->removeListener (&lvl);
    p.parameters().tree().getParameter ("v1Pan")->removeListener (&pan);
}

TEST_F (SongParts, NamesAreCappedAndSavingBumpsTheRevision)
{
    p.session().setPartName (1, "A very long name for a song part");
    p.session().setPartName (7, "ignored");
    // The cap is 24 characters, so the cut falls inside the word "song".
    EXPECT_EQ (p.session().partName (1), "A very long name for a s");
    EXPECT_EQ (p.session().partName (1).length(), SessionState::maxPartNameLength);

    const auto revision = p.session().partsRevision.load();
    p.session().savePartsToState();
    EXPECT_EQ (p.session().partsRevision.load(), revision + 1);
    EXPECT_EQ (juce::JSON::parse (p.session().stateProperty ("parts").toString())["names"][1].toString(), p.session().partName (1));
}

// Row values pair with ids by position: -200 goes to v1Pan, 90 to v0Lvl, 5 to the unknown pitchSt
// and is dropped, and the infinite 1e999 to v0Det. The string "1" counts as true for Chorus, while
// Ad-lib's true has no effect because its row is 0, not an array.
TEST_F (SongParts, RestoreReadsEachPartByTheRules)
{
    // Lift: has, ids in another order, an unknown id, values out of range and one non-finite.
    // Chorus: has with an empty row. Ad-lib: no row at all.
    restoreParts (R"({"names": ["Intro", "A name far longer than the page allows", 7],
                      "has": [false, true, "1", true],
                      "vals": [[], [-200, 90, 5, 1e999], [], 0],
                      "ids": ["v1Pan", "v0Lvl", "pitchSt", "v0Det"]})");

    EXPECT_EQ (p.session().partName (0), "Intro");
    EXPECT_EQ (p.session().partName (1), "A name far longer than t");
    EXPECT_EQ (p.session().partName (2), "7");
    EXPECT_EQ (p.session().partName (3), "Ad-lib");

    EXPECT_FALSE (p.session().hasPart (0));
    ASSERT_TRUE (p.session().hasPart (1));
    EXPECT_FLOAT_EQ (p.session().partValue (1, v1Pan), -100.0f); // held to the pan range
    EXPECT_FLOAT_EQ (p.session().partValue (1, v0Lvl), 90.0f);
    EXPECT_FLOAT_EQ (p.session().partValue (1, 3), plainValue (p, "v0Det")); // non-finite: the current value
    EXPECT_FLOAT_EQ (p.session().partValue (1, singer), plainValue (p, "singer"));

    ASSERT_TRUE (p.session().hasPart (2));
    // An empty row still makes a snapshot, filled for every id from the live parameters.
    for (int i = 0; i < OstrelProcessor::numPartIds; ++i)
        EXPECT_FLOAT_EQ (p.session().partValue (2, i), p.parameters().partRaw (i)->load()) << i;
    EXPECT_FLOAT_EQ (p.session().partValue (2, v0Lvl), 33.0f); // the restored value, not the old one
    EXPECT_FALSE (p.session().hasPart (3));
}

TEST_F (SongParts, RowsWithoutIdsFollowThePartIdOrder)
{
    // Without ids, position i holds part id i: 20 at 2 is v0Lvl, 3 at 56 is singer and 2 at 60 is
    // the last id. The two 99s lie past the 61 ids and have no parameter to go to.
    restoreParts (R"({"has": [true], "vals": [[1, 3, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, 3, 0, 0, 0, 2, 99, 99]]})");
    ASSERT_TRUE (p.session().hasPart (0));
    EXPECT_FLOAT_EQ (p.session().partValue (0, 0), 1.0f);
    EXPECT_FLOAT_EQ (p.session().partValue (0, v0Lvl), 20.0f);
    EXPECT_FLOAT_EQ (p.session().partValue (0, singer), 3.0f);
    EXPECT_FLOAT_EQ (p.session().partValue (0, 60), 2.0f);
}

TEST_F (SongParts, UnusablePartsResetEverythingAndStillTellThePage)
{
    // Text that is not JSON, JSON that is an array rather than an object, and very deep nesting
    // all end in the same defaults.
    for (const char* parts : { "", "not json", "[1, 2]", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]" })
    {
        // Each pass needs its own snapshot and changed name, since the restore in the pass before
        // has reset both.
        snapshotPart (1);
        p.session().setPartName (0, "Old");
        const auto revision = p.session().partsRevision.load();
        restoreParts (parts);
        EXPECT_FALSE (p.session().hasPart (1)) << parts;
        EXPECT_EQ (p.session().partName (0), "Verse") << parts;
        EXPECT_NE (p.session().partsRevision.load(), revision) << parts;
    }
}

TEST_F (SongParts, RestoreDoesNotReapplyASnapshotOverTheRestoredValues)
{
    OstrelProcessor source (Deliverable::midi);
    // Set while no part is selected, so 30 is not recorded. Chorus then gets -45 and is selected
    // without a timerCallback here, which leaves the live value and the selected part's snapshot
    // apart when the state is saved.
    setPlain (source, "v1Pan", 30.0f);
    source.session().setPartValue (2, v1Pan, -45.0f);
    source.session().setHasPart (2, true);
    setPlain (source, "part", chorus);
    const auto block = saveState (source);

    restoreState (p, block);
    p.timerCallback();
    EXPECT_FLOAT_EQ (plainValue (p, "v1Pan"), 30.0f);
    // The restore marks the restored selection as already handled, in the parameter's count from
    // 1. Otherwise the callback would see a switch from off to Chorus and replace 30 with -45.
    EXPECT_EQ (p.session().lastPartForTests(), 3);
}
} // namespace
