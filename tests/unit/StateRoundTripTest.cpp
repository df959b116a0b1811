// Everything the plug-in state holds comes back in a fresh instance.
#include "tests/support/StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostrel::test;

using StateRoundTrip = StateTest;

// The first root attribute or parameter of `original` that `resaved` lacks or holds otherwise.
juce::String firstDifference (const juce::String& original, const juce::String& resaved)
{
    // Both texts must be valid XML, as the results are used without a null check. The comparison
    // runs one way: an attribute or child that only `resaved` has is not reported.
    const auto a = juce::parseXML (original), b = juce::parseXML (resaved);
    for (int i = 0; i < a->getNumAttributes(); ++i)
        if (b->getStringAttribute (a->getAttributeName (i)) != a->getAttributeValue (i))
            return a->getAttributeName (i);

    // Children are paired by id, not by position, so a different order is no difference. Values
    // are compared as text.
    for (auto* param : a->getChildIterator())
    {
        const auto id = param->getStringAttribute ("id");
        auto* other = b->getChildByAttribute ("id", id);
        if (other == nullptr || other->getStringAttribute ("value") != param->getStringAttribute ("value"))
            return id;
    }
    // Empty means that no difference was found, which is what the caller compares with.
    return {};
}

// Every parameter at a value of its own (golden-ratio steps through 0..1), so that a restore that
// mixed up two parameters of the same range gives one of them the other's value.
void setDistinctValues (OstrelProcessor& p)
{
    const auto& parameters = p.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        // The fractional part of each step is scaled into 0.05 to 0.95, clear of both ends of the
        // range. Index 0 gives 0.618 and so about 0.606; index 1 gives 1.236, whose fraction 0.236
        // becomes about 0.262. The value depends on the index alone, so a second instance can be
        // given the same set.
        const auto step = 0.6180339887 * (i + 1);
        parameters[i]->setValueNotifyingHost ((float) (0.05 + 0.9 * (step - std::floor (step))));
    }
}

juce::var parsedJson (const char* text)
{
    return juce::JSON::parse (text);
}

TEST_F (StateRoundTrip, FreshInstanceRestoresToItself)
{
    OstrelProcessor source (Deliverable::midi);
    const auto block = saveState (source);
    EXPECT_EQ (juce::parseXML (stateText (block))->getIntAttribute ("stateVersion"), 2);

    OstrelProcessor p (Deliverable::midi);
    // 0 is no valid packed order of the 13 places, so finding the identity order afterwards shows
    // that the restore wrote it and that it wasn't simply left over from construction.
    p.session().setRequestedChainOrderForTests (0);
    restoreState (p, block);
    EXPECT_EQ (p.session().requestedChainOrder(), OstrelProcessor::identityChainOrder);
    EXPECT_EQ (p.session().stateProperty ("fxOrder").toString(), "0,1,2,3,4,5,6,7,8,9,10,11,12");
    for (auto* parameter : source.getParameters())
    {
        // Relies on every parameter being a RangedAudioParameter, because the ID is needed to find
        // the same parameter in the other instance.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        EXPECT_FLOAT_EQ (plainValue (p, ranged->getParameterID()), plainValue (source, ranged->getParameterID()))
            << ranged->getParameterID();
    }
    // A restore that was accepted sets this flag. StateFuzz tells restored from refused blocks by
    // it.
    EXPECT_TRUE (p.session().stateChanged.load());
}

TEST_F (StateRoundTrip, EverythingTheStateHolds)
{
    // Written before the table because the "lane sample" lambdas hold it by reference, and kept
    // for the whole test since the path is checked again after the restore.
    const auto sample = writeTone (music.outside ("voice.wav"));

    const struct
    {
        const char* what;
        // `set` runs on the instance that gets saved and `check` on a second one that has seen
        // nothing but the saved block, so a passing check can't rest on values left in the first.
        std::function<void (OstrelProcessor&)> set;
        std::function<void (OstrelProcessor&)> check;
    } cases[] {
        { "every parameter",
          [] (OstrelProcessor& p) { setDistinctValues (p); },
          [] (OstrelProcessor& p)
          {
              // The expected values come from a third instance set the same way, not from the raw
              // 0..1 numbers, so any rounding a parameter applies to its value is the same on both
              // sides.
              OstrelProcessor reference (Deliverable::midi);
              setDistinctValues (reference);
              for (auto* parameter : p.getParameters())
              {
                  const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
                  EXPECT_FLOAT_EQ (plainValue (p, id), plainValue (reference, id)) << id;
              }
          } },
        { "step grid",
          [] (OstrelProcessor& p) { p.session().setGridFromVar (parsedJson (R"({"seq": [3, 0], "map": [1], "smear": [0.75]})")); },
          [] (OstrelProcessor& p)
          {
              EXPECT_EQ (internals (p).engine.grid.seq[0].load(), 3u);
              EXPECT_EQ (internals (p).engine.grid.seq[1].load(), 0u);
              // Only two rows were sent, so the third still has the default with all 32 bits set.
              EXPECT_EQ (internals (p).engine.grid.seq[2].load(), 0xffffffffu);
              EXPECT_EQ (internals (p).engine.grid.map[0].load(), 1);
              EXPECT_FLOAT_EQ (internals (p).engine.grid.smear[0].load(), 0.75f);
          } },
        { "chain order",
          [] (OstrelProcessor& p) { EXPECT_TRUE (p.session().setChainOrder ({ 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 })); },
          [] (OstrelProcessor& p)
          {
              // The order is packed four bits to a place, with the first place in the lowest bits.
              // The first entry, 12, is therefore the final hex digit C, and the last entry, 0, is
              // the leading digit.
              EXPECT_EQ (p.session().requestedChainOrder(), 0x0123456789ABCull);
              EXPECT_EQ (p.session().stateProperty ("fxOrder").toString(), "12,11,10,9,8,7,6,5,4,3,2,1,0");
          } },
        { "song map",
          [] (OstrelProcessor& p)
          {
              p.session().setSectionsFromVar (parsedJson (
                  R"({"bpb":4,"list":[{"name":"Verse","start":0,"end":16,"ov":{"bands":12}},{"start":16,"end":32,"ov":{}}]})"));
          },
          [] (OstrelProcessor& p)
          {
              // An ASSERT, because the lines below index both sections and would read past the end
              // of a shorter list.
              ASSERT_EQ (p.session().sectionsCopy().size(), 2u);
              EXPECT_EQ (p.session().sectionsCopy()[0].resolved.bands, 12);
              EXPECT_DOUBLE_EQ (p.session().sectionsCopy()[1].start, 16.0);
              // Goes through the stored property, as this field of the map is read from the JSON
              // text and not from the section list.
              EXPECT_EQ (parsedJson (p.session().stateProperty ("sections").toString().toRawUTF8())["bpb"], juce::var (4));
          } },
        { "song parts",
          [] (OstrelProcessor& p)
          {
              p.session().setPartValue (2, 4, -45.0f);
              p.session().setHasPart (2, true);
              p.session().setPartName (2, "Big chorus");
              // The three setters above are followed by this call before the state is saved, the
              // same order that StateFuzz uses.
              p.session().savePartsToState();
          },
          [] (OstrelProcessor& p)
          {
              EXPECT_TRUE (p.session().hasPart (2));
              EXPECT_FALSE (p.session().hasPart (0));
              EXPECT_FLOAT_EQ (p.session().partValue (2, 4), -45.0f);
              EXPECT_EQ (p.session().partName (2), "Big chorus");
              // Part 3 was never renamed, so it has its default name. A restore that put part 2's
              // name in the wrong place would show here.
              EXPECT_EQ (p.session().partName (3), "Ad-lib");
          } },
        { "window settings",
          [] (OstrelProcessor& p)
          {
              p.session().setStateProperty ("uiW", 1400);
              p.session().setStateProperty ("uiH", 900);
              p.session().setStateProperty ("skin", "night");
              p.session().setStateProperty ("layout", "wide");
              p.session().setStateProperty ("uiMeta", R"({"tab":"mix"})");
          },
          [] (OstrelProcessor& p)
          {
              // The cast lets the number pass even if it comes back from the XML as the text
              // "1400".
              EXPECT_EQ ((int) p.session().stateProperty ("uiW"), 1400);
              EXPECT_EQ ((int) p.session().stateProperty ("uiH"), 900);
              EXPECT_EQ (p.session().stateProperty ("skin").toString(), "night");
              EXPECT_EQ (p.session().stateProperty ("layout").toString(), "wide");
              EXPECT_EQ (p.session().stateProperty ("uiMeta").toString(), R"({"tab":"mix"})");
          } },
        { "lane sample",
          [&] (OstrelProcessor& p) { EXPECT_TRUE (p.session().loadLaneSample (1, sample)); },
          [&] (OstrelProcessor& p)
          {
              EXPECT_EQ (p.session().sampleNames()[1].toString(), "voice.wav");
              EXPECT_EQ (p.session().stateProperty ("sampleOrig1").toString(), sample.getFullPathName());
              // Checks only that data is there. Whether it is the same data is covered by
              // firstDifference() on the two saved texts.
              EXPECT_TRUE (p.session().stateProperty ("sampleData1").toString().isNotEmpty());
              EXPECT_FALSE ((bool) p.session().sampleMissing()[1]);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // New instances for every case, so that no case sees what an earlier one set.
        OstrelProcessor source (Deliverable::midi);
        c.set (source);
        const auto block = saveState (source);

        OstrelProcessor p (Deliverable::midi);
        // Read after construction and before the restore, so the change seen below can only come
        // from the restore.
        const auto revision = p.session().partsRevision.load();
        restoreState (p, block);
        c.check (p);
        // Holds for every case, including those that set no parts: a restore always moves the
        // revision.
        EXPECT_NE (p.session().partsRevision.load(), revision);

        // Saving the restored instance keeps everything the first state held.
        EXPECT_EQ (firstDifference (stateText (block), stateText (saveState (p))), "");
    }
}
} // namespace
