// The song map: which sections are kept, how their overrides are held, and which section plays.
#include "tests/support/StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostrel::test;

class SongMap : public StateTest
{
protected:
    OstrelProcessor p { Deliverable::midi };

    void setMap (const juce::String& json) { p.session().setSectionsFromVar (juce::JSON::parse (json)); }
};

// Mirrors the engine record's nine fields the song map may change.
struct Record
{
    // -1 marks a field that no override has written. It works as a marker because none of the
    // expected values below is -1.
    int bands = -1;
    float release = -1, sib = -1, width = -1, hold = -1, smear = -1, res = -1, formant = -1, morph = -1;
};

TEST_F (SongMap, EmptySectionsAreDroppedButTheTextIsKeptAsSent)
{
    // Only the third entry ends after it starts: 8 to 8 is empty and 8 to 4 runs backwards.
    const juce::String text = R"({"bpb":4,"list":[{"name":"Gap","start":8,"end":8},{"start":8,"end":4},)"
                              R"({"start":0,"end":8,"type":"verse","b0":0,"b1":2}]})";
    setMap (text);
    ASSERT_EQ (p.session().sectionsCopy().size(), 1u);
    EXPECT_DOUBLE_EQ (p.session().sectionsCopy()[0].start, 0.0);
    EXPECT_DOUBLE_EQ (p.session().sectionsCopy()[0].end, 8.0);
    EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (p.session().stateProperty ("sections").toString())),
               juce::JSON::toString (juce::JSON::parse (text)));
}

TEST_F (SongMap, OverridesAreClampedAndTheLastOfAnIdWins)
{
    // Values are held to a range and bands is also cut to a whole number, so 63.9 gives 63, not
    // 64, while 3.7 is raised to the minimum of 8. A numeric string counts as a number. The
    // infinite 1e999 leaves bands unset without spoiling the release beside it, and names outside
    // the nine fields, such as pitchSt and mix, change nothing here.
    const struct
    {
        const char* ov;
        Record expected;
    } cases[] {
        { R"({"bands": 100, "release": 1})", { .bands = 64, .release = 5 } },
        { R"({"bands": 8.9})", { .bands = 8 } },
        { R"({"bands": 3.7, "release": 1000})", { .bands = 8, .release = 400 } },
        { R"({"bands": 63.9})", { .bands = 63 } },
        { R"({"sib": 150, "width": -5, "hold": 50, "smear": 101, "res": 0, "morph": 100.5})",
          { .sib = 100, .width = 0, .hold = 50, .smear = 100, .res = 0, .morph = 100 } },
        { R"({"formant": -20})", { .formant = -12 } },
        { R"({"formant": 30, "pitchSt": 7, "mix": 0})", { .formant = 12 } },
        { R"({"bands": "24"})", { .bands = 24 } },
        { R"({"bands": 1e999, "release": 50})", { .release = 50 } },
    };

    for (const auto& c : cases)
    {
        setMap (juce::String (R"({"list":[{"start":0,"end":4,"ov":)") + c.ov + "}]}");
        ASSERT_EQ (p.session().sectionsCopy().size(), 1u) << c.ov;
        // A new record for each case, since applyTo leaves unset fields as they were and an older
        // value would hide that.
        Record record;
        p.session().sectionsCopy()[0].resolved.applyTo (record);
        EXPECT_EQ (record.bands, c.expected.bands) << c.ov;
        EXPECT_FLOAT_EQ (record.release, c.expected.release) << c.ov;
        EXPECT_FLOAT_EQ (record.sib, c.expected.sib) << c.ov;
        EXPECT_FLOAT_EQ (record.width, c.expected.width) << c.ov;
        EXPECT_FLOAT_EQ (record.hold, c.expected.hold) << c.ov;
        EXPECT_FLOAT_EQ (record.smear, c.expected.smear) << c.ov;
        EXPECT_FLOAT_EQ (record.res, c.expected.res) << c.ov;
        EXPECT_FLOAT_EQ (record.formant, c.expected.formant) << c.ov;
        EXPECT_FLOAT_EQ (record.morph, c.expected.morph) << c.ov;
    }

    // A JSON object keeps one value per name; overrides given one after another resolve in order.
    ostrel::SectionOverrides overrides;
    overrides.set ("bands", 12);
    overrides.set ("bands", 40);
    EXPECT_EQ (overrides.bands, 40);
}

TEST_F (SongMap, TheFirstSectionHoldingThePositionPlays)
{
    // The first two sections overlap from 8 to 16 and nothing covers 32 to 40. A section includes
    // its start but not its end: 8.0 lies in both and goes to index 0, the earlier in the list,
    // while 16.0 has left the first and gives index 1.
    setMap (R"({"list":[{"start":0,"end":16},{"start":8,"end":32},{"start":40,"end":48}]})");
    const struct
    {
        double position;
        int index;
    } cases[] { { -0.1, -1 }, { 0.0, 0 }, { 8.0, 0 }, { 15.999, 0 }, { 16.0, 1 }, { 32.0, -1 }, { 40.0, 2 }, { 48.0, -1 } };

    ostrel::EngineParams record;
    // -1 is a real answer, meaning no section holds the position. An empty result becomes -2,
    // which no case expects, so it cannot pass for a gap.
    for (const auto& c : cases)
        EXPECT_EQ (p.session().tryApplySection (c.position, record).value_or (-2), c.index) << c.position;
}

TEST_F (SongMap, NonFiniteBoundsAreDroppedAndTheListIsCapped)
{
    // Built as objects, because JSON text cannot write NaN. A DynamicObject is reference counted,
    // so this bare pointer has no owner until the juce::var made from it below takes hold.
    auto* list = new juce::DynamicObject();
    juce::Array<juce::var> items;
    const auto item = [] (double start, double end)
    {
        auto* section = new juce::DynamicObject();
        section->setProperty ("start", start);
        section->setProperty ("end", end);
        return juce::var (section);
    };
    items.add (item (-std::numeric_limits<double>::infinity(), 4.0));
    items.add (item (0.0, std::numeric_limits<double>::quiet_NaN()));
    // Items run 0 to 1, 1 to 2 and so on, so a start value tells which item was kept. A last start
    // of maxSongSections - 1 shows that the two dropped items took no places under the cap.
    for (int i = 0; i < ostrel::maxSongSections + 50; ++i)
        items.add (item (i, i + 1));
    list->setProperty ("list", items);

    p.session().setSectionsFromVar (juce::var (list));
    ASSERT_EQ ((int) p.session().sectionsCopy().size(), ostrel::maxSongSections);
    EXPECT_DOUBLE_EQ (p.session().sectionsCopy().front().start, 0.0);
    EXPECT_DOUBLE_EQ (p.session().sectionsCopy().back().start, ostrel::maxSongSections - 1.0);

    // The stored text keeps the items read (the two dropped ones too), not the unused rest.
    const auto stored = juce::JSON::parse (p.session().stateProperty ("sections").toString());
    EXPECT_EQ (stored["list"].size(), ostrel::maxSongSections + 2);
}

TEST_F (SongMap, RestoreReplacesTheListAndAStateWithoutOneClearsIt)
{
    OstrelProcessor source (Deliverable::midi);
    source.session().setSectionsFromVar (juce::JSON::parse (R"({"list":[{"start":4,"end":12,"ov":{"width":70}}]})"));
    const auto withMap = saveState (source);
    const auto withoutMap = editedState (source, [] (juce::XmlElement& xml) { xml.removeAttribute ("sections"); });
    const auto emptyMap = editedState (source, [] (juce::XmlElement& xml) { xml.setAttribute ("sections", ""); });

    restoreState (p, withMap);
    ASSERT_EQ (p.session().sectionsCopy().size(), 1u);
    EXPECT_FLOAT_EQ (*p.session().sectionsCopy()[0].resolved.width, 70.0f);

    // The previous project's map never stays active, unsaved, in the next one.
    for (const auto* state : { &withoutMap, &emptyMap })
    {
        // Set again on each pass, because the first restore has cleared the map and the second
        // would otherwise prove nothing.
        setMap (R"({"list":[{"start":0,"end":2},{"start":2,"end":3}]})");
        restoreState (p, *state);
        EXPECT_TRUE (p.session().sectionsCopy().empty());
        // The second state does carry the attribute, yet no property may remain after its restore.
        EXPECT_FALSE (p.parameters().tree().state.hasProperty ("sections"));
    }
}
} // namespace
