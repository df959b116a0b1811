// The step grid's exchange form: defaults, what a grid object stores and how its numbers are held.
#include "plugin/StepGrid.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using ostrel::StepGridValues;

juce::var json (const char* text)
{
    return juce::JSON::parse (text);
}

TEST (StepGrid, DefaultsAndTheirJson)
{
    const auto grid = StepGridValues::defaults();
    const auto v = ostrel::gridValuesToVar (grid);
    ASSERT_EQ (v["seq"].size(), 12);
    ASSERT_EQ (v["map"].size(), 16);
    ASSERT_EQ (v["smear"].size(), 24);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ ((juce::int64) v["seq"][i], 4294967295ll);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ ((int) v["map"][i], 15 - i);
    for (int i = 0; i < 24; ++i)
        EXPECT_DOUBLE_EQ ((double) v["smear"][i], 0.5);
}

TEST (StepGrid, StoredValuesAreClampedAndPartialUpdatesKeepTheRest)
{
    auto grid = StepGridValues::defaults();
    ostrel::applyGridVar (grid, json (R"({"map": [20, -3, 7.9]})"));
    EXPECT_EQ (grid.map[0], 15);
    EXPECT_EQ (grid.map[1], 0);
    EXPECT_EQ (grid.map[2], 7);
    EXPECT_EQ (grid.map[3], 12);
    EXPECT_EQ (grid.seq, StepGridValues::defaults().seq);
    EXPECT_EQ (grid.smear, StepGridValues::defaults().smear);

    ostrel::applyGridVar (grid, json (R"({"smear": [1.5, -0.2, 0.25], "seq": "not an array"})"));
    EXPECT_FLOAT_EQ (grid.smear[0], 1.0f);
    EXPECT_FLOAT_EQ (grid.smear[1], 0.0f);
    EXPECT_FLOAT_EQ (grid.smear[2], 0.25f);
    EXPECT_FLOAT_EQ (grid.smear[3], 0.5f);
    EXPECT_EQ (grid.seq, StepGridValues::defaults().seq);
}

TEST (StepGrid, SequencerRowsKeepTheLowWordOfTheirIntegerPart)
{
    auto grid = StepGridValues::defaults();
    ostrel::applyGridVar (grid, json ("{\"seq\": [-1, 4294967301, 5.9, -2.5, 0, 1, 2, 3, 4, 5, 6, 7, 13, 14]}"));
    const std::uint32_t expected[] { 4294967295u, 5u, 5u, 4294967294u, 0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u };
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ (grid.seq[i], expected[i]) << i; // 13 and 14 lie beyond the table
}

TEST (StepGrid, NonFiniteElementsAreSkippedAndHugeOnesHeld)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();
    auto grid = StepGridValues::defaults();

    auto* object = new juce::DynamicObject();
    object->setProperty ("seq", juce::Array<juce::var> { nan, inf, 1.0e300 });
    object->setProperty ("map", juce::Array<juce::var> { nan, -inf, 1.0e300 });
    object->setProperty ("smear", juce::Array<juce::var> { nan, inf, -1.0e300 });
    ostrel::applyGridVar (grid, juce::var (object));

    const auto defaults = StepGridValues::defaults();
    EXPECT_EQ (grid.seq[0], defaults.seq[0]);
    EXPECT_EQ (grid.seq[1], defaults.seq[1]);
    EXPECT_EQ (grid.map[0], defaults.map[0]);
    EXPECT_EQ (grid.map[1], defaults.map[1]);
    EXPECT_EQ (grid.map[2], 15);
    EXPECT_FLOAT_EQ (grid.smear[0], 0.5f);
    EXPECT_FLOAT_EQ (grid.smear[1], 0.5f);
    EXPECT_FLOAT_EQ (grid.smear[2], 0.0f);
}
} // namespace
