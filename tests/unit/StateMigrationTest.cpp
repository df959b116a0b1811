// States written before a parameter existed restore with the value that version implied.
#include "tests/support/StateTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostrel::test;

using StateMigration = StateTest;

// A saved state with the PARAM children of `absent` removed.
juce::MemoryBlock stateWithout (OstrelProcessor& source, const juce::StringArray& absent)
{
    return editedState (source, [&] (juce::XmlElement& xml)
    {
        for (int i = xml.getNumChildElements(); --i >= 0;)
            if (absent.contains (xml.getChildElement (i)->getStringAttribute ("id")))
                xml.removeChildElement (xml.getChildElement (i), true);
    });
}

TEST_F (StateMigration, EachAbsentIdTakesItsOlderMeaning)
{
    const struct
    {
        juce::StringArray absent;
        std::vector<std::pair<const char*, float>> expected; // plain values after restore
    } cases[] {
        { { "engMode" }, { { "engMode", 1.0f } } },
        { { "dblStyle" }, { { "dblStyle", 1.0f } } },
        { { "singer" }, { { "singer", 0.0f } } },
        { { "hBal" }, { { "hBal", 0.0f } } },
        { { "hMode" }, { { "hMode", 0.0f } } },
        // keyHold is stored as "Lock when sure" but a state without pitchKeep predates it.
        { { "pitchKeep" }, { { "pitchKeep", 0.0f }, { "keyHold", 0.0f } } },
        // keyHold alone missing takes its default; pitchKeep present keeps its stored value.
        { { "keyHold" }, { { "keyHold", 1.0f }, { "pitchKeep", 1.0f } } },
        // Nothing absent: stored values stand.
        { {}, { { "engMode", 0.0f }, { "dblStyle", 0.0f }, { "singer", 2.0f }, { "hBal", 1.0f }, { "hMode", 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.absent.joinIntoString (","));
        OstrelProcessor source (Deliverable::midi);
        setPlain (source, "engMode", 0.0f);
        setPlain (source, "dblStyle", 0.0f);
        setPlain (source, "singer", 2.0f);
        setPlain (source, "hBal", 1.0f);
        setPlain (source, "hMode", 1.0f);
        setPlain (source, "pitchKeep", 1.0f);
        setPlain (source, "keyHold", 1.0f);

        OstrelProcessor p (Deliverable::midi);
        restoreState (p, stateWithout (source, c.absent));
        for (const auto& [id, value] : c.expected)
            EXPECT_FLOAT_EQ (plainValue (p, id), value) << id;
    }
}

TEST_F (StateMigration, AnIdOnAnyChildCountsAsPresent)
{
    OstrelProcessor source (Deliverable::midi);
    setPlain (source, "engMode", 0.0f);
    const auto block = editedState (source, [] (juce::XmlElement& xml)
    {
        for (auto* child : xml.getChildIterator())
            if (child->getStringAttribute ("id") == "engMode")
                child->setTagName ("OTHER"); // not a parameter any more, but the id is there
    });

    OstrelProcessor p (Deliverable::midi);
    restoreState (p, block);
    EXPECT_FLOAT_EQ (plainValue (p, "engMode"), 0.0f); // the default, not the Vocoder of old states
}
} // namespace
