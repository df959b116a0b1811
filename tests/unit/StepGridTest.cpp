// The step grid's exchange form: defaults, what a grid object stores and how its numbers are held.
#include "plugin/state/StepGrid.h"
#include "tests/support/StateTestSupport.h"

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
    // The sizes are asserted first because the loops below index every element.
    ASSERT_EQ (v["seq"].size(), 12);
    ASSERT_EQ (v["map"].size(), 16);
    ASSERT_EQ (v["smear"].size(), 24);
    // Read as a 64-bit integer, since 4294967295 (all 32 bits set) doesn't fit a signed int.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ ((juce::int64) v["seq"][i], 4294967295ll);
    // The default map runs downwards, from 15 at index 0 to 0 at index 15.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ ((int) v["map"][i], 15 - i);
    for (int i = 0; i < 24; ++i)
        EXPECT_DOUBLE_EQ ((double) v["smear"][i], 0.5);
}

TEST (StepGrid, StoredValuesAreClampedAndPartialUpdatesKeepTheRest)
{
    auto grid = StepGridValues::defaults();
    // Map entries are held to 0..15 and lose their fraction: 20 becomes 15, -3 becomes 0 and 7.9
    // becomes 7. Index 3 isn't sent and keeps its default, 15 - 3 = 12.
    ostrel::applyGridVar (grid, json (R"({"map": [20, -3, 7.9]})"));
    EXPECT_EQ (grid.map[0], 15);
    EXPECT_EQ (grid.map[1], 0);
    EXPECT_EQ (grid.map[2], 7);
    EXPECT_EQ (grid.map[3], 12);
    EXPECT_EQ (grid.seq, StepGridValues::defaults().seq);
    EXPECT_EQ (grid.smear, StepGridValues::defaults().smear);

    // A second update on the same grid. Smear values are held to 0..1, and a "seq" that isn't an
    // array is passed over without stopping the other tables from being applied.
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
    // The fraction is dropped towards zero first and the low 32 bits are kept after that, with no
    // clamping. So 4294967301 - 4294967296 leaves 5, and -2.5 becomes -2, which is 4294967294 as
    // an unsigned word.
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

    // Built by hand because JSON has no way to write NaN or infinity. The juce::var made from the
    // pointer below takes a counted reference and frees the object.
    auto* object = new juce::DynamicObject();
    object->setProperty ("seq", juce::Array<juce::var> { nan, inf, 1.0e300 });
    object->setProperty ("map", juce::Array<juce::var> { nan, -inf, 1.0e300 });
    object->setProperty ("smear", juce::Array<juce::var> { nan, inf, -1.0e300 });
    ostrel::applyGridVar (grid, juce::var (object));

    const auto defaults = StepGridValues::defaults();
    // A skipped element leaves its own slot at the default and doesn't shift the ones after it.
    EXPECT_EQ (grid.seq[0], defaults.seq[0]);
    EXPECT_EQ (grid.seq[1], defaults.seq[1]);
    EXPECT_EQ (grid.map[0], defaults.map[0]);
    EXPECT_EQ (grid.map[1], defaults.map[1]);
    // A finite number is clamped however large it is, so 1e300 gives the upper limit, 15, while
    // infinity in the slot before it was ignored.
    EXPECT_EQ (grid.map[2], 15);
    EXPECT_FLOAT_EQ (grid.smear[0], 0.5f);
    EXPECT_FLOAT_EQ (grid.smear[1], 0.5f);
    EXPECT_FLOAT_EQ (grid.smear[2], 0.0f);
}
using StepGridState = ostrel::test::StateTest;

TEST_F (StepGridState, TheEngineGridAndTheStateProperty)
{
    OstrelProcessor p (Deliverable::midi);
    // Compared as JSON text, since two juce::var objects are equal only if they refer to the same
    // object.
    EXPECT_EQ (juce::JSON::toString (p.session().gridToVar(), true),
               juce::JSON::toString (ostrel::gridValuesToVar (StepGridValues::defaults()), true));

    p.session().setGridFromVar (json (R"({"map": [20, -3]})"));
    EXPECT_EQ (internals (p).engine.grid.map[0].load(), 15);
    EXPECT_EQ (internals (p).engine.grid.map[1].load(), 0);
    // Not among the two values sent, so it is still the default 15 - 2.
    EXPECT_EQ (internals (p).engine.grid.map[2].load(), 13);
    EXPECT_EQ (internals (p).engine.grid.seq[0].load(), 0xffffffffu);

    // The property holds the three full tables as they now stand.
    const auto stored = json (p.session().stateProperty ("grid").toString().toRawUTF8());
    EXPECT_EQ (stored["seq"].size(), 12);
    EXPECT_EQ (stored["smear"].size(), 24);
    // All 16 entries are stored although the update named only two.
    ASSERT_EQ (stored["map"].size(), 16);
    EXPECT_EQ ((int) stored["map"][0], 15);
    EXPECT_EQ ((int) stored["map"][1], 0);
}

TEST_F (StepGridState, RestoreAndPreparationReapplyTheStoredGrid)
{
    OstrelProcessor source (Deliverable::midi);
    source.session().setGridFromVar (json (R"({"seq": [-1, 5], "smear": [0.25]})"));
    const auto withGrid = ostrel::test::saveState (source);
    // The same state with just the grid attribute taken out, so that its absence is the only
    // difference between the two blocks.
    const auto withoutGrid = ostrel::test::editedState (source, [] (juce::XmlElement& xml) { xml.removeAttribute ("grid"); });

    OstrelProcessor p (Deliverable::midi);
    ostrel::test::restoreState (p, withGrid);
    EXPECT_EQ (internals (p).engine.grid.seq[1].load(), 5u);
    EXPECT_FLOAT_EQ (internals (p).engine.grid.smear[0].load(), 0.25f);

    // Without a stored grid the grid stays as it is.
    internals (p).engine.grid.seq[1].store (7u);
    // The 7 was written straight into the engine. A restore that fell back to the defaults, or
    // that used the 5 from the block before, would overwrite it.
    ostrel::test::restoreState (p, withoutGrid);
    EXPECT_EQ (internals (p).engine.grid.seq[1].load(), 7u);

    // Preparation puts the stored grid back into the engine.
    ostrel::test::restoreState (p, withGrid);
    // Changes the engine's copy only. The stored property still says 5, and prepareToPlay() has to
    // bring that back.
    internals (p).engine.grid.seq[1].store (9u);
    p.prepareToPlay (48000.0, 256);
    EXPECT_EQ (internals (p).engine.grid.seq[1].load(), 5u);
}
} // namespace
