// The page limits values from outside (user presets, kept history) to the parameters' plain
// ranges; its table must say what the plug-in declares, or the page holds values the plug-in
// never plays.
#include "PageData.h"
#include "plugin/PluginProcessor.h"
#include "tests/support/JuceTestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// The page's PARAM_LIMITS table, read from the page the plug-in serves.
juce::var pageLimits()
{
    const auto page = juce::String::fromUTF8 (BinaryData::index_html, BinaryData::index_htmlSize);
    const juce::String opening ("const PARAM_LIMITS = dict(");
    const auto start = page.indexOf (opening);
    if (start < 0)
        return {};
    const auto body = page.substring (start + opening.length());
    return juce::JSON::parse (body.upToFirstOccurrenceOf ("});", false, false) + "}");
}

struct Limits
{
    float min = 0, max = 100; // the plug-in's ranges are floats
    bool whole = false;
    bool operator== (const Limits&) const = default;
};

std::ostream& operator<< (std::ostream& out, const Limits& l)
{
    return out << "[" << l.min << ", " << l.max << (l.whole ? ", whole]" : "]");
}

Limits declared (juce::RangedAudioParameter& p)
{
    const auto& range = p.getNormalisableRange();
    const auto whole = dynamic_cast<juce::AudioParameterBool*> (&p) != nullptr
                       || dynamic_cast<juce::AudioParameterChoice*> (&p) != nullptr
                       || dynamic_cast<juce::AudioParameterInt*> (&p) != nullptr;
    return { range.start, range.end, whole };
}

TEST (PageLimits, TheTableMatchesEveryParameterOfThePlugIn)
{
    ostrel::test::JuceTestEnvironment juce;
    OstrelProcessor processor { Deliverable::midi };

    const auto table = pageLimits();
    auto* listed = table.getDynamicObject();
    ASSERT_NE (listed, nullptr) << "PARAM_LIMITS is missing from the page or is not JSON";

    juce::StringArray ids;
    for (auto* parameter : processor.getParameters())
    {
        auto& p = dynamic_cast<juce::RangedAudioParameter&> (*parameter);
        const auto id = p.getParameterID();
        ids.add (id);
        Limits page;
        if (listed->hasProperty (id))
        {
            const auto entry = listed->getProperty (id);
            ASSERT_EQ (entry.size(), 3) << id;
            page = { static_cast<float> (entry[0]), static_cast<float> (entry[1]), static_cast<int> (entry[2]) == 1 };
        }
        EXPECT_EQ (page, declared (p)) << id << (listed->hasProperty (id) ? "" : " (not listed: 0..100)");
    }
    for (const auto& entry : listed->getProperties())
        EXPECT_TRUE (ids.contains (entry.name.toString())) << entry.name.toString() << " is not a parameter";
}
} // namespace
